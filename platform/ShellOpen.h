#pragma once
// Shows a web page: the address goes to the user's browser; the outcome is not examined.
#include "SysUtils.h"

void OpenWebAddress(const String& address);
