/*
 * Rewrites backslashes as forward slashes in a copy taken by value.
 */
#include "platform/paths.h"

std::string NormalizeSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}
