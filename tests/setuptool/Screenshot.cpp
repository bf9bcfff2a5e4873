// Saves a picture of Brenquil's main form as it first shows, to look at its arrangement.
#include <QPixmap>
#include <QtGlobal>
#include <cstdio>

#include "Application.h"
#include "brq.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: brenquil-screenshot FILE.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    Application->SetTitle("QM Ethernet Printer Tool v5.0");
    Application->CreateForm(Form1);
    Form1->Show();
    QApplication::processEvents();
    return Form1->grab().save(argv[1]) ? 0 : 1;
}
