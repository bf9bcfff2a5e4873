// Brenquil: the Ethernet printer setup program. Several copies may run at once.
#include "Application.h"
#include "Capabilities.h"
#include "au.h"
#include "brq.h"

int main(int argc, char** argv)
{
    DropAllCapabilitiesOrExit("brenquil");
    TApplication application(argc, argv);
    Application->Initialize();
    Application->SetTitle("QM Ethernet Printer Tool v5.0");
    Application->CreateForm(Form1);
    Application->CreateForm(AboutBox);
    return Application->Run();
}
