// Tolvane's main form as the privilege tests run it: as an unprivileged user inside the PC
// namespace, from an installed bin beside the capture program. One click on "Search
// Printers"; the boxes shown, the grid's rows and (when the printer is missing) the log go
// to stdout. Exit status 0 when a row holds the printer address given as argument.
#include <QTest>

#include <cstdio>
#include <string>

#include "Application.h"
#include "ModalBox.h"
#include "Tolvaneu.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const std::string printer = argv[1];
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    {
        ModalBoxes boxes(700);
        QTest::mouseClick(Form1->Button15, Qt::LeftButton);
        for (const std::string& text : boxes.Texts()) std::printf("box: %s\n", text.c_str());
    }
    bool found = false;
    for (int r = 1; r <= 50 && !Form1->StringGrid1->Cells(0, r).empty(); ++r) {
        std::printf("row");
        for (int c = 0; c < 8; ++c) std::printf(" %s", Form1->StringGrid1->Cells(c, r).c_str());
        std::printf("\n");
        found = found || Form1->StringGrid1->Cells(3, r) == printer;
    }
    if (!found) std::printf("no row for %s; the log:\n%s\n", printer.c_str(), Form1->Memo1->Text().c_str());
    std::fflush(stdout);
    return found ? 0 : 1;
}
