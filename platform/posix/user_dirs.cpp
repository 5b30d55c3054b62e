/*
 * Finds the user's data home and login name from the environment, with the password database as
 * fallback, and creates directories that only their owner can open.
 */
#include "platform/user_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

std::string PlayerSaveDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string home;
  if (const char* h = std::getenv("HOME")) home = h;
  // An unset, empty or relative HOME is replaced by the password entry's directory, when there is
  // one.
  if (home.empty() || home[0] != '/') {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  return XdgSaveDirectory(xdg ? xdg : "", home);
}

std::string LoginName() {
  if (const char* user = std::getenv("USER"); user && *user) return user;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
  return {};
}

bool DirectoryWritable(const std::string& dir) {
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

bool MakePrivateDirectories(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = std::filesystem::path(dir).parent_path().string();
  // Parents are made first, by recursion; the parent != dir test stops at the root, whose parent
  // is itself.
  if (!parent.empty() && parent != dir && !MakePrivateDirectories(parent)) return false;
  if (mkdir(dir.c_str(), 0700) != 0) return errno == EEXIST;
  // The umask may only take bits away; make sure it did not take ours.
  chmod(dir.c_str(), 0700);
  return true;
}
