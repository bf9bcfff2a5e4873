#pragma once
// The printer status form: ten lamps of the printer selected in the main form's grid,
// asked over TCP port 4000 while auto status runs.
#include <array>

#include "Button.h"
#include "ClientSocket.h"
#include "Forms.h"
#include "Image.h"
#include "Label.h"
#include "StatusReply.h"
#include "Timer.h"

// One lamp row: its caption and three pictures lying on top of each other.
struct TStatusLamp {
    TLabel* Label;
    TImage* Grey;
    TImage* Red;
    TImage* Green;
};

class TForm3 : public TForm {
public:
    TForm3();

    TLabel* Label111;
    std::array<TStatusLamp, StatusRowCount> Lamps;
    TButton* Button3;
    TButton* Button2;
    TButton* Button4;
    TClientSocket* ClientSocket1;
    TTimer* Timer1;

    // Shows each row in its colour: that colour's picture visible, the other two hidden.
    void ShowLamps(const TLampRows& rows);
    const TLampRows& Shown() const { return shown_; }

    void FormCreate(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void ClientSocket1Connect(TObject* Sender, TCustomWinSocket* Socket);
    void ClientSocket1Read(TObject* Sender, TCustomWinSocket* Socket);
    void ClientSocket1Error(TObject* Sender, TCustomWinSocket* Socket, TErrorEvent ErrorEvent, int& ErrorCode);

private:
    TLampRows shown_ = AllGrey();
};

extern TForm3* Form3;
