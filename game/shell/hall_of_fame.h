#pragma once
// The hall of fame: the ten best games played here, each with its score, the
// level reached, the date, the player's name and the recording of the game,
// kept while the game stays in the ten. Text, one record a line:
//
//   quasarok-hall-of-fame 1                      format and version
//   game SCORE LEVEL DATE START RECORDING NAME   best first; DATE is
//                                                YYYY-MM-DD, START the frame
//                                                at which the game starts in
//                                                its RECORDING (a file in the
//                                                recordings directory, "-"
//                                                when none), NAME the rest of
//                                                the line

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kHallOfFameFile = "halloffame.dat";
inline constexpr const char* kGameRecordingsDir = "games";
inline constexpr size_t kHallOfFameSize = 10;
inline constexpr size_t kPlayerNameMax = 24;  // characters

struct HallOfFameEntry {
  int32_t score = 0;
  int32_t level = 1;
  std::string date;  // YYYY-MM-DD
  std::string name;
  std::string recording;  // file name in the recordings directory; empty: none
  long start_frame = 0;

  bool operator==(const HallOfFameEntry&) const = default;
};

using HallOfFame = std::vector<HallOfFameEntry>;

std::string hall_of_fame_text(const HallOfFame& table);
// Nothing when the text is not a hall of fame of this version or any line of
// it is damaged.
std::optional<HallOfFame> parse_hall_of_fame(const std::string& text);

// A name as the table keeps it, in UTF-8 whatever bytes it came in: bytes
// that are no UTF-8 become U+FFFD, controls are dropped, spaces at the ends
// trimmed, and it is cut to kPlayerNameMax characters (a letter and its
// accents one character); "player" when nothing is left.
std::string clean_player_name(const std::string& name);
// Recording names are ours alone: "game-" then letters, digits and dashes,
// then ".qkr". Anything else in a file is damage and is never opened or
// removed.
bool is_recording_name(const std::string& name);

// Puts `entries` into `table` in order of score, best first; of equal scores
// the one already there stays ahead. Entries already in the table are not
// added twice. The table keeps kHallOfFameSize; the entries that did not
// stay, from either side, are returned.
HallOfFame merge_into_hall_of_fame(HallOfFame& table, const HallOfFame& entries);

// Whether a game of `score` would enter `table` now.
bool makes_hall_of_fame(const HallOfFame& table, int32_t score);

// The table as `quasarok --scores` prints it.
std::string hall_of_fame_listing(const HallOfFame& table);
