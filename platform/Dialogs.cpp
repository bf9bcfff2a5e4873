/*
 * Shows a message through the application object; without one, nothing appears.
 */
#include "Dialogs.h"

#include "Application.h"

void ShowMessage(const String& text)
{
    if (Application) Application->MessageBox(text, Application->Title());
}
