// The printer test commands and the two configuration commands.
#include <chrono>
#include <random>

#include "Dialogs.h"
#include "PrinterCommands.h"
#include "brq.h"

void TForm1::Button1Click(TObject*)
{
    CommandBuffer = TestPrintJob(Memo1->Text());
    SendToPrinter();
}

void TForm1::Button2Click(TObject*)
{
    CommandBuffer = CutCommand;
    SendToPrinter();
}

void TForm1::Button3Click(TObject*)
{
    CommandBuffer = DrawerCommand;
    SendToPrinter();
}

void TForm1::Button17Click(TObject*)
{
    const TAddressOctets o = SplitAddress(IPEdit2->GetIPString());
    if (!NewIPAddressAccepted(o)) {
        ShowMessage("New IP address is error!Please input a right new IP address!");
        return;
    }
    CommandBuffer = SetIPCommand(o);
    // Only a network send that went out whole moves the printer to its new address.
    if (SendToPrinter() && RadioButton3->Checked()) IPEdit1->SetIPString(IPEdit2->GetIPString());
}

void TForm1::Button18Click(TObject*)
{
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> draw(EthernetIDLow, EthernetIDHigh);
    const int e4 = draw(generator);
    const int e5 = draw(generator);
    const int e6 = draw(generator);

    const int shown[] = {EthernetIDQ, EthernetIDM, e4, e5, e6};
    TEdit* fields[] = {Edit3, Edit4, Edit5, Edit6, Edit7};
    for (int i = 0; i < 5; ++i) fields[i]->SetText(IDFieldText(shown[i]));

    // The command carries what the fields show.
    TEthernetID id{EthernetIDFirst};
    for (int i = 0; i < 5; ++i) id[static_cast<size_t>(i) + 1] = StrToInt(fields[i]->Text());
    CommandBuffer = SetIDCommand(id);
    SendToPrinter();
}
