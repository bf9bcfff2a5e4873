#pragma once
// The main form of Tolvane: the printer grid, the search, and the buttons of the
// commands on the selected printer.
#include "Button.h"
#include "ClientSocket.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Forms.h"
#include "Image.h"
#include "Label.h"
#include "Memo.h"
#include "PacketFilter.h"
#include "ReplyGrid.h"
#include "StatusBar.h"
#include "StringGrid.h"
#include "UdpClient.h"
#include "cap_ip.h"

class TForm1 : public TForm {
public:
    TForm1();
    ~TForm1() override;

    TStringGrid* StringGrid1;
    TButton* Button15;
    TButton* Button5;
    TButton* Button7;
    TButton* Button8;
    TButton* Button9;
    TButton* Button3;
    TButton* Button18;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TImage* Image1;
    TStatusBar* StatusBar1;
    TMemo* Memo1;
    TComboBox* ComboBox1;
    TComboBox* ComboBox2;
    TEdit* Edit5;
    TIdUDPClient* IdUDPClient1;
    TClientSocket* ClientSocket1;

    // The commands on the selected printer.
    void Button5Click(TObject* Sender);
    void Button7Click(TObject* Sender);
    void Button8Click(TObject* Sender);
    void Button9Click(TObject* Sender);
    void ClientSocket1Connect(TObject* Sender, TCustomWinSocket* Socket);
    void ClientSocket1Error(TObject* Sender, TCustomWinSocket* Socket, TErrorEvent ErrorEvent, int& ErrorCode);

    // Fixed at the start of each search; read by PacketFiltered.
    String FilterText;

    void FormCreate(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Label6Click(TObject* Sender);
    void StringGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void StringGrid1SelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);

    // The printer search. The packet bytes are `Data`: QWidget has a member named data.
    void Button15Click(TObject* Sender);
    void cap_ip1Cap(const String& ip, const String& proto, const String& sourceIP, const String& destIP,
                    const String& SourcePort, const String& DestPort, const Byte* header, int header_size,
                    const Byte* Data, int data_size);
    bool PacketFiltered(const String& proto, const String& sourceIP, const String& destIP,
                        const String& SourcePort, const String& DestPort, const Byte* Data, int data_size);

private:
    void CreateComponents();
    bool PrinterSelected();
    void ClearReplies();

    // The filter controls' texts, read with FilterText at the search's start: nothing
    // writes them after the form's creation, and reading them costs more than the
    // filter itself on every packet.
    FilterControls filterControls_;
    // Reads Memo1's log into the grid as it grows.
    ReplyLogParser replyParser_;
};

extern TForm1* Form1;
// The main form's capture component, made by FormCreate and owned by Form1.
extern Tcap_ip* cap_ip1;
