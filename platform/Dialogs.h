#pragma once
// Message boxes: modal, with their own message loop, always plain text.
#include "SysUtils.h"

// The simple message box: the text and one OK button, captioned with the application title.
void ShowMessage(const String& text);
