#include "Tolvane.h"

#include "Application.h"
#include "Capabilities.h"
#include "CheckStatusu.h"
#include "InstanceLock.h"
#include "Netparameteru.h"
#include "Tolvaneu.h"

int ProgramMain(int argc, char** argv)
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->SetTitle("QM Ethernet Printer Config Tool V1.1");
    // A second copy ends here, silently; the running copy is left alone.
    if (!TakeInstanceLock("QM Ethernet Printer Config Tool V1.1")) return 0;
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->Run();
    return 0;
}

int main(int argc, char** argv)
{
    DropAllCapabilitiesOrExit("tolvane");
    return ProgramMain(argc, argv);
}
