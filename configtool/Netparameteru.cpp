#include "Netparameteru.h"

#include <QFontMetrics>

#include "ConfigFrames.h"
#include "Dialogs.h"
#include "Screen.h"
#include "SendConfigFrame.h"
#include "Tolvaneu.h"

TForm2* Form2 = nullptr;

namespace {

const String TimeoutCaption = "DHCP Timeout:";
const String TimeoutBlanks(31, ' ');

const char* const Validated = "If you think that your changing is validated,Please select 'Reboot Printer' function!";
const char* const Valid = "If you think that your changing is valid,Please select 'Reboot Printer' function!";
const char* const InvalidParameter = "Please input a valid parameter!";
const char* const InvalidAddress = "New parameter is invalid!Please input a valid parameter!";

template <class T>
T* Child(QWidget* parent, const char* name, int left, int top)
{
    auto* control = new T(parent);
    control->SetName(name);
    control->SetLeft(left);
    control->SetTop(top);
    return control;
}

TIPEdit* AddressEdit(QWidget* parent, const char* name, const String& design, int top)
{
    auto* edit = Child<TIPEdit>(parent, name, 150, top);
    edit->SetWidth(170);
    edit->SetHeight(24);
    edit->Font()->SetBold(true);
    edit->SetIPString(design);
    return edit;
}

TLabel* FieldCaption(QWidget* parent, const char* name, const String& caption, int top)
{
    auto* label = Child<TLabel>(parent, name, 20, top);
    label->SetCaption(caption);
    return label;
}

}  // namespace

TForm2::TForm2()
{
    SetName("Form2");
    SetCaption("Printer Parameter Settings");
    SetBorderIcons({true, false, false});
    SetClientWidth(420);
    SetClientHeight(340);

    RadioButton1 = Child<TRadioButton>(this, "RadioButton1", 24, 16);
    RadioButton1->SetCaption("Dynamic IP Address(DHCP)");
    RadioButton1->adjustSize();

    Label1 = Child<TLabel>(this, "Label1", 44, 50);
    Label1->SetCaption(TimeoutCaption + TimeoutBlanks + "s  [1,255]");
    // The edit lies over the run of blanks, between the caption and the unit.
    Edit1 = new TEdit(this);
    Edit1->SetName("Edit1");
    const QFontMetrics metrics(Label1->font());
    const int blanksLeft = Label1->Left() + metrics.horizontalAdvance(ToQ(TimeoutCaption));
    const int blanksWidth = metrics.horizontalAdvance(ToQ(TimeoutBlanks));
    Edit1->SetBounds(blanksLeft + 4, Label1->Top() + Label1->Height() / 2 - 11, blanksWidth - 8, 22);
    Edit1->SetText("90");
    Edit1->SetMaxLength(3);
    Edit1->SetImeMode(imSAlpha);
    Edit1->SetEnabled(false);

    RadioButton2 = Child<TRadioButton>(this, "RadioButton2", 24, 86);
    RadioButton2->SetCaption("Fix  IP Address");
    RadioButton2->adjustSize();
    RadioButton2->SetChecked(true);

    GroupBox1 = Child<TGroupBox>(this, "GroupBox1", 24, 112);
    GroupBox1->SetWidth(372);
    GroupBox1->SetHeight(130);
    Label2 = FieldCaption(GroupBox1, "Label2", "IP Address:", 22);
    Label3 = FieldCaption(GroupBox1, "Label3", "Subnet Mask:", 60);
    Label4 = FieldCaption(GroupBox1, "Label4", "Gateway Address:", 98);
    IPEdit1 = AddressEdit(GroupBox1, "IPEdit1", "192.168.123.100", 16);
    IPEdit2 = AddressEdit(GroupBox1, "IPEdit2", "255.255.255.0", 54);
    IPEdit3 = AddressEdit(GroupBox1, "IPEdit3", "192.168.123.1", 92);

    CheckBox3 = Child<TCheckBox>(this, "CheckBox3", 24, 254);
    CheckBox3->SetCaption("Restore Default Configuration");
    CheckBox3->adjustSize();
    CheckBox4 = Child<TCheckBox>(this, "CheckBox4", 280, 254);
    CheckBox4->SetCaption("Mornelix");
    CheckBox4->SetChecked(true);
    CheckBox4->SetVisible(false);

    Button1 = Child<TButton>(this, "Button1", 44, 290);
    Button1->SetCaption("Set Parameter(&S)");
    Button1->SetWidth(150);
    Button1->SetHeight(32);
    Button2 = Child<TButton>(this, "Button2", 226, 290);
    Button2->SetCaption("Return(&R)");
    Button2->SetWidth(150);
    Button2->SetHeight(32);

    // Wired after the design values, so loading the form runs no handler.
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    CheckBox3->OnClick = [this](TObject* s) { CheckBox3Click(s); };
    Edit1->OnKeyPress = [this](TObject* s, char& key) { Edit1KeyPress(s, key); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

void TForm2::Button1Click(TObject*)
{
    Screen->SetCursor(crHourGlass);
    TCursorRestorer restoreCursor;

    const TMacBytes mac = MacTextToBytes(Form1->StringGrid1->Cells(2, Form1->StringGrid1->Row()));
    const bool mornelix = CheckBox4->Checked();
    auto frame = [&](const String& letter, const String& value = String()) {
        return ConfigFrame(mac, SetParameterCommand(mornelix, letter, value));
    };

    if (CheckBox3->Checked()) {
        SendConfigFrame(Form1->IdUDPClient1, frame("R"), 50, 50);
        ShowMessage(Validated);
        return;
    }

    if (RadioButton1->Checked()) {
        if (Edit1->Text().empty()) {
            ShowMessage(InvalidParameter);
            return;
        }
        // The time-out is read before any frame goes out: a text that is no number must
        // not leave the printer with DHCP switched on and no time-out.
        const int timeout = StrToInt(Edit1->Text());
        // One byte carries it; 256 would silently become 0.
        if (timeout < 1 || timeout > 255) {
            ShowMessage(InvalidParameter);
            return;
        }
        SendConfigFrame(Form1->IdUDPClient1, frame("D1"), 30, 30);
        SendConfigFrame(Form1->IdUDPClient1, frame("t", String(1, static_cast<char>(DhcpTimeoutByte(timeout)))), 30, 30);
        ShowMessage(Validated);
        return;
    }

    if (!PrinterAddressAccepted(IPEdit1->GetIPString())) {
        ShowMessage(InvalidAddress);
        return;
    }
    SendConfigFrame(Form1->IdUDPClient1, frame("D0"), 30, 10);
    SendConfigFrame(Form1->IdUDPClient1, frame("I", IPEdit1->GetIPString()), 30, 10);
    SendConfigFrame(Form1->IdUDPClient1, frame("S", IPEdit2->GetIPString()), 30, 10);
    SendConfigFrame(Form1->IdUDPClient1, frame("W", IPEdit3->GetIPString()), 30, 30);
    ShowMessage(Valid);
}

void TForm2::Button2Click(TObject*) { Close(); }

void TForm2::CheckBox3Click(TObject*)
{
    if (CheckBox3->Checked()) {
        RadioButton1->SetEnabled(false);
        RadioButton2->SetEnabled(false);
        Edit1->SetEnabled(false);
        IPEdit1->SetEnabled(false);
        IPEdit2->SetEnabled(false);
        IPEdit3->SetEnabled(false);
    } else {
        RadioButton1->SetEnabled(true);
        RadioButton2->SetEnabled(true);
        if (RadioButton1->Checked()) Edit1->SetEnabled(true);
        if (RadioButton2->Checked()) {
            IPEdit1->SetEnabled(true);
            IPEdit2->SetEnabled(true);
            IPEdit3->SetEnabled(true);
        }
    }
}

void TForm2::RadioButton1Click(TObject*)
{
    if (!RadioButton1->Checked()) return;
    Edit1->SetEnabled(true);
    IPEdit1->SetEnabled(false);
    IPEdit2->SetEnabled(false);
    IPEdit3->SetEnabled(false);
}

void TForm2::RadioButton2Click(TObject*)
{
    if (!RadioButton2->Checked()) return;
    Edit1->SetEnabled(false);
    IPEdit1->SetEnabled(true);
    IPEdit2->SetEnabled(true);
    IPEdit3->SetEnabled(true);
}

void TForm2::Edit1KeyPress(TObject*, char& Key)
{
    if (!((Key >= '0' && Key <= '9') || Key == 8)) Key = 0;
}
