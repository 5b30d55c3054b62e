/*
 * Reads and writes the hall-of-fame table as text, cleans player names and checks recording names.
 * Parsing goes line by line through parse_entry, which refuses any damaged line and with it the
 * whole file. The entries then pass through merge_into_hall_of_fame, so an edited file comes out
 * in order and cut to the table's size. Writing cleans every name again, so no name can split a
 * line.
 */
#include "game/shell/hall_of_fame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "platform/utf8.h"

namespace {

constexpr const char* kHeader = "quasarok-hall-of-fame 1";

// Line breaks, controls and the marks that turn the direction of the text
// around: a name must not rearrange the table or the terminal it is shown in.
bool is_invisible_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool is_date(const std::string& date) {
  // Only the shape is checked: four digits, dash, two digits, dash, two digits; the month and day
  // are not range-checked.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!std::isdigit(static_cast<unsigned char>(date[i]))) return false;
  }
  return true;
}

std::optional<HallOfFameEntry> parse_entry(const std::string& line) {
  std::istringstream in(line);
  std::string tag, recording;
  HallOfFameEntry entry;
  // The fields are read with >> in order, split by spaces; one failure rejects the line, and
  // parse_hall_of_fame then refuses the whole file.
  if (!(in >> tag >> entry.score >> entry.level >> entry.date >> entry.start_frame >> recording) ||
      tag != "game" || entry.score < 0 || entry.level < 1 || entry.start_frame < 0 ||
      !is_date(entry.date)) {
    return std::nullopt;
  }
  // "-" leaves the field empty, which is what hall_of_fame_text writes back as "-".
  if (recording != "-") {
    if (!is_recording_name(recording)) return std::nullopt;
    entry.recording = recording;
  }
  std::string name;
  // getline takes the rest of the line, including the one space before the name; clean_player_name
  // trims it.
  std::getline(in, name);
  // Every saved game has a name: a line without one was cut short.
  if (name.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  entry.name = clean_player_name(name);
  return entry;
}

}  // namespace

std::string clean_player_name(const std::string& name) {
  std::u32string kept;
  // Decoded to code points first, so the filter and the length limit count characters, not bytes.
  for (std::string_view rest = name; !rest.empty();) {
    const char32_t c = NextUtf8Char(rest);
    if (!is_invisible_control(c)) kept += c;
  }
  const size_t first = kept.find_first_not_of(U' ');
  kept = first == std::u32string::npos
             ? U""
             : kept.substr(first, kept.find_last_not_of(U' ') + 1 - first);
  // A mark belongs to the letter before it: the two are kept or cut together.
  size_t characters = 0, end = 0;
  // end stops at the code point that would begin character kPlayerNameMax+1; a combining mark at
  // index 0 has no letter before it and counts as one. Example: 25 plain letters are cut to 24,
  // and an e followed by a combining accent counts once.
  for (; end < kept.size(); ++end) {
    if (end > 0 && IsCombiningMark(kept[end])) continue;
    if (characters == kPlayerNameMax) break;
    ++characters;
  }
  kept.resize(end);
  // Cutting can leave a space at the new end; on an empty string find_last_not_of gives npos,
  // whose +1 wraps to 0, and min keeps erase in range.
  kept.erase(std::min(kept.size(), kept.find_last_not_of(U' ') + 1));
  // A name made only of controls or spaces becomes "player", so every written line carries a name,
  // which parse_entry requires.
  if (kept.empty()) return "player";
  std::string text;
  for (const char32_t c : kept) AppendUtf8(text, c);
  return text;
}

bool is_recording_name(const std::string& name) {
  const std::string prefix = "game-", suffix = ".qkr";
  // The size check needs at least one character between prefix and suffix; "game-.qkr" fails it.
  if (name.size() <= prefix.size() + suffix.size() || name.size() > 64 ||
      name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c) && c != '-') return false;
  }
  return true;
}

std::string hall_of_fame_text(const HallOfFame& table) {
  // Every name passes through clean_player_name again, so an entry built elsewhere still cannot
  // put a line break into the file.
  std::string text = std::string(kHeader) + "\n";
  for (const HallOfFameEntry& e : table) {
    text += "game " + std::to_string(e.score) + " " + std::to_string(e.level) + " " + e.date + " " +
            std::to_string(e.start_frame) + " " + (e.recording.empty() ? "-" : e.recording) + " " +
            clean_player_name(e.name) + "\n";
  }
  return text;
}

std::optional<HallOfFame> parse_hall_of_fame(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  // Lines may end in CR LF: the file written as text on Windows, or edited there.
  const auto next_line = [&in, &line] {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  if (!next_line() || line != kHeader) return std::nullopt;
  HallOfFame table;
  while (next_line()) {
    // Blank lines are skipped, so a trailing newline or a gap between entries is accepted.
    if (line.empty()) continue;
    auto entry = parse_entry(line);
    if (!entry) return std::nullopt;
    table.push_back(std::move(*entry));
  }
  // Ours are written in order and never longer; anything else was edited, and
  // is put in order rather than refused.
  HallOfFame ordered;
  // Merging into an empty table sorts by score, keeps ties in file order, drops exact duplicates
  // and cuts to kHallOfFameSize; what falls off is thrown away.
  merge_into_hall_of_fame(ordered, table);
  return ordered;
}

HallOfFame merge_into_hall_of_fame(HallOfFame& table, const HallOfFame& entries) {
  for (const HallOfFameEntry& entry : entries) {
    // Only an entry equal in every field is skipped; two games that differ in any field both stay.
    if (std::find(table.begin(), table.end(), entry) != table.end()) continue;
    // Inserted before the first strictly lower score, so the new entry goes after equal ones.
    // Example: with 500, 300, 300, a new 300 goes in at index 3.
    const auto place = std::find_if(table.begin(), table.end(), [&](const HallOfFameEntry& e) {
      return e.score < entry.score;
    });
    table.insert(place, entry);
  }
  HallOfFame dropped;
  if (table.size() > kHallOfFameSize) {
    dropped.assign(table.begin() + kHallOfFameSize, table.end());
    table.resize(kHallOfFameSize);
  }
  return dropped;
}

bool makes_hall_of_fame(const HallOfFame& table, int32_t score) {
  if (score <= 0) return false;
  // A table not yet full takes any positive score. A full one must be beaten by its last entry's
  // score, not tied, because merge would place a tie last and drop it.
  return table.size() < kHallOfFameSize || table.back().score < score;
}

std::string hall_of_fame_listing(const HallOfFame& table) {
  if (table.empty()) return "Quasarok 3D hall of fame: no games yet\n";
  std::string text = "Quasarok 3D hall of fame\n\n  #    score  level  date        name\n";
  char line[160];
  for (size_t i = 0; i < table.size(); ++i) {
    const HallOfFameEntry& e = table[i];
    // snprintf cuts a line that would pass 160 bytes; 24 characters of up to 4 bytes each, plus
    // the numbers and date, fit.
    std::snprintf(line, sizeof line, "%3zu %8d %6d  %s  %s\n", i + 1, e.score, e.level,
                  e.date.c_str(), e.name.c_str());
    text += line;
  }
  return text;
}
