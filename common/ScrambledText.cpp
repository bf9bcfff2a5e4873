#include "ScrambledText.h"

#include "Dialogs.h"
#include "HexText.h"

void UnscrambleText(const String& scrambled, const String& key, String& Output)
{
    std::optional<String> plain = UnscrambledBytes(scrambled, key);
    if (!plain) {
        ShowMessage("error 110!!");
        return;
    }
    Output = std::move(*plain);
}
