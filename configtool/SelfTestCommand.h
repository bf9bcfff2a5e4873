#pragma once
// The command the main form sends to port 9100 for a self-test page.
#include "SysUtils.h"

// GS ( A with pL 2, pH 0, n 0, m 2: print the self-test page. The zero bytes belong to it.
inline String SelfTestCommand() { return String("\x1D\x28\x41\x02\x00\x00\x02", 7); }
