#pragma once
// A GUI process holds no capability: an older install may have put one on the program
// itself, and a toolkit that loads plugins named by its user must never run with it.
#include <string>

// Clears the permitted, effective, inheritable and ambient sets of the whole process
// (one thread at start-up). False and the system's text when a step fails.
bool DropAllCapabilities(std::string& whyNot);

// For main, before anything else: drops them or ends the program with a message on stderr.
void DropAllCapabilitiesOrExit(const char* program);
