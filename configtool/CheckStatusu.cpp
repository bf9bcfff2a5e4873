#include "CheckStatusu.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() { SetName("Form3"); }
