#pragma once
// The program keeps its text in UTF-8; Windows' own calls take UTF-16.
// These convert at that edge.

#include <windows.h>

#include <string>

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// The system's message for an error code from GetLastError, in UTF-8,
// without the trailing line break.
std::string SystemErrorText(DWORD code);
