#include "game/shell/file_locations.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"
#include "platform/stream.h"

GameFiles game_files;

namespace {

std::string join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Like mkdir -p, but every directory made here is private to the player.
bool make_private_dirs(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = std::filesystem::path(dir).parent_path().string();
  if (!parent.empty() && parent != dir && !make_private_dirs(parent)) return false;
  if (mkdir(dir.c_str(), 0700) != 0) return errno == EEXIST;
  // The umask may only take bits away; make sure it did not take ours.
  chmod(dir.c_str(), 0700);
  return true;
}

bool absolute(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

std::string player_data_home(const FileEnvironment& env) {
  // Relative values are invalid by the XDG rules and are ignored; a relative
  // home would put the saves wherever the program was started.
  if (absolute(env.xdg_data_home)) return env.xdg_data_home;
  if (!absolute(env.home)) return {};
  return join(env.home, ".local/share");
}

}  // namespace

bool locate_game_files(const FileEnvironment& env, GameFiles& files, std::string& error) {
  const std::string beside = ResolvePath(join(env.program_dir, "data"));
  const std::string installed =
      (std::filesystem::path(env.program_dir) / ".." / kInstalledDataDir).lexically_normal();
  GameFiles found;
  if (QueryFileKind(beside) == 2) {
    found.data_dir = beside;
  } else if (QueryFileKind(installed) == 2) {
    found.data_dir = installed;
  } else {
    error = "the game's data directory is missing; looked in " + beside + " and " + installed;
    return false;
  }
  found.save_dir = found.data_dir;

  // A copy in a directory of its own that the player may write keeps saving
  // beside the program. An installed copy never writes into its prefix, even
  // one the player happens to own: the settings go to the player's home.
  const bool portable = found.data_dir == beside;
  const bool writable = access(found.data_dir.c_str(), W_OK | X_OK) == 0;
  const std::string data_home = player_data_home(env);
  if ((!portable || !writable) && !data_home.empty()) {
    found.save_dir = join(data_home, "quasarok-3d");
    found.carry_over_dir = found.data_dir;
    found.private_save_dir = true;
  }
  files = found;
  return true;
}

FileEnvironment process_file_environment() {
  FileEnvironment env;
  env.program_dir = ProgramDirectory();
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) env.xdg_data_home = xdg;
  if (const char* home = std::getenv("HOME")) env.home = home;
  if (!absolute(env.home)) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) env.home = pw->pw_dir;
  }
  return env;
}

std::string data_file(const std::string& name) {
  return join(game_files.data_dir, name);
}

std::string saved_file_to_read(const std::string& name) {
  const std::string saved = join(game_files.save_dir, name);
  if (QueryFileKind(saved) != 0 || game_files.carry_over_dir.empty()) return saved;
  const std::string earlier = join(game_files.carry_over_dir, name);
  return QueryFileKind(earlier) != 0 ? earlier : saved;
}

std::string saved_file_to_write(const std::string& name) {
  if (game_files.private_save_dir) make_private_dirs(game_files.save_dir);
  return join(game_files.save_dir, name);
}
