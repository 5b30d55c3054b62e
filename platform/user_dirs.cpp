#include "platform/user_dirs.h"

std::string XdgSaveDirectory(const std::string& xdg_data_home, const std::string& home) {
  if (!xdg_data_home.empty() && xdg_data_home[0] == '/') {
    return xdg_data_home + (xdg_data_home.back() == '/' ? "" : "/") + "quasarok-3d";
  }
  // A relative home would put the saves wherever the program was started.
  if (home.empty() || home[0] != '/') return {};
  return home + (home.back() == '/' ? "" : "/") + ".local/share/quasarok-3d";
}
