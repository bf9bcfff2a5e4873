#pragma once
// Brenquil's main form: the choice of the connection, the printer commands and the status bar.
#include "Button.h"
#include "ComComboBox.h"
#include "ComPort.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Forms.h"
#include "GroupBox.h"
#include "IPEdit.h"
#include "Image.h"
#include "Label.h"
#include "Memo.h"
#include "RadioButton.h"
#include "StatusBar.h"
#include "TextFile.h"
#include "Timer.h"

class TForm1 : public TForm {
public:
    TForm1();

    TGroupBox* GroupBox1;
    TRadioButton* RadioButton1;
    TGroupBox* GroupBox8;
    TLabel* Label5;
    TComComboBox* ComComboBox1;
    TLabel* Label6;
    TComComboBox* ComComboBox2;
    TRadioButton* RadioButton2;
    TGroupBox* GroupBox9;
    TLabel* Label7;
    TComboBox* ComboBox25;
    TRadioButton* RadioButton3;
    TGroupBox* GroupBox10;
    TLabel* Label8;
    TIPEdit* IPEdit1;
    TComPort* CP;

    TGroupBox* GroupBox2;
    TLabel* Label57;
    TIPEdit* IPEdit2;
    TButton* Button17;
    TLabel* Label58;
    TLabel* Label2;
    TEdit* Edit2;
    TEdit* Edit3;
    TEdit* Edit4;
    TEdit* Edit5;
    TEdit* Edit6;
    TEdit* Edit7;
    TButton* Button18;

    TGroupBox* GroupBox3;
    TLabel* Label1;
    TMemo* Memo1;
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;

    TButton* Button23;
    TImage* Image1;
    TButton* Button4;
    TLabel* Label4;
    TLabel* Label3;
    TMemo* Memo2;
    TStatusBar* StatusBar1;
    TTimer* Timer1;

    void FormCreate(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Label4Click(TObject* Sender);
    void Button23Click(TObject* Sender);

    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void RadioButton3Click(TObject* Sender);
    void ComComboBox1Change(TObject* Sender);
    void ComComboBox2Change(TObject* Sender);
    void ComboBox25Change(TObject* Sender);
    void IPEdit1Change(TObject* Sender);

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button17Click(TObject* Sender);
    void Button18Click(TObject* Sender);

    // Writes CommandBuffer through the chosen connection; True only when the network
    // connection opened and the printer took the whole command.
    bool SendToPrinter();

    // The one command of the program, kept after it went out.
    String CommandBuffer;

private:
    void CreateConfigurationGroup();
    void CreateEthernetSetupGroup();
    void CreatePrinterTestGroup();
    void CreateFooter();
    String ComConnectionText();
    String LptConnectionText();
    String EthernetConnectionText();
    String SelectedLptName();

    // Set anew on every use by SendToPrinter.
    String PrinterAddress;
    int CommandLength = 0;
    TTextFile LptFile;
};

extern TForm1* Form1;

// The computer's own IPv4 addresses, one a line.
void ListHostAddresses(TMemoLines* List);
