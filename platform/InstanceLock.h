#pragma once
// Lets one copy of a program run per user: a lock file in a folder of the user's own,
// held for the life of the process.
#include "SysUtils.h"

// Takes the lock named `name` and keeps it until the process ends. Returns false only
// when another process holds it. The lock lives in $XDG_RUNTIME_DIR or, where that is
// unset, in ~/.local/state/instance-locks of the home that the password database gives
// (made with mode 0700 where missing). A folder that another user could change is never
// used; where there is no usable folder, or the lock file cannot be made in it, the
// program runs without a lock and true is returned.
bool TakeInstanceLock(const String& name);
