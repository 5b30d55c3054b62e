// The hall of fame's table: order, the ten kept, merging with another copy's
// table, and its file read back or refused.

#include "game/shell/hall_of_fame.h"

#include <gtest/gtest.h>

namespace {

HallOfFameEntry Game(int32_t score, const std::string& name, const std::string& recording = "") {
  HallOfFameEntry e;
  e.score = score;
  e.level = 1 + score / 1000;
  e.date = "2026-12-13";
  e.name = name;
  e.recording = recording;
  return e;
}

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

std::vector<int32_t> Scores(const HallOfFame& table) {
  std::vector<int32_t> scores;
  for (const auto& e : table) scores.push_back(e.score);
  return scores;
}

}  // namespace

TEST(HallOfFame, KeepsTheTenBestInOrderAndHandsBackTheRest) {
  HallOfFame table;
  for (int32_t score : {500, 3000, 100, 800, 3000, 2500, 50, 900, 1200, 700}) {
    EXPECT_TRUE(makes_hall_of_fame(table, score));
    std::string name = std::to_string(score);
    if (table.size() == 4) name += "b";  // the second 3000
    EXPECT_TRUE(merge_into_hall_of_fame(table, {Game(score, name)}).empty());
  }
  EXPECT_EQ(Scores(table),
            (std::vector<int32_t>{3000, 3000, 2500, 1200, 900, 800, 700, 500, 100, 50}));
  // Of equal scores the earlier game stays ahead.
  EXPECT_EQ(table[0].name, "3000");
  EXPECT_EQ(table[1].name, "3000b");

  EXPECT_FALSE(makes_hall_of_fame(table, 50)) << "a tie with the last does not push it out";
  EXPECT_FALSE(makes_hall_of_fame(table, 0));
  EXPECT_TRUE(makes_hall_of_fame(table, 51));

  // Another copy's table: one game in common, two new ones.
  const HallOfFame other = {table[3], Game(5000, "other", "game-x-1.qkr"), Game(60, "late")};
  const HallOfFame dropped = merge_into_hall_of_fame(table, other);
  EXPECT_EQ(Scores(table),
            (std::vector<int32_t>{5000, 3000, 3000, 2500, 1200, 900, 800, 700, 500, 100}));
  EXPECT_EQ(Scores(dropped), (std::vector<int32_t>{60, 50}));
  EXPECT_EQ(table[0].recording, "game-x-1.qkr");
}

TEST(HallOfFame, TextRoundTripsAndDamageIsRefused) {
  HallOfFame table;
  merge_into_hall_of_fame(
      table, {Game(4200, "Ada Lovelace", "game-20261213-101500-42-1.qkr"), Game(150, "bob")});
  table[0].start_frame = 1234;
  const std::string text = hall_of_fame_text(table);
  EXPECT_EQ(text,
            "quasarok-hall-of-fame 1\n"
            "game 4200 5 2026-12-13 1234 game-20261213-101500-42-1.qkr Ada Lovelace\n"
            "game 150 1 2026-12-13 0 - bob\n");
  EXPECT_EQ(parse_hall_of_fame(text), table);
  EXPECT_EQ(parse_hall_of_fame("quasarok-hall-of-fame 1\n"), HallOfFame{});

  const std::string head = "quasarok-hall-of-fame 1\n";
  EXPECT_FALSE(parse_hall_of_fame(""));
  EXPECT_FALSE(parse_hall_of_fame("quasarok-hall-of-fame 2\n"));
  EXPECT_FALSE(parse_hall_of_fame("game 10 1 2026-12-13 0 - x\n")) << "no header";
  const char* damaged[] = {
      "game 10 1 2026-12-13 0 -\n",  // cut short
      "game -5 1 2026-12-13 0 - x\n",
      "game 10 0 2026-12-13 0 - x\n",
      "game 10 1 13.12.2026 0 - x\n",
      "game 10 1 2026-12-13 -1 - x\n",
      "game 99999999999 1 2026-12-13 0 - x\n",
      "game 10 1 2026-12-13 0 ../../.bashrc x\n",  // never a path of its own
      "game 10 1 2026-12-13 0 game-a/b.qkr x\n",
      "score 10\n",
  };
  for (const char* bad : damaged) EXPECT_FALSE(parse_hall_of_fame(head + bad)) << bad;
  // An edited file out of order is put in order, not refused.
  const auto reordered =
      parse_hall_of_fame(head + "game 10 1 2026-12-13 0 - a\ngame 20 1 2026-12-13 0 - b\n");
  ASSERT_TRUE(reordered);
  EXPECT_EQ(Scores(*reordered), (std::vector<int32_t>{20, 10}));
}

TEST(HallOfFame, NamesAreKeptPrintableAndShort) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"alice", "alice"},
      {"  two words  ", "two words"},
      {"tab\there\nnewline", "tabherenewline"},
      {"", "player"},
      {"\x01\x02", "player"},
      {"a-very-long-name-that-goes-on", "a-very-long-name-that-go"},
      // 23 ASCII bytes and a two-byte letter: 24 characters, all kept.
      {"xxxxxxxxxxxxxxxxxxxxxxx\xC3\xA9", "xxxxxxxxxxxxxxxxxxxxxxx\xC3\xA9"},
      {"Zo\xC3\xAB", "Zo\xC3\xAB"},
      {"J\xC3\xBCrgen", "J\xC3\xBCrgen"},
      {"\xC5\x81ukasz", "\xC5\x81ukasz"},
      {"\xE5\xB0\x8F\xE6\x98\x8E", "\xE5\xB0\x8F\xE6\x98\x8E"},
      // Counted in characters, whatever their bytes.
      {Repeat("\xE6\x98\x8E", 30), Repeat("\xE6\x98\x8E", 24)},
      // An accent stays with its letter: "e" + U+0301 is one character.
      {std::string(23, 'x') + "e\xCC\x81" + "yz", std::string(23, 'x') + "e\xCC\x81"},
      {std::string(24, 'x') + "\xCC\x81", std::string(24, 'x') + "\xCC\x81"},
      // Bytes that are no UTF-8 (an old file, a Latin-1 terminal): one U+FFFD
      // each broken sequence, never half a character.
      {"J\xFCrgen", "J\xEF\xBF\xBDrgen"},
      {"cut\xE5\xB0", "cut\xEF\xBF\xBD"},
      {"\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      // C1 controls, line separators and direction overrides are dropped.
      {"a\xC2\x85"
       "b\xE2\x80\xA8"
       "c\xE2\x80\xAE"
       "d",
       "abcd"},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_player_name(c.in), c.out) << c.in;
}

TEST(HallOfFame, NamesOfAnyBytesAreReadAndWrittenBack) {
  const std::string head = "quasarok-hall-of-fame 1\n";
  HallOfFame table;
  merge_into_hall_of_fame(table, {Game(300, "Zo\xC3\xAB"), Game(200, "\xE5\xB0\x8F\xE6\x98\x8E"),
                                  Game(100, "\xC5\x81ukasz")});
  const std::string text = hall_of_fame_text(table);
  EXPECT_EQ(text, head + "game 300 1 2026-12-13 0 - Zo\xC3\xAB\n" +
                      "game 200 1 2026-12-13 0 - \xE5\xB0\x8F\xE6\x98\x8E\n" +
                      "game 100 1 2026-12-13 0 - \xC5\x81ukasz\n");
  EXPECT_EQ(parse_hall_of_fame(text), table);

  // A file with names that are no UTF-8 is read, not refused, and what it
  // reads as is written and read back the same.
  const auto old = parse_hall_of_fame(head + "game 50 1 2026-12-13 0 - J\xFCrgen\r\n" +
                                      "game 40 1 2026-12-13 0 - \xE5\xB0\n");
  ASSERT_TRUE(old);
  ASSERT_EQ(old->size(), 2u);
  EXPECT_EQ((*old)[0].name, "J\xEF\xBF\xBDrgen");
  EXPECT_EQ((*old)[1].name, "\xEF\xBF\xBD");
  EXPECT_EQ(parse_hall_of_fame(hall_of_fame_text(*old)), old);

  // --scores prints them as written, in UTF-8 for the terminal.
  EXPECT_EQ(hall_of_fame_listing(table),
            "Quasarok 3D hall of fame\n\n  #    score  level  date        name\n"
            "  1      300      1  2026-12-13  Zo\xC3\xAB\n"
            "  2      200      1  2026-12-13  \xE5\xB0\x8F\xE6\x98\x8E\n"
            "  3      100      1  2026-12-13  \xC5\x81ukasz\n");
  EXPECT_NE(hall_of_fame_listing(*old).find("  J\xEF\xBF\xBDrgen\n"), std::string::npos);
}
