#pragma once
// What the program does first, and the start-up choices that go through the
// environment, for the system it runs on.

#include <string>
#include <vector>

// The command-line arguments in UTF-8, the program's name first. On Windows
// they are read from the wide-character command line, and a program started
// from a console writes its standard output and errors there.
std::vector<std::string> StartProcess(int argc, char** argv);

// This process's number, for names that must differ between running copies.
int ProcessId();

// No visible window and no sound device: the drivers SDL is to choose.
void UseHeadlessDrivers();

// True once UseHeadlessDrivers asked for windows that are never shown (on
// Windows; elsewhere the headless driver has no windows to show).
bool WindowsStayHidden();
