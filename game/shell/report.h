#pragma once
// The final state of a game as "name value" lines, for comparing runs.

#include <string>

std::string game_report();
