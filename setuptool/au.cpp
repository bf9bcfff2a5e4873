/*
 * Lays out a fixed-size form with three labels and an OK button that closes it. AboutBox starts
 * null and is handed to CreateForm in main, after Form1.
 */
#include "au.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox()
{
    SetName("AboutBox");
    SetCaption("About");
    setFixedSize(298, 160);

    ProductName = new TLabel(this);
    ProductName->SetName("ProductName");
    ProductName->Font()->SetBold(true);
    ProductName->SetCaption("QM Ethernet Printer Tool");
    ProductName->move(16, 16);

    Version = new TLabel(this);
    Version->SetName("Version");
    Version->SetCaption("Version 5.0");
    Version->move(16, 44);

    Copyright = new TLabel(this);
    Copyright->SetName("Copyright");
    Copyright->SetCaption("Mornelix receipt printers");
    Copyright->move(16, 72);

    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    // Centred: 111 pixels remain at the left and 112 at the right of 298.
    OKButton->setGeometry(111, 116, 75, 28);
    OKButton->OnClick = [this](TObject*) { Close(); };
}
