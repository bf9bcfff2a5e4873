// The connection choice, its status text and the writing of a command through it.
#include "Dialogs.h"
#include "QMNetIO.h"
#include "brq.h"

// With COM3 and 9600 chosen this gives "COM3:9600,N,8,1,Hardware". The tail is fixed text and is
// not read back from CP.
String TForm1::ComConnectionText() { return ComComboBox1->Text() + ":" + ComComboBox2->Text() + "," + "N,8,1,Hardware"; }

// ItemIndex is negative while nothing is selected. The name is then empty and the status bar shows
// just ":".
String TForm1::SelectedLptName()
{
    const int index = ComboBox25->ItemIndex();
    return index >= 0 ? ComboBox25->Items()->operator[](index) : String();
}

String TForm1::LptConnectionText() { return SelectedLptName() + ":"; }

String TForm1::EthernetConnectionText() { return "ETHERNET:" + IPEdit1->GetIPString() + ":9100"; }

void TForm1::RadioButton1Click(TObject*) { StatusBar1->SetPanelText(0, ComConnectionText()); }

void TForm1::RadioButton2Click(TObject*) { StatusBar1->SetPanelText(0, LptConnectionText()); }

void TForm1::RadioButton3Click(TObject*) { StatusBar1->SetPanelText(0, EthernetConnectionText()); }

void TForm1::ComComboBox1Change(TObject*)
{
    // The panel describes the chosen connection only, so a change made while another one is chosen
    // leaves it alone. CP takes the new port in both cases, ready for a later switch to COM.
    if (RadioButton1->Checked()) StatusBar1->SetPanelText(0, ComConnectionText());
    CP->SetPort(ComComboBox1->Text());
}

void TForm1::ComComboBox2Change(TObject*)
{
    if (RadioButton1->Checked()) StatusBar1->SetPanelText(0, ComConnectionText());
    CP->SetBaudRate(StrToBaudRate(ComComboBox2->Text()));
}

void TForm1::ComboBox25Change(TObject*)
{
    if (RadioButton2->Checked()) StatusBar1->SetPanelText(0, LptConnectionText());
}

void TForm1::IPEdit1Change(TObject*)
{
    if (RadioButton3->Checked()) StatusBar1->SetPanelText(0, EthernetConnectionText());
}

// The radio button is read at the moment of sending, so a command goes out with the settings then
// on the form.
bool TForm1::SendToPrinter()
{
    bool sent = false;
    if (RadioButton1->Checked()) {
        CP->Open();
        CP->WriteStr(CommandBuffer);
        CP->Close();
    }
    if (RadioButton2->Checked()) {
        LptFile.AssignFile(SelectedLptName());
        LptFile.Rewrite();
        LptFile.Write(CommandBuffer);
        LptFile.CloseFile();
    }
    if (RadioButton3->Checked()) {
        PrinterAddress = IPEdit1->GetIPString();
        CommandLength = static_cast<int>(CommandBuffer.size());
        if (QMNetOpen(PrinterAddress.c_str(), 5, 7) == 1) {
            Sleep(5);
            // The result is kept instead of being acted on at once, because QMNetClose has to run
            // after a failed send too.
            const bool handedOn = QMNetSend(CommandBuffer.data(), CommandLength) == 1;
            Sleep(5);
            // The close tells whether the printer took the rest, so it counts as much as the send.
            sent = QMNetClose() == 1 && handedOn;
            if (!sent) ShowMessage("Send error");
        } else {
            ShowMessage("Connect error");
        }
    }
    return sent;
}
