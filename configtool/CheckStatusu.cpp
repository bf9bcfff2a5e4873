#include "CheckStatusu.h"

#include "LampPictures.h"
#include "Tolvaneu.h"

TForm3* Form3 = nullptr;

namespace {

struct TLampDesign {
    const char* label;
    const char* caption;
    const char* grey;
    const char* red;
    const char* green;
};

// Row 10's red and green pictures break the pattern of the others.
constexpr TLampDesign LampDesign[StatusRowCount] = {
    {"Label1", "Printer is off-line", "Image1", "Image11", "Image111"},
    {"Label2", "Cover is open", "Image2", "Image22", "Image222"},
    {"Label3", "Cutter is error", "Image3", "Image33", "Image333"},
    {"Label4", "Paper is near end", "Image4", "Image44", "Image444"},
    {"Label5", "Automatically restorable error", "Image5", "Image55", "Image555"},
    {"Label6", "Paper is end", "Image6", "Image66", "Image666"},
    {"Label7", "Cashdrawer is open", "Image7", "Image77", "Image777"},
    {"Label8", "Running feed button", "Image8", "Image88", "Image888"},
    {"Label9", "Printer is busy", "Image9", "Image99", "Image999"},
    {"Label10", "Unrestorable error", "Image10", "Image20", "Image30"},
};

TImage* LampImage(QWidget* form, const char* name, const QImage& picture, int left, int top, bool visible)
{
    auto* image = new TImage(form);
    image->SetName(name);
    image->SetAutoSize(true);
    image->SetTransparent(true);
    image->SetPicture(picture);
    image->SetLeft(left);
    image->SetTop(top);
    image->SetVisible(visible);
    return image;
}

TButton* FormButton(QWidget* form, const char* name, const char* caption, int left, int top)
{
    auto* button = new TButton(form);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetBounds(left, top, 150, 32);
    return button;
}

}  // namespace

TForm3::TForm3()
{
    SetName("Form3");
    SetCaption("Check Printer Status");
    SetBorderIcons({true, false, false});
    SetClientWidth(560);
    SetClientHeight(340);

    Label111 = new TLabel(this);
    Label111->SetName("Label111");
    Label111->Font()->SetHeight(24);
    Label111->Font()->SetColor(clRed);
    Label111->SetCaption("Status List of the Printer ");
    Label111->SetLeft((ClientWidth() - Label111->Width()) / 2);
    Label111->SetTop(16);

    const QImage grey = LampPicture(TLampColour::Grey);
    const QImage red = LampPicture(TLampColour::Red);
    const QImage green = LampPicture(TLampColour::Green);
    for (int i = 0; i < StatusRowCount; ++i) {
        const TLampDesign& d = LampDesign[i];
        // Rows 1 to 5 on the left, 6 to 10 on the right, at the same steps.
        const int left = i < 5 ? 40 : 300;
        const int top = 64 + (i % 5) * 42;
        TStatusLamp& lamp = Lamps[static_cast<size_t>(i)];
        lamp.Grey = LampImage(this, d.grey, grey, left, top, true);
        lamp.Red = LampImage(this, d.red, red, left, top, false);
        lamp.Green = LampImage(this, d.green, green, left, top, false);
        lamp.Label = new TLabel(this);
        lamp.Label->SetName(d.label);
        lamp.Label->SetCaption(d.caption);
        lamp.Label->SetLeft(left + 42);
        lamp.Label->SetTop(top + (32 - lamp.Label->Height()) / 2);
    }

    Button3 = FormButton(this, "Button3", "Auto Status Star", 110, 286);
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button2 = FormButton(this, "Button2", "Return", 300, 286);
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button4 = FormButton(this, "Button4", "Check Status", 300, 286);
    Button4->SetVisible(false);
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };

    ClientSocket1 = new TClientSocket(this);
    ClientSocket1->SetName("ClientSocket1");
    ClientSocket1->SetPort(4000);
    ClientSocket1->SetHost("192.168.123.95");
    ClientSocket1->OnConnect = [this](TObject* s, TCustomWinSocket* socket) { ClientSocket1Connect(s, socket); };
    ClientSocket1->OnRead = [this](TObject* s, TCustomWinSocket* socket) { ClientSocket1Read(s, socket); };
    ClientSocket1->OnError = [this](TObject* s, TCustomWinSocket* socket, TErrorEvent e, int& code) {
        ClientSocket1Error(s, socket, e, code);
    };

    Timer1 = new TTimer(this);
    Timer1->SetName("Timer1");
    Timer1->SetEnabled(false);
    Timer1->SetInterval(1000);
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };

    OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TForm3::ShowLamps(const TLampRows& rows)
{
    shown_ = rows;
    for (size_t i = 0; i < Lamps.size(); ++i) {
        Lamps[i].Grey->SetVisible(rows[i] == TLampColour::Grey);
        Lamps[i].Red->SetVisible(rows[i] == TLampColour::Red);
        Lamps[i].Green->SetVisible(rows[i] == TLampColour::Green);
    }
}

void TForm3::FormCreate(TObject*)
{
    Timer1->SetEnabled(false);
    ClientSocket1->SetActive(false);
    ShowLamps(AllGrey());
}

void TForm3::Button4Click(TObject*)
{
    ClientSocket1->SetActive(false);
    ClientSocket1->SetHost(Form1->StringGrid1->Cells(3, Form1->StringGrid1->Row()));
    ClientSocket1->SetActive(true);
    Sleep(10);
}

void TForm3::ClientSocket1Connect(TObject*, TCustomWinSocket* Socket)
{
    Socket->SendText(StatusRequest());
    Sleep(10);
}

void TForm3::ClientSocket1Read(TObject*, TCustomWinSocket* Socket)
{
    TLampRows rows = shown_;
    ApplyStatusRead(rows, Socket->ReceiveText());
    ShowLamps(rows);
}

void TForm3::ClientSocket1Error(TObject*, TCustomWinSocket*, TErrorEvent, int& ErrorCode)
{
    ErrorCode = 0;
    Timer1->SetEnabled(false);
    Button3->SetCaption("Auto Status Star");
    ClientSocket1->SetActive(false);
    ShowLamps(OffLinePattern());
}

void TForm3::Button3Click(TObject*)
{
    if (Button3->Caption() == "Auto Status Star") {
        Timer1->SetEnabled(true);
        Button3->SetCaption("Auto Status Stop");
        Button4->Click();
    } else {
        Timer1->SetEnabled(false);
        Button3->SetCaption("Auto Status Star");
        ClientSocket1->SetActive(false);
        ShowLamps(AllGrey());
    }
}

void TForm3::Timer1Timer(TObject*) { Button4->Click(); }

void TForm3::Button2Click(TObject*)
{
    Timer1->SetEnabled(false);
    Button3->SetCaption("Auto Status Star");
    ShowLamps(AllGrey());
    Close();
}
