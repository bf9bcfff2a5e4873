#pragma once
// The printer parameter form: a fixed address with mask and gateway, DHCP with a
// time-out, or the printer's defaults, sent to the printer selected in the main grid.
#include "Button.h"
#include "CheckBox.h"
#include "Edit.h"
#include "Forms.h"
#include "GroupBox.h"
#include "IPEdit.h"
#include "Label.h"
#include "RadioButton.h"

class TForm2 : public TForm {
public:
    TForm2();

    TRadioButton* RadioButton1;
    TLabel* Label1;
    TEdit* Edit1;
    TRadioButton* RadioButton2;
    TGroupBox* GroupBox1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TIPEdit* IPEdit1;
    TIPEdit* IPEdit2;
    TIPEdit* IPEdit3;
    TCheckBox* CheckBox3;
    TCheckBox* CheckBox4;
    TButton* Button1;
    TButton* Button2;

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void CheckBox3Click(TObject* Sender);
    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void Edit1KeyPress(TObject* Sender, char& Key);
};

extern TForm2* Form2;
