// The main form as designed, its creation, the clock, the web site and Exit.
#include "brq.h"

#include "DateTimeText.h"
#include "LocalAddresses.h"
#include "Logo.h"
#include "ScrambledText.h"
#include "ShellOpen.h"
#include "TestText.h"
#include "WebAddress.h"

// Null until the program creates the form, so code that runs before CreateForm must not use it.
TForm1* Form1 = nullptr;

namespace {

// Returns the pointer with its own type, so a control can be created, named and stored in one
// expression without a cast.
template <class T>
T* Named(T* control, const char* name)
{
    control->SetName(name);
    return control;
}

TLabel* NewLabel(QWidget* parent, const char* name, const String& caption, int left, int top)
{
    TLabel* label = Named(new TLabel(parent), name);
    label->SetCaption(caption);
    label->move(left, top);
    return label;
}

TButton* NewButton(QWidget* parent, const char* name, const String& caption, QRect bounds)
{
    TButton* button = Named(new TButton(parent), name);
    button->SetCaption(caption);
    button->setGeometry(bounds);
    return button;
}

TGroupBox* NewGroupBox(QWidget* parent, const char* name, const String& caption, QRect bounds)
{
    TGroupBox* box = Named(new TGroupBox(parent), name);
    box->SetCaption(caption);
    box->setGeometry(bounds);
    return box;
}

}  // namespace

// Builds the form from top to bottom. FormCreate reaches into controls from three of the four
// parts, so it may run only after all of them exist; OnCreate is therefore attached last.
TForm1::TForm1()
{
    SetName("Form1");
    SetCaption("QM Ethernet Printer Tool v5.0");
    SetBorderIcons({false, false, false});
    setGeometry(191, 114, 678, 567);

    CreateConfigurationGroup();
    CreateEthernetSetupGroup();
    CreatePrinterTestGroup();
    CreateFooter();

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

// Builds the three connection choices and the settings of each. The handlers are attached at the
// very end, so the defaults chosen on the way, such as SetChecked and SetIPString, cannot run them
// on a half-built form.
void TForm1::CreateConfigurationGroup()
{
    GroupBox1 = NewGroupBox(this, "GroupBox1", "Configuration", {8, 8, 577, 145});

    RadioButton1 = Named(new TRadioButton(GroupBox1), "RadioButton1");
    RadioButton1->SetCaption("COM");
    RadioButton1->setGeometry(16, 20, 70, 18);
    GroupBox8 = NewGroupBox(GroupBox1, "GroupBox8", "COM Configuration", {16, 42, 190, 92});
    Label5 = NewLabel(GroupBox8, "Label5", "Port Name:", 10, 28);
    ComComboBox1 = Named(new TComComboBox(GroupBox8), "ComComboBox1");
    ComComboBox1->setGeometry(84, 24, 94, 22);
    Label6 = NewLabel(GroupBox8, "Label6", "Baud Rate:", 10, 60);
    ComComboBox2 = Named(new TComComboBox(GroupBox8), "ComComboBox2");
    ComComboBox2->setGeometry(84, 56, 94, 22);

    RadioButton2 = Named(new TRadioButton(GroupBox1), "RadioButton2");
    RadioButton2->SetCaption("LPT");
    RadioButton2->setGeometry(220, 20, 70, 18);
    GroupBox9 = NewGroupBox(GroupBox1, "GroupBox9", "LPT Selection", {220, 42, 150, 92});
    Label7 = NewLabel(GroupBox9, "Label7", "Port Name:", 10, 28);
    ComboBox25 = Named(new TComboBox(GroupBox9), "ComboBox25");
    ComboBox25->setGeometry(10, 50, 128, 22);
    for (const char* name : {"LPT1", "LPT2", "LPT3", "LPT4"}) ComboBox25->Items()->Add(name);
    ComboBox25->SetItemIndex(0);

    RadioButton3 = Named(new TRadioButton(GroupBox1), "RadioButton3");
    RadioButton3->SetCaption("ETHERNET");
    RadioButton3->setGeometry(384, 20, 100, 18);
    RadioButton3->SetChecked(true);
    GroupBox10 = NewGroupBox(GroupBox1, "GroupBox10", "Ethernet Configuration", {384, 42, 183, 92});
    Label8 = NewLabel(GroupBox10, "Label8", "IP Adress:", 10, 28);
    IPEdit1 = Named(new TIPEdit(GroupBox10), "IPEdit1");
    IPEdit1->setGeometry(10, 50, 160, 24);
    IPEdit1->SetIPString("192.168.123.100");

    // The casts give the list one element type; without them the mix of TComComboBox and TComboBox
    // pointers would not compile.
    for (TComboBox* box : {static_cast<TComboBox*>(ComComboBox1), static_cast<TComboBox*>(ComComboBox2), ComboBox25})
        box->Font()->SetBold(true);
    IPEdit1->Font()->SetBold(true);

    // The serial port and its design settings; the lists reach it only through the handlers.
    CP = new TComPort(this);
    CP->SetName("CP");
    // Port and rate hold only until FormCreate sets them again from the two lists, whose first
    // selections are the same COM1 and 19200.
    CP->SetPort("COM1");
    CP->SetBaudRate(br19200);
    CP->DataBits = dbEight;
    CP->Parity = prNone;
    CP->StopBits = sbOneStopBit;
    // Flow control uses the CTS and RTS lines alone. With XON/XOFF switched on, the bytes 17 and
    // 19 inside a job could be taken for control signals instead of data.
    CP->FlowControl.OutCTSFlow = true;
    CP->FlowControl.ControlDTR = dtrDisable;
    CP->FlowControl.ControlRTS = rtsHandshake;
    CP->FlowControl.XonXoffOut = false;
    CP->FlowControl.XonXoffIn = false;
    ComComboBox1->SetComPort(CP);
    ComComboBox1->SetComProperty(cpPort);
    ComComboBox2->SetComPort(CP);
    ComComboBox2->SetComProperty(cpBaudRate);

    RadioButton1->OnClick = [this](TObject* Sender) { RadioButton1Click(Sender); };
    RadioButton2->OnClick = [this](TObject* Sender) { RadioButton2Click(Sender); };
    RadioButton3->OnClick = [this](TObject* Sender) { RadioButton3Click(Sender); };
    ComComboBox1->OnChange = [this](TObject* Sender) { ComComboBox1Change(Sender); };
    ComComboBox2->OnChange = [this](TObject* Sender) { ComComboBox2Change(Sender); };
    ComboBox25->OnChange = [this](TObject* Sender) { ComboBox25Change(Sender); };
    IPEdit1->OnChange = [this](TObject* Sender) { IPEdit1Change(Sender); };
}

// Offers two printer settings: an IP address that the user types and an Ethernet ID that is only
// displayed, since all six of its fields are read-only.
void TForm1::CreateEthernetSetupGroup()
{
    GroupBox2 = NewGroupBox(this, "GroupBox2", "Ethernet Setup", {8, 158, 577, 95});
    Label57 = NewLabel(GroupBox2, "Label57", "Printer new IP address:", 16, 28);
    IPEdit2 = Named(new TIPEdit(GroupBox2), "IPEdit2");
    IPEdit2->setGeometry(170, 22, 160, 24);
    IPEdit2->SetIPString("192.168.123.200");
    IPEdit2->Font()->SetName("Arial");
    IPEdit2->Font()->SetBold(true);
    IPEdit2->Font()->SetColor(clBlue);
    Button17 = NewButton(GroupBox2, "Button17", "Set New IP Address", {380, 20, 180, 28});

    Label58 = NewLabel(GroupBox2, "Label58", "Printer new Ethernet ID:", 16, 62);
    // The dashes lie behind the six fields and show in the gaps between them.
    Label2 = NewLabel(GroupBox2, "Label2", String(47, '-'), 170, 62);
    // AutoSize goes off before the bounds are set, so the 47 dashes cannot stretch the label. It
    // ends at 170 + 188 = 358, just short of the last field's right edge at 360.
    Label2->SetAutoSize(false);
    Label2->setGeometry(170, 62, 188, 16);
    Label2->Font()->SetColor(clRed);

    // The fields must be created after Label2: Qt stacks later siblings on top, which keeps the
    // dashes behind them.
    Edit2 = Named(new TEdit(GroupBox2), "Edit2");
    Edit2->setGeometry(170, 58, 17, 22);
    // The first byte is the fixed EthernetIDFirst, so it is filled in here, while the other five
    // fields get no text yet.
    Edit2->SetText("0");
    Edit2->SetReadOnly(true);
    // Addresses of the member pointers, so the loop can store each new field in its named member.
    // Both arrays must keep the same order.
    TEdit** idFields[] = {&Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
    const char* idNames[] = {"Edit3", "Edit4", "Edit5", "Edit6", "Edit7"};
    for (int i = 0; i < 5; ++i) {
        TEdit* field = Named(new TEdit(GroupBox2), idNames[i]);
        // Fields 30 wide at steps of 34 start at 194, 228, 262, 296 and 330, leaving gaps of 4
        // pixels for the dashes.
        field->setGeometry(194 + 34 * i, 58, 30, 22);
        field->SetReadOnly(true);
        field->SetEnabled(false);
        field->Font()->SetName("Arial");
        field->Font()->SetBold(true);
        field->Font()->SetColor(clRed);
        *idFields[i] = field;
    }
    Button18 = NewButton(GroupBox2, "Button18", "Set New Ethernet ID(Auto)", {380, 55, 180, 28});

    Button17->OnClick = [this](TObject* Sender) { Button17Click(Sender); };
    Button18->OnClick = [this](TObject* Sender) { Button18Click(Sender); };
}

// Memo1 gets its starting text in FormCreate, and the user can edit it afterwards.
void TForm1::CreatePrinterTestGroup()
{
    GroupBox3 = NewGroupBox(this, "GroupBox3", "Printer Test", {8, 258, 577, 215});
    Label1 = NewLabel(GroupBox3, "Label1", "Input Printer Cahracters:", 16, 22);
    Memo1 = Named(new TMemo(GroupBox3), "Memo1");
    Memo1->setGeometry(16, 42, 420, 162);
    Memo1->SetScrollBarsVertical(true);
    // A fixed-pitch font shows the test figure as the printer prints it.
    Memo1->Font()->SetName("Liberation Mono");
    Button1 = NewButton(GroupBox3, "Button1", "Print Test", {456, 50, 105, 30});
    Button2 = NewButton(GroupBox3, "Button2", "Cut Paper", {456, 100, 105, 30});
    Button3 = NewButton(GroupBox3, "Button3", "Cash Drawer", {456, 150, 105, 30});

    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
    Button2->OnClick = [this](TObject* Sender) { Button2Click(Sender); };
    Button3->OnClick = [this](TObject* Sender) { Button3Click(Sender); };
}

void TForm1::CreateFooter()
{
    Button23 = NewButton(this, "Button23", "Exit", {596, 14, 75, 28});
    Image1 = Named(new TImage(this), "Image1");
    // Only the picture is set here; position and size follow in FormCreate.
    Image1->SetPicture(MakerLogo());
    Button4 = NewButton(this, "Button4", "Visit Official Website", {436, 478, 170, 26});
    // This caption is display text only. A click opens the address kept in WebAddressScrambled, so
    // a new web site has to be changed in both places.
    Label4 = NewLabel(this, "Label4", "www.mornelix.example", 436, 508);
    Label4->Font()->SetColor(clGreen);
    Label4->SetCursor(crHandPoint);
    Label3 = Named(new TLabel(this), "Label3");
    Label3->Font()->SetColor(clBlue);
    Label3->Font()->SetBold(true);
    Label3->SetCaption("Mornelix receipt printers");
    Label3->move(436, 525);

    Memo2 = Named(new TMemo(this), "Memo2");
    // A hidden working list: FormCreate has it filled with the computer's addresses and reads the
    // first one back, which replaces the text set here.
    Memo2->SetVisible(false);
    Memo2->SetText("Memo2");

    StatusBar1 = Named(new TStatusBar(this), "StatusBar1");
    // The panels are addressed by index, so their order matters: 0 shows the connection text, 1
    // the host address and 3 the date and time.
    for (int width : {230, 200, 100, 70}) StatusBar1->AddPanel(width);

    // The timer already runs once constructed, but ticks come only from the event loop, so none is
    // lost before OnTimer is attached below.
    Timer1 = new TTimer(this);
    Timer1->SetName("Timer1");

    Button23->OnClick = [this](TObject* Sender) { Button23Click(Sender); };
    Button4->OnClick = [this](TObject* Sender) { Button4Click(Sender); };
    Label4->OnClick = [this](TObject* Sender) { Label4Click(Sender); };
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
}

// Fills in what depends on the running computer and brings the controls into step. Order counts:
// the lists need their items before a selection, CP takes its port and rate from those selections,
// and Memo2 must be filled before its first line is read.
void TForm1::FormCreate(TObject*)
{
    ComComboBox1->Items()->Clear();
    for (int i = 1; i <= 8; ++i) ComComboBox1->Items()->Add("COM" + IntToStr(i));
    ComComboBox1->SetItemIndex(0);

    ComComboBox2->Items()->Clear();
    for (const char* rate : {"2400", "4800", "9600", "19200", "38400", "57600", "115200"}) ComComboBox2->Items()->Add(rate);
    // Counted from 0, index 3 is "19200".
    ComComboBox2->SetItemIndex(3);

    // 413 x 38 is the size of the picture from MakerLogo; a logo of another size needs new numbers
    // here.
    Image1->SetBounds(8, 480, 413, 38);
    Image1->SetAutoSize(true);
    Image1->SetVisible(true);

    Memo1->SetText(TestText());
    StatusBar1->Font()->SetSize(10);
    StatusBar1->SetPanelText(0, EthernetConnectionText());
    // Shows the time at once; the first tick of Timer1 comes only a second later.
    StatusBar1->SetPanelText(3, DateTimeToStr(Now()));
    ListHostAddresses(Memo2->Lines());
    StatusBar1->SetPanelText(1, "HostIP:" + Memo2->Lines()->operator[](0));
    // Sets CP directly from the visible selections, so both agree whether or not selecting an item
    // above ran the change handlers.
    CP->SetPort(ComComboBox1->Text());
    CP->SetBaudRate(StrToBaudRate(ComComboBox2->Text()));
}

// Clears the list first, so a repeated call replaces the old addresses. The order of
// LocalIPv4Addresses is kept, which decides the address shown in the status bar.
void ListHostAddresses(TMemoLines* List)
{
    List->Clear();
    for (const LocalAddress& address : LocalIPv4Addresses()) List->Add(address.address);
}

void TForm1::Timer1Timer(TObject*) { StatusBar1->SetPanelText(3, DateTimeToStr(Now())); }

// The address is unscrambled anew on each click into a local string that goes straight to
// OpenWebAddress.
void TForm1::Button4Click(TObject*)
{
    String address;
    UnscrambleText(WebAddressScrambled, WebAddressKey, address);
    OpenWebAddress(address);
}

// Shares the button's handler, so label and button open the same address.
void TForm1::Label4Click(TObject* Sender) { Button4Click(Sender); }

void TForm1::Button23Click(TObject*) { Close(); }
