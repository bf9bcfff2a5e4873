#include "Netparameteru.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() { SetName("Form2"); }
