#pragma once
// Starting and ending the capture program: found beside this process's own executable,
// started with an empty environment, one end of a fresh socket pair as its fd 3, stdin
// and stdout on /dev/null, this process's stderr, and nothing else open.
#include <sys/types.h>

#include "SysUtils.h"

// dirname of /proc/self/exe plus "/tolvane-capture"; never PATH or the environment.
String CaptureProgramPath();

// Starts the program at path. On success pid and pair (this side, non-blocking and
// close-on-exec) are set and 0 is returned; otherwise the errno and nothing is left open.
int StartCaptureProgram(const String& path, pid_t& pid, int& pair);

// Waits up to waitMs for the program to end (its pair closed first), then kills it;
// always reaps it.
void ReapCaptureProgram(pid_t pid, int waitMs);
