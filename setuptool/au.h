#pragma once
// The About form; the program creates it, but nothing opens it.
#include "Button.h"
#include "Forms.h"
#include "Label.h"

class TAboutBox : public TForm {
public:
    TAboutBox();

    TLabel* ProductName;
    TLabel* Version;
    TLabel* Copyright;
    TButton* OKButton;
};

extern TAboutBox* AboutBox;
