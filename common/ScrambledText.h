#pragma once
#include "SysUtils.h"

// Turns a stored scrambled text into plain text with its key. On an odd length it shows
// "error 110!!" and leaves Output as it was; a pair that is not hexadecimal raises EConvertError.
void UnscrambleText(const String& scrambled, const String& key, String& Output);
