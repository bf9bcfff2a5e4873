#pragma once
// Tolvane's start: one copy per user, the three forms, the message loop.
int ProgramMain(int argc, char** argv);
