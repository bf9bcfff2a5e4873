#pragma once
// Lets one copy of a program run per user: a lock file in the user's own runtime
// directory, held for the life of the process.
#include "SysUtils.h"

// Takes the lock named `name` and keeps it until the process ends. Returns false only
// when another process holds it; when the lock cannot be made at all, the program may
// run and true is returned.
bool TakeInstanceLock(const String& name);
