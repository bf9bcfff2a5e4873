#include "TolvaneForms.h"

#include "Application.h"
#include "CheckStatusu.h"
#include "HexText.h"
#include "Netparameteru.h"
#include "Tolvaneu.h"

void CreateTolvaneForms()
{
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
    SelectRow(row);
}

void SelectRow(int row) { Form1->StringGrid1->SetRow(row); }

std::string HexOf(const std::string& bytes) { return StrToHexText(bytes); }
