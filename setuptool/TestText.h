#pragma once
#include "SysUtils.h"

// The text the test page prints at start: 37 lines, each ended by CR LF, 921 bytes.
String TestText();
