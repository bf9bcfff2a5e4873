#pragma once
// The screen cursor shown over every window of the program.
#include "Controls.h"

class TScreen {
public:
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

private:
    TCursor cursor_ = crDefault;
};

extern TScreen* Screen;

// Sets the screen cursor back to the default when the scope ends, however it ends.
class TCursorRestorer {
public:
    TCursorRestorer() = default;
    ~TCursorRestorer() { Screen->SetCursor(crDefault); }
    TCursorRestorer(const TCursorRestorer&) = delete;
    TCursorRestorer& operator=(const TCursorRestorer&) = delete;
};
