#include "game/shell/saved_files.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "game/playfield/player.h"
#include "game/shell/file_locations.h"
#include "game/shell/globals.h"
#include "game/stereo/korveldraw.h"
#include "platform/paths.h"
#include "platform/stream.h"

namespace {

// A path that exists but cannot be read (a directory, no permission) reads
// as the default, like a missing file.
int32_t read_int_file(const std::string& path, int32_t fallback) {
  try {
    auto stream = ReadStream(path);
    if (!stream) return fallback;
    const int32_t value = stream->ReadInt();
    stream->Close();
    return value;
  } catch (const TStreamException&) {
    return fallback;
  }
}

void warn_once(const std::string& path, const std::string& why) {
  static std::set<std::string> warned;
  if (!warned.insert(path).second) return;
  std::fprintf(stderr, "Quasarok 3D: cannot save %s (%s); playing on without it\n", path.c_str(),
               why.c_str());
}

// Writes a whole new file beside the old one and renames it over, so a crash
// or a full disk never leaves a damaged file behind.
void write_int_file(const std::string& game_path, int32_t value) {
  const std::string path = ResolvePath(game_path);
  const std::string temp = path + ".new";
  bool written = false;
  try {
    if (auto stream = WriteStream(temp)) {
      stream->WriteInt(value);
      stream->Close();
      written = true;
    }
  } catch (const TStreamException&) {
    written = false;
  }
  std::error_code error;
  if (written && std::filesystem::file_size(temp, error) == 4 && !error) {
    std::filesystem::rename(temp, path, error);
    if (!error) return;
  }
  std::filesystem::remove(temp, error);
  warn_once(path, written ? "rename failed" : "the directory cannot be written");
}

}  // namespace

void hiscore_file(int save) {
  if (save != 0) {
    write_int_file(saved_file_to_write(kHiscoreFile), player.best_sc);
    return;
  }
  const std::string path = saved_file_to_read(kHiscoreFile);
  player.best_sc = QueryFileKind(path) == 0 ? 0 : read_int_file(path, 0);
}

void glasses_file(int action) {
  if (action == 1) {
    const std::string path = saved_file_to_read(kGlassesFile);
    if (QueryFileKind(path) == 1) {
      glasses_mode = read_int_file(path, glasses_mode);
      // A damaged file must not index past the label table: play flat instead.
      if (glasses_mode < 0 || glasses_mode > 4) glasses_mode = 0;
    }
  } else if (action == 2) {
    write_int_file(saved_file_to_write(kGlassesFile), glasses_mode);
  }
  apply_glasses(stereo, glasses_mode);
}
