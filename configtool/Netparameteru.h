#pragma once
// The printer parameter form; created hidden at start-up, shown by the main form's
// "Printer Parameter Settings" command.
#include "Forms.h"

class TForm2 : public TForm {
public:
    TForm2();
};

extern TForm2* Form2;
