#include "game/shell/saved_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "game/playfield/player.h"
#include "game/shell/file_locations.h"
#include "game/shell/globals.h"
#include "game/stereo/korveldraw.h"
#include "platform/file_replace.h"
#include "platform/memory_stream.h"
#include "platform/paths.h"
#include "platform/stream.h"

namespace {

// Files that exist but could not be read this run. Their contents are
// unknown, maybe a score worth keeping, so they are never written over.
std::set<std::string>& unreadable_files() {
  static std::set<std::string> paths;
  return paths;
}

void say_once(const std::string& path, const std::string& text) {
  static std::set<std::string> said;
  if (said.insert(path).second) std::fprintf(stderr, "Quasarok 3D: %s\n", text.c_str());
}

// Nothing when the file cannot be read; a short file reads as its bytes.
std::optional<int32_t> read_int_file(const std::string& path) {
  try {
    auto stream = ReadStream(path);
    if (!stream) return std::nullopt;
    const int32_t value = stream->ReadInt();
    stream->Close();
    return value;
  } catch (const TStreamException&) {
    return std::nullopt;
  }
}

// Said once; the file is never written over from now on.
void leave_unreadable(const std::string& game_path) {
  const std::string why = QueryFileKind(game_path) == 2 ? "it is a directory"
                          : errno != 0                  ? std::strerror(errno)
                                                        : "read error";
  const std::string path = ResolvePath(game_path);
  unreadable_files().insert(FollowLinks(path));
  say_once(path,
           "cannot read " + path + " (" + why + "); playing without it and leaving it as it is");
}

// For a path that exists: its value, or `fallback` when it cannot be read,
// in which case the file is left alone from now on.
int32_t load_existing(const std::string& game_path, int32_t fallback) {
  errno = 0;
  if (const auto value = read_int_file(game_path)) return *value;
  leave_unreadable(game_path);
  return fallback;
}

// Replaces the file whole, through a symbolic link to its target.
void write_int_file(const std::string& game_path, int32_t value) {
  auto bytes = TBankStream::Create();
  bytes->WriteInt(value);
  const std::vector<uint8_t>& data = bytes->Bytes();
  write_saved_file(game_path, {reinterpret_cast<const char*>(data.data()), data.size()});
}

}  // namespace

void hiscore_file(int save) {
  if (save != 0) {
    write_int_file(saved_file_to_write(kHiscoreFile), player.best_sc);
    return;
  }
  const std::string path = saved_file_to_read(kHiscoreFile);
  player.best_sc = QueryFileKind(path) == 0 ? 0 : load_existing(path, 0);
  // Scores never go below 0: a negative best comes from a damaged file.
  if (player.best_sc < 0) player.best_sc = 0;
}

void glasses_file(int action) {
  if (action == 1) {
    const std::string path = saved_file_to_read(kGlassesFile);
    if (QueryFileKind(path) == 1) {
      glasses_mode = load_existing(path, glasses_mode);
      // A damaged file must not index past the label table: play flat instead.
      if (glasses_mode < 0 || glasses_mode > 4) glasses_mode = 0;
    }
  } else if (action == 2) {
    write_int_file(saved_file_to_write(kGlassesFile), glasses_mode);
  }
  apply_glasses(stereo, glasses_mode);
}

std::optional<std::string> read_saved_file(const std::string& game_path) {
  if (QueryFileKind(game_path) == 0) return std::nullopt;
  errno = 0;
  std::ifstream in(ResolvePath(game_path), std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad() || !in.is_open() || QueryFileKind(game_path) != 1) {
    leave_unreadable(game_path);
    return std::nullopt;
  }
  return bytes;
}

void write_saved_file(const std::string& game_path, std::string_view bytes) {
  const std::string path = ResolvePath(game_path);
  if (unreadable_files().count(FollowLinks(path))) return;
  std::string error;
  if (!ReplaceFile(path, bytes, error)) {
    say_once(path, "cannot save " + path + " (" + error + "); playing on without it");
  }
}
