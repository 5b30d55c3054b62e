#include "game/shell/saved_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "game/shell/file_locations.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/stereo/korveldraw.h"
#include "platform/file_merge.h"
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
  leave_saved_file_alone(game_path, QueryFileKind(game_path) == 2 ? "it is a directory"
                                    : errno != 0                  ? std::strerror(errno)
                                                                  : "read error");
}

// For a path that exists: its value, or `fallback` when it cannot be read,
// in which case the file is left alone from now on.
int32_t load_existing(const std::string& game_path, int32_t fallback) {
  errno = 0;
  if (const auto value = read_int_file(game_path)) return *value;
  leave_unreadable(game_path);
  return fallback;
}

// What this copy loaded or last saved. Another copy of the game may save in
// between: the best score written is the higher of the file's and ours, and
// the glasses mode is written only when the player changed it here.
int32_t best_on_record = 0;
int32_t glasses_on_record = 0;

std::string int_bytes(int32_t value) {
  auto bytes = TBankStream::Create();
  bytes->WriteInt(value);
  return {bytes->Bytes().begin(), bytes->Bytes().end()};
}

// A short file reads as its bytes, as it does at start-up.
int32_t int_from_bytes(const std::string& bytes) {
  return TBankStream::Create({bytes.begin(), bytes.end()})->ReadInt();
}

// More than a settings integer file holds; only its first 4 bytes count.
constexpr size_t kIntFileReadLimit = 4096;

// Merges into the file under the saves' lock; false when it was not saved.
bool save_merged(const std::string& game_path, size_t max_bytes, const FileMerge& merge,
                 const char* lost_at_exit, bool at_exit) {
  const std::string path = ResolvePath(game_path);
  if (saved_file_unreadable(game_path)) return false;
  std::string error;
  if (MergeIntoFile(path, saved_file_to_write(kSavesLockFile), max_bytes, merge, error))
    return true;
  const std::string said = "cannot save " + path + " (" + error + "); ";
  if (at_exit) {
    std::fprintf(stderr, "Quasarok 3D: %s%s\n", said.c_str(), lost_at_exit);
  } else {
    say_once(path, said + "playing on without it");
  }
  return false;
}

}  // namespace

void hiscore_file(int save, bool at_exit) {
  if (save != 0) {
    const int32_t ours = game_world.player.best_sc;
    int32_t written = ours;
    const FileMerge higher = [&](const std::optional<std::string>& on_disk, std::string& bytes) {
      const int32_t theirs = on_disk ? std::max(int_from_bytes(*on_disk), 0) : 0;
      written = std::max(theirs, ours);
      // A file of the right size with the best already in it stays as it is.
      if (on_disk && on_disk->size() == 4 && theirs >= ours) return false;
      bytes = int_bytes(written);
      return true;
    };
    if (save_merged(saved_file_to_write(kHiscoreFile), kIntFileReadLimit, higher,
                    "the best score was not saved", at_exit))
      best_on_record = written;
    return;
  }
  const std::string path = saved_file_to_read(kHiscoreFile);
  game_world.player.best_sc = QueryFileKind(path) == 0 ? 0 : load_existing(path, 0);
  // Scores never go below 0: a negative best comes from a damaged file.
  if (game_world.player.best_sc < 0) game_world.player.best_sc = 0;
  best_on_record = game_world.player.best_sc;
}

void save_new_best() {
  if (game_world.player.best_sc > best_on_record) hiscore_file(1);
}

void glasses_file(int action, bool at_exit) {
  if (action == 1) {
    const std::string path = saved_file_to_read(kGlassesFile);
    if (QueryFileKind(path) == 1) {
      glasses_mode = load_existing(path, glasses_mode);
      // A damaged file must not index past the label table: play flat instead.
      if (glasses_mode < 0 || glasses_mode > 4) glasses_mode = 0;
    }
    glasses_on_record = glasses_mode;
  } else if (action == 2) {
    const int32_t ours = glasses_mode;
    const bool changed = ours != glasses_on_record;
    // Unchanged here, the file keeps what it has: maybe another copy's choice.
    const FileMerge chosen = [&](const std::optional<std::string>& on_disk, std::string& bytes) {
      if (on_disk && !changed) return false;
      bytes = int_bytes(ours);
      return true;
    };
    if (save_merged(saved_file_to_write(kGlassesFile), kIntFileReadLimit, chosen,
                    "the glasses choice was not saved", at_exit))
      glasses_on_record = ours;
  }
  apply_glasses(stereo, glasses_mode);
}

std::optional<std::string> read_saved_file(const std::string& game_path) {
  const int kind = QueryFileKind(game_path);
  if (kind == 0) return std::nullopt;
  errno = 0;
  if (kind == 1) {
    try {
      std::ifstream in(ResolvePath(game_path), std::ios::binary);
      std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (in.is_open() && !in.bad()) return bytes;
    } catch (const std::ios_base::failure&) {
    }
  }
  leave_unreadable(game_path);
  return std::nullopt;
}

bool merge_saved_file(const std::string& game_path, size_t max_bytes, const FileMerge& merge) {
  return save_merged(game_path, max_bytes, merge, "", false);
}

bool write_saved_file(const std::string& game_path, std::string_view bytes) {
  return merge_saved_file(game_path, 0, [&](const std::optional<std::string>&, std::string& out) {
    out = bytes;
    return true;
  });
}

bool saved_file_unreadable(const std::string& game_path) {
  return unreadable_files().count(FollowLinks(ResolvePath(game_path))) != 0;
}

void leave_saved_file_alone(const std::string& game_path, const std::string& why) {
  const std::string path = ResolvePath(game_path);
  unreadable_files().insert(FollowLinks(path));
  say_once(path,
           "cannot read " + path + " (" + why + "); playing without it and leaving it as it is");
}
