#pragma once
// The printer status form; created hidden at start-up, shown by the main form's
// "Printer Status" command.
#include "Forms.h"

class TForm3 : public TForm {
public:
    TForm3();
};

extern TForm3* Form3;
