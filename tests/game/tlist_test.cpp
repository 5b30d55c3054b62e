/*
 * Pins down how a TList walk behaves when the loop body changes the list. The current element may
 * remove itself, elements appended during the walk are still visited, elements removed ahead of
 * the walk are skipped, and even a Clear in mid-walk is survived. Add returns the shared pointer
 * so a test can remove that element later, and Ids gives the ids in walk order.
 */
#include "game/playfield/tlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Item {
  int id;
};

std::shared_ptr<Item> Add(TList<Item>& list, int id) {
  auto item = std::make_shared<Item>(Item{id});
  list.AddLast(item);
  return item;
}

std::vector<int> Ids(const TList<Item>& list) {
  std::vector<int> ids;
  for (const auto& item : list) ids.push_back(item->id);
  return ids;
}

}  // namespace

TEST(TList, CurrentElementMayRemoveItself) {
  TList<Item> list;
  for (int i = 1; i <= 4; ++i) Add(list, i);
  std::vector<int> seen;
  for (const auto& item : list) {
    seen.push_back(item->id);
    // Even ids remove themselves on their own turn, yet every element is still visited exactly
    // once.
    if (item->id % 2 == 0) list.Remove(item);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(list.Count(), 2);
}

TEST(TList, AppendsDuringAPassAreReachedEvenFromTheLastElement) {
  TList<Item> list;
  Add(list, 1);
  std::vector<int> seen;
  for (const auto& item : list) {
    seen.push_back(item->id);
    // Like an asteroid splitting: children first, then the parent goes.
    if (item->id == 1) {
      Add(list, 10);
      Add(list, 11);
      // Element 1 is the last element when it appends 10 and 11 and then removes itself, and the
      // walk still reaches both.
      list.Remove(item);
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 11}));
}

TEST(TList, AppendAfterRemovingTheLastElementIsStillReached) {
  TList<Item> list;
  Add(list, 1);
  Add(list, 2);
  std::vector<int> seen;
  for (const auto& item : list) {
    seen.push_back(item->id);
    if (item->id == 2) {
      list.Remove(item);
      Add(list, 3);
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(TList, ElementsRemovedBeforeTheirTurnAreSkipped) {
  TList<Item> list;
  auto a = Add(list, 1);
  auto b = Add(list, 2);
  auto c = Add(list, 3);
  auto d = Add(list, 4);
  std::vector<int> seen;
  for (const auto& item : list) {
    seen.push_back(item->id);
    if (item->id == 1) {
      // 2 and 3 go while 1 is current, so the walk steps straight to 4.
      list.Remove(b);
      list.Remove(c);
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 4}));
}

TEST(TList, RemovingTwiceOrAStrangerIsHarmless) {
  TList<Item> list;
  auto a = Add(list, 1);
  auto b = Add(list, 2);
  Item stranger{9};
  // Remove returns true only when it took an element out. A second removal, or an address that was
  // never added, returns false and leaves the list as it was.
  EXPECT_TRUE(list.Remove(a));
  EXPECT_FALSE(list.Remove(a));
  EXPECT_FALSE(list.Remove(&stranger));
  EXPECT_EQ(Ids(list), (std::vector<int>{2}));
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.begin(), list.end());
}

TEST(TList, WalkSurvivesTheWholeListBeingCleared) {
  TList<Item> list;
  for (int i = 1; i <= 3; ++i) Add(list, i);
  std::vector<int> seen;
  for (const auto& item : list) {
    seen.push_back(item->id);
    if (item->id == 2) {
      list.Clear();
      Add(list, 7);
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 7}));
}
