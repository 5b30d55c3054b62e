#include "game/shell/file_locations.h"

#include "platform/paths.h"
#include "platform/stream.h"
#include "platform/user_dirs.h"

GameFiles game_files;

namespace {

std::string join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The directory holding `dir`, by name: what dir/.. names for a real
// directory without links.
std::string parent_of(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const size_t slash = dir.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  // "C:/games": the drive's root keeps its slash.
  if (slash == 2 && dir[1] == ':') return dir.substr(0, 3);
  return dir.substr(0, slash);
}

}  // namespace

bool locate_game_files(const FileEnvironment& env, GameFiles& files, std::string& error) {
  const std::string beside = ResolvePath(join(env.program_dir, "data"));
  const std::string installed = join(parent_of(env.program_dir), kInstalledDataDir);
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
  const bool writable = DirectoryWritable(found.data_dir);
  if ((!portable || !writable) && !env.player_save_dir.empty()) {
    found.save_dir = env.player_save_dir;
    found.carry_over_dir = found.data_dir;
    found.private_save_dir = true;
  }
  files = found;
  return true;
}

FileEnvironment process_file_environment() {
  FileEnvironment env;
  env.program_dir = ProgramDirectory();
  env.player_save_dir = PlayerSaveDirectory();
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
  if (game_files.private_save_dir) MakePrivateDirectories(game_files.save_dir);
  return join(game_files.save_dir, name);
}
