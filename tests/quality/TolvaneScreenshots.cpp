// tolvane-screenshots DIR: pictures of Tolvane's three windows for the README, drawn
// offscreen: the main window with two printers in its grid (written into the cells, no
// search runs and nothing is sent), the parameter form and the status form opened for the
// first printer, as their buttons open them.
#include <QPixmap>
#include <QTest>
#include <QtGlobal>
#include <cstdio>

#include "Application.h"
#include "CheckStatusu.h"
#include "Netparameteru.h"
#include "Tolvaneu.h"

namespace {

void PutPrinter(int row, const std::vector<String>& cells)
{
    for (int c = 0; c < 8; ++c) Form1->StringGrid1->SetCell(c, row, cells[size_t(c)]);
}

bool Save(QWidget* window, const std::string& path)
{
    QApplication::processEvents();
    const bool saved = window->grab().save(QString::fromStdString(path));
    if (!saved) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tolvane-screenshots DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    Application->SetTitle("QM Ethernet Printer Config Tool V1.1");
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Form1->Show();
    PutPrinter(1, {"1", "POS-80", "001122334455;", "192.168.123.100", "255.255.255.0", "192.168.123.1", "OFF", "90"});
    PutPrinter(2, {"2", "KITCHEN", "A0B1C2D3E4F5;", "192.168.123.101", "255.255.255.0", "192.168.123.1", "ON", "30"});
    Form1->StringGrid1->SetRow(1);
    bool ok = Save(Form1, dir + "/tolvane-main.png");

    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    ok = Save(Form2, dir + "/tolvane-parameters.png") && ok;

    QTest::mouseClick(Form1->Button7, Qt::LeftButton);
    TLampRows rows = AllGrey();
    ApplyStatusRead(rows, String("\x00\x00\x03\x00", 4));  // a printer whose paper is near its end
    Form3->ShowLamps(rows);
    ok = Save(Form3, dir + "/tolvane-status.png") && ok;
    return ok ? 0 : 1;
}
