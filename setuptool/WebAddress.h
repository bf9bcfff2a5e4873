#pragma once
#include "SysUtils.h"

// The maker's web site, stored scrambled (made with make-scrambled) with its own key.
extern const String WebAddressScrambled;
extern const String WebAddressKey;
