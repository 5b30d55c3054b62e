#pragma once
// Paths as the game writes them ("data\hiscore.dat"), in UTF-8, on the
// system's file system: slashes and case-sensitive names on Linux; Windows
// takes either slash and ignores case by itself.

#include <string>

// Every backslash becomes a forward slash.
std::string NormalizeSlashes(std::string path);

// NormalizeSlashes, then (where names are case-sensitive) each component that does not exist under its exact
// name is replaced by an entry of its directory whose name matches without
// regard to ASCII case (the smallest such name when there are several).
// Components after the first one that matches nothing are kept as given, so
// the result also serves for creating a new file in an existing directory.
std::string ResolvePath(const std::string& path);

// Directory holding the running program (from /proc/self/exe, or the
// module's own file name on Windows), with forward slashes and without a
// trailing one; empty when unknown.
std::string ProgramDirectory();

// Makes the program's directory the working directory, so relative data
// paths resolve next to the program. False when it could not.
bool ChangeToProgramDirectory();

// `path` made absolute against the working directory, in UTF-8.
std::string AbsolutePath(const std::string& path);
