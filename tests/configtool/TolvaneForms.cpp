/*
 * Gives the form tests one shared set of forms, a way to put a printer into the main form's grid,
 * and the status lamps as text. The helpers use the global forms, so CreateTolvaneForms must run
 * before the others.
 */
#include "TolvaneForms.h"

#include "Application.h"
#include "CheckStatusu.h"
#include "HexText.h"
#include "Netparameteru.h"
#include "Tolvaneu.h"

void CreateTolvaneForms()
{
    // Form1 stands for all three: later calls keep the forms, along with whatever earlier tests
    // left in them.
    if (Form1) return;
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Form1->Show();
}

void PutPrinterInRow(int row, const std::string& address, const std::string& mac)
{
    Form1->StringGrid1->SetCell(0, row, std::to_string(row));
    Form1->StringGrid1->SetCell(1, row, "POS-80");
    Form1->StringGrid1->SetCell(2, row, mac);
    Form1->StringGrid1->SetCell(3, row, address);
    Form1->StringGrid1->SetCell(4, row, "255.255.255.0");
    Form1->StringGrid1->SetCell(5, row, "192.168.123.1");
    Form1->StringGrid1->SetCell(6, row, "OFF");
    Form1->StringGrid1->SetCell(7, row, "90");
    // Filling a row also selects it, so after several calls the last row is the selected one.
    SelectRow(row);
}

void SelectRow(int row) { Form1->StringGrid1->SetRow(row); }

std::string LampsOnScreen()
{
    // The pictures are found by their design names.
    static const char* const names[StatusRowCount][3] = {
        {"Image1", "Image11", "Image111"}, {"Image2", "Image22", "Image222"}, {"Image3", "Image33", "Image333"},
        {"Image4", "Image44", "Image444"}, {"Image5", "Image55", "Image555"}, {"Image6", "Image66", "Image666"},
        {"Image7", "Image77", "Image777"}, {"Image8", "Image88", "Image888"}, {"Image9", "Image99", "Image999"},
        {"Image10", "Image20", "Image30"},
    };
    std::string s;
    for (const auto& row : names) {
        const bool grey = Form3->findChild<TImage*>(row[0])->Visible();
        const bool red = Form3->findChild<TImage*>(row[1])->Visible();
        const bool green = Form3->findChild<TImage*>(row[2])->Visible();
        // The three flags add up as numbers: 1 is a proper row, while 0 or 2 and more give X
        // instead of hiding a wrong state behind a colour.
        s += grey + red + green != 1 ? 'X' : green ? 'G' : red ? 'R' : '-';
    }
    return s;
}

std::string HexOf(const std::string& bytes) { return StrToHexText(bytes); }
