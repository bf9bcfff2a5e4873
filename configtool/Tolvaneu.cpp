#include "Tolvaneu.h"

#include "Application.h"
#include "CheckStatusu.h"
#include "ConfigFrames.h"
#include "Dialogs.h"
#include "LocalAddresses.h"
#include "Logo.h"
#include "Netparameteru.h"
#include "PacketFilter.h"
#include "SelfTestCommand.h"
#include "Screen.h"
#include "ScrambledText.h"
#include "SendConfigFrame.h"
#include "ShellOpen.h"
#include "StoredTexts.h"

TForm1* Form1 = nullptr;
Tcap_ip* cap_ip1 = nullptr;

namespace {

struct GridColumn {
    int width;
    const char* header;
};
constexpr GridColumn kGridColumnsDesign[kGridColumns] = {
    {30, "No."},        {70, "Name"},    {90, "MAC Adress"}, {90, "IP Adress"},
    {90, "Subnet Mask"}, {90, "GateWay"}, {60, "DHCP"},       {100, "DHCP Timeout(s)"},
};

String Unscrambled(const StoredText& stored)
{
    String plain;
    UnscrambleText(stored.scrambled, stored.key, plain);
    return plain;
}

// The machine's first IPv4 address; loopback only when it has no other.
String LocalIPAddress()
{
    const std::vector<LocalAddress> addresses = LocalIPv4Addresses();
    return addresses.empty() ? String("127.0.0.1") : addresses.front().address;
}

}  // namespace

TForm1::TForm1()
{
    CreateComponents();
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

TForm1::~TForm1()
{
    if (cap_ip1 && cap_ip1->parent() == this) cap_ip1 = nullptr;
    if (Form1 == this) Form1 = nullptr;
}

// The form as designed: components, design values and wiring.
void TForm1::CreateComponents()
{
    constexpr int Image1Left = 731;
    SetName("Form1");
    SetCaption("QM Ethernet Printer Config Tool V1.1");
    SetBorderIcons({.systemMenu = true, .minimize = false, .maximize = false});
    SetClientWidth(872);
    SetClientHeight(448);

    StringGrid1 = new TStringGrid(this);
    StringGrid1->SetName("StringGrid1");
    StringGrid1->SetBounds(8, 8, 642, 306);
    StringGrid1->SetColCount(kGridColumns);
    StringGrid1->SetRowCount(kPrinterRows + 1);
    StringGrid1->SetDefaultRowHeight(20);
    StringGrid1->SetDefaultColWidth(100);
    // The designed column widths hold a full address in the classic small font.
    StringGrid1->Font()->SetName("Arial");
    StringGrid1->Font()->SetSize(8);
    StringGrid1->OnDrawCell = [this](TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State) {
        StringGrid1DrawCell(Sender, ACol, ARow, Rect, State);
    };
    StringGrid1->OnSelectCell = [this](TObject* Sender, int ACol, int ARow, bool& CanSelect) {
        StringGrid1SelectCell(Sender, ACol, ARow, CanSelect);
    };

    auto button = [this](TButton*& b, const char* name, const char* caption, int index) {
        b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetBounds(664, 8 + index * 42, 200, 34);
    };
    button(Button15, "Button15", "Search Printers(&S)", 0);
    button(Button5, "Button5", "Printer Parameter Settings(&D)", 1);
    button(Button7, "Button7", "Printer Status(&C)", 2);
    button(Button8, "Button8", "Print Self Test Page(&P)", 3);
    button(Button9, "Button9", "Reboot Printer(&R)", 4);
    button(Button3, "Button3", "Exit(&E)", 5);
    button(Button18, "Button18", "Visit Official Website", 6);
    Button15->OnClick = [this](TObject* Sender) { Button15Click(Sender); };
    Button3->OnClick = [this](TObject* Sender) { Button3Click(Sender); };
    Button18->OnClick = [this](TObject* Sender) { Button4Click(Sender); };
    Button5->OnClick = [this](TObject* Sender) { Button5Click(Sender); };
    Button7->OnClick = [this](TObject* Sender) { Button7Click(Sender); };
    Button8->OnClick = [this](TObject* Sender) { Button8Click(Sender); };
    Button9->OnClick = [this](TObject* Sender) { Button9Click(Sender); };

    Label4 = new TLabel(this);
    Label4->SetName("Label4");
    Label4->Font()->SetHeight(-16);
    Label4->Font()->SetColor(clRed);
    Label4->SetCaption("Notice: After searched printers,please select the printer before other operation.");
    Label4->SetBounds(8, 324, Label4->Width(), Label4->Height());

    Label5 = new TLabel(this);
    Label5->SetName("Label5");
    Label5->Font()->SetName("Arial");
    Label5->Font()->SetSize(11);
    Label5->Font()->SetBold(true);
    Label5->Font()->SetColor(clBlue);
    Label5->SetBounds(Image1Left - 12, 370, 0, 0);  // right-aligned once its caption is set

    Label6 = new TLabel(this);
    Label6->SetName("Label6");
    Label6->Font()->SetName("Arial");
    Label6->Font()->SetSize(10);
    Label6->Font()->SetColor(clGreen);
    Label6->SetCursor(crHandPoint);
    Label6->SetCaption("www.mornelix.example");
    Label6->SetBounds(Image1Left - 12 - Label6->Width(), 394, Label6->Width(), Label6->Height());
    Label6->OnClick = [this](TObject* Sender) { Label6Click(Sender); };

    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetAutoSize(true);
    Image1->SetPicture(MornelixLogo());
    Image1->SetBounds(Image1Left, 368, 133, 39);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetSimplePanel(true);
    StatusBar1->SetHeight(28);

    Memo1 = new TMemo(this);
    Memo1->SetName("Memo1");
    Memo1->SetVisible(false);

    ComboBox1 = new TComboBox(this);
    ComboBox1->SetName("ComboBox1");
    ComboBox1->SetVisible(false);
    for (const char* item : {"协议", "源地址", "Sourse port", "目的地址", "目的端口", "内容"}) ComboBox1->Items()->Add(item);
    ComboBox1->SetItemIndex(2);

    ComboBox2 = new TComboBox(this);
    ComboBox2->SetName("ComboBox2");
    ComboBox2->SetVisible(false);
    for (const char* item : {"except", "include"}) ComboBox2->Items()->Add(item);
    ComboBox2->SetItemIndex(1);

    Edit5 = new TEdit(this);
    Edit5->SetName("Edit5");
    Edit5->SetVisible(false);
    Edit5->SetText("3000");

    IdUDPClient1 = new TIdUDPClient(this);
    IdUDPClient1->SetName("IdUDPClient1");
    IdUDPClient1->SetHost("255.255.255.255");
    IdUDPClient1->SetPort(3000);
    IdUDPClient1->SetBroadcastEnabled(true);
    IdUDPClient1->SetReceiveTimeout(10000);
    IdUDPClient1->SetBufferSize(0);

    ClientSocket1 = new TClientSocket(this);
    ClientSocket1->SetName("ClientSocket1");
    ClientSocket1->SetPort(9100);
    ClientSocket1->OnConnect = [this](TObject* s, TCustomWinSocket* socket) { ClientSocket1Connect(s, socket); };
    ClientSocket1->OnError = [this](TObject* s, TCustomWinSocket* socket, TErrorEvent e, int& code) {
        ClientSocket1Error(s, socket, e, code);
    };
}

void TForm1::FormCreate(TObject* /*Sender*/)
{
    Label5->SetCaption(Unscrambled(kLabel5Text));
    Label5->SetBounds(Image1->Left() - 12 - Label5->Width(), Label5->Top(), Label5->Width(), Label5->Height());
    SetCaption(Unscrambled(kCaptionText) + "V1.1");
    IdUDPClient1->SetActive(false);

    for (int c = 0; c < kGridColumns; ++c) StringGrid1->SetColWidths(c, kGridColumnsDesign[c].width);
    for (int c = 0; c < kGridColumns; ++c) StringGrid1->SetCell(c, 0, kGridColumnsDesign[c].header);

    StatusBar1->Font()->SetSize(14);
    StatusBar1->Font()->SetName("Arial");
    StatusBar1->Font()->SetColor(clRed);

    ComboBox1->SetItemIndex(2);
    ComboBox2->SetItemIndex(1);
    Edit5->SetText("3000");

    StatusBar1->SetSimpleText("  Local IP Adress:  " + LocalIPAddress());

    cap_ip1 = new Tcap_ip(this);
    cap_ip1->SetName("cap_ip1");
    cap_ip1->OnCap = [this](const String& ip, const String& proto, const String& sourceIP, const String& destIP,
                            const String& SourcePort, const String& DestPort, const Byte* header, int header_size,
                            const Byte* Data, int data_size) {
        cap_ip1Cap(ip, proto, sourceIP, destIP, SourcePort, DestPort, header, header_size, Data, data_size);
    };
}

void TForm1::Button3Click(TObject* /*Sender*/) { Close(); }

void TForm1::Button4Click(TObject* /*Sender*/) { OpenWebAddress(Unscrambled(kButton18Address)); }

void TForm1::Label6Click(TObject* /*Sender*/) { OpenWebAddress(Unscrambled(kLabel6Address)); }

void TForm1::StringGrid1DrawCell(TObject*, int, int, TRect, TGridDrawState) {}

void TForm1::StringGrid1SelectCell(TObject*, int, int, bool&) {}

void TForm1::Button15Click(TObject* /*Sender*/)
{
    Screen->SetCursor(crHourGlass);
    TCursorRestorer restoreCursor;
    cap_ip1->StopCapture();
    ClearReplies();

    bool controlEmpty = false;
    filterControls_ = {ComboBox2->Text(), ComboBox1->Text(), Edit5->Text()};
    FilterText = BuildFilterText(filterControls_.comboBox2, filterControls_.comboBox1, filterControls_.edit5,
                                 controlEmpty);
    if (controlEmpty) ShowMessage("error 0!");

    cap_ip1->StartCapture();
    IdUDPClient1->SetActive(false);
    IdUDPClient1->SetActive(true);
    IdUDPClient1->SendTo("255.255.255.255", 3000, SearchRequest);
    Sleep(2000);
    IdUDPClient1->SetActive(false);
    Sleep(2000);
    Screen->SetCursor(crDefault);
    // The captured answers are read while this box runs its message loop.
    ShowMessage("Search printer completely!");
    Sleep(50);
    cap_ip1->StopCapture();
}

// Empties the printer rows and the reply log; the header row and the current row stay.
void TForm1::ClearReplies()
{
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        for (int c = 0; c < StringGrid1->ColCount(); ++c) StringGrid1->SetCell(c, r, String());
    Memo1->Lines()->Clear();
    replyParser_.Clear();
}

bool TForm1::PacketFiltered(const String& proto, const String& sourceIP, const String& destIP,
                            const String& SourcePort, const String& DestPort, const Byte* Data, int data_size)
{
    return PacketFilteredBy(FilterText, filterControls_, {proto, sourceIP, destIP, SourcePort, DestPort, Data, data_size});
}

void TForm1::cap_ip1Cap(const String& /*ip*/, const String& proto, const String& sourceIP, const String& destIP,
                        const String& SourcePort, const String& DestPort, const Byte* /*header*/,
                        int /*header_size*/, const Byte* Data, int data_size)
{
    if (PacketFiltered(proto, sourceIP, destIP, SourcePort, DestPort, Data, data_size)) return;
    Memo1->Lines()->Add(PrinterReplyText(Data, data_size));
    // Only what the new line adds is read, and only changed cells reach the widget.
    for (const CellChange& change : replyParser_.Update(Memo1->Text()))
        StringGrid1->SetCell(change.col, change.row, change.text);
}

// The first two steps of every command on the selected printer: the capture stops, and a
// row without an address is no printer.
bool TForm1::PrinterSelected()
{
    cap_ip1->StopCapture();
    if (StringGrid1->Cells(3, StringGrid1->Row()).empty()) {
        ShowMessage("Please select a existent printer!");
        return false;
    }
    return true;
}

void TForm1::Button5Click(TObject*)
{
    if (!PrinterSelected()) return;
    const int row = StringGrid1->Row();
    Form2->Edit1->SetText(StringGrid1->Cells(7, row));
    Form2->IPEdit1->SetIPString(StringGrid1->Cells(3, row));
    Form2->IPEdit2->SetIPString(StringGrid1->Cells(4, row));
    Form2->IPEdit3->SetIPString(StringGrid1->Cells(5, row));
    Form2->Show();
}

void TForm1::Button8Click(TObject*)
{
    if (!PrinterSelected()) return;
    if (ClientSocket1->Active()) ClientSocket1->SetActive(false);
    ClientSocket1->SetHost(StringGrid1->Cells(3, StringGrid1->Row()));
    ClientSocket1->SetActive(true);
}

void TForm1::ClientSocket1Connect(TObject*, TCustomWinSocket* Socket)
{
    Socket->SendText(SelfTestCommand());
    if (ClientSocket1->Active()) ClientSocket1->SetActive(false);
}

void TForm1::ClientSocket1Error(TObject*, TCustomWinSocket*, TErrorEvent, int& ErrorCode)
{
    ErrorCode = 0;
    ShowMessage("Not connect to printer : " + StringGrid1->Cells(3, StringGrid1->Row()) + "." + "\r" + "Please Check!");
    if (ClientSocket1->Active()) ClientSocket1->SetActive(false);
}

void TForm1::Button9Click(TObject*)
{
    if (!PrinterSelected()) return;
    const TMacBytes mac = MacTextToBytes(StringGrid1->Cells(2, StringGrid1->Row()));
    SendConfigFrame(IdUDPClient1, ConfigFrame(mac, RebootCommand()), 10, 10);
}

void TForm1::Button7Click(TObject*)
{
    if (!PrinterSelected()) return;
    Form3->Timer1->SetEnabled(false);
    Form3->Button3->SetCaption("Auto Status Star");
    Form3->ClientSocket1->SetActive(false);
    Form3->ShowLamps(AllGrey());
    Form3->Show();
}
