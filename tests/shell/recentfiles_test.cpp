// Recent files, favourites and default class colours in the registry.
#include "shell/recentfiles.h"

#include "foundation/registryhelpers.h"
#include "shell/commdata.h"
#include "shellfixture.h"

namespace {

const QString LastFiles = MainRegKey + "\\lastfiles";
const QString FavKey = MainRegKey + "\\favorites";
const QString Colors = MainRegKey + "\\defclcolors";

// Reg and Put go to the registry directly, so the tests can check what was stored apart from the
// lists in memory, and can plant values the program would not write itself.
class Lists : public ShellWorld {
 protected:
  static QString Reg(const QString &key, const QString &name) {
    return GetRegValue(HKEY_CURRENT_USER, key, name);
  }
  static void Put(const QString &key, const QString &name, const QString &value) {
    SetRegValue(HKEY_CURRENT_USER, key, name, value);
  }
};

TEST_F(Lists, AddingMovesToTheTopAndKeepsTheLength) {
  RecentFiles = {"/d/a.idt", "/d/b.idt", "/d/c.idt"};
  StoreRecentFiles();
  // The name is already third in the list, so it moves to the front and the count stays at 3.
  AddToRecentFiles("/d/c.idt");
  EXPECT_EQ(RecentFiles, QStringList({"/d/c.idt", "/d/a.idt", "/d/b.idt"}));
  EXPECT_EQ(Reg(LastFiles, "nfiles"), "3");
  EXPECT_EQ(Reg(LastFiles, "f001"), "/d/c.idt");
  // Names that differ by case are different files here.
  AddToRecentFiles("/d/A.idt");
  EXPECT_EQ(RecentFiles.size(), 4);
}

TEST_F(Lists, FullListDropsTheOldestFromTheRegistry) {
  RecentFiles.clear();
  // 24 names fill the stored list. Adding one more leaves 25 in memory, but the registry takes 24:
  // /new becomes f001, /f23 moves to f024, and /f24 is gone after the next load.
  for (int i = 1; i <= 24; ++i) RecentFiles.append(QString("/f%1").arg(i));
  StoreRecentFiles();
  AddToRecentFiles("/new");
  EXPECT_EQ(RecentFiles.size(), 25);
  EXPECT_EQ(Reg(LastFiles, "nfiles"), "24");
  EXPECT_EQ(Reg(LastFiles, "f024"), "/f23");
  LoadRecentFiles();
  EXPECT_EQ(RecentFiles.size(), 24);
  EXPECT_FALSE(RecentFiles.contains("/f24"));
}

TEST_F(Lists, RemovingAnAbsentNameRewritesUnchanged) {
  RecentFiles = {"/x", "/y"};
  StoreRecentFiles();
  RemoveFromRecentFiles("/z");
  EXPECT_EQ(RecentFiles, QStringList({"/x", "/y"}));
  // The remaining name moves up to f001, as the stored values are numbered without gaps.
  RemoveFromRecentFiles("/x");
  EXPECT_EQ(Reg(LastFiles, "nfiles"), "1");
  EXPECT_EQ(Reg(LastFiles, "f001"), "/y");
}

TEST_F(Lists, CountDecidesNotLeftoverValues) {
  Put(LastFiles, "f001", "/left");
  Put(LastFiles, "nfiles", "0");
  LoadRecentFiles();
  EXPECT_TRUE(RecentFiles.isEmpty());
  // A count of 2 with only f001 present gives an empty second entry and does not shorten the list.
  Put(LastFiles, "nfiles", "2");
  LoadRecentFiles();
  EXPECT_EQ(RecentFiles, QStringList({"/left", ""}));
  // A damaged count must not decide the size of the list, so loading stops at MaxRecentFiles.
  Put(LastFiles, "nfiles", "2000000000");
  LoadRecentFiles();
  EXPECT_EQ(RecentFiles.size(), MaxRecentFiles);
}

TEST_F(Lists, FavoritesKeepTheirOwnListAndLimit) {
  Favorites.clear();
  // One name more than the limit is appended, and only 200 are stored.
  for (int i = 1; i <= 201; ++i) Favorites.append(QString("/g%1").arg(i));
  StoreFavorites();
  EXPECT_EQ(Reg(FavKey, "nfiles"), "200");
  AddToFavorites("/g7");
  EXPECT_EQ(Favorites.first(), "/g7");
  EXPECT_EQ(Favorites.size(), 200);
  // The empty answer shows that storing favourites leaves the key of the recent files untouched.
  EXPECT_EQ(Reg(LastFiles, "nfiles"), "");
}

TEST_F(Lists, DefaultClassColoursRoundTripAndFallBack) {
  ResetClassColors();
  // The built-in colours are copied before the loop overwrites them, for comparison with the
  // fallback below.
  const TClColors builtIn = ClassColors;
  // The factor puts c into each of the three low bytes, so c = 2 is stored as 00020202. As c stays
  // below 128, no byte carries into the next.
  for (int c = 0; c < 128; ++c) ClassColors[c] = 0x00010101u * c;
  const TClColors stored = ClassColors;
  StoreDefaultClassColors();
  EXPECT_EQ(Reg(Colors, "c002"), "00020202");
  LoadDefaultClassColors();
  EXPECT_EQ(ClassColors, stored);
  // A missing value falls back to the built-in colour, but an unreadable one such as zz gives 0. A
  // leading $, leading blanks and mixed case are accepted, and c008, left alone, keeps its stored
  // colour.
  DeleteRegValue(HKEY_CURRENT_USER, Colors, "c005");
  Put(Colors, "c006", "$ff");
  Put(Colors, "c009", "  Ab");
  Put(Colors, "c007", "zz");
  LoadDefaultClassColors();
  EXPECT_EQ(ClassColors[5], builtIn[5]);
  EXPECT_EQ(ClassColors[6], 0xFFu);
  EXPECT_EQ(ClassColors[7], 0u);
  EXPECT_EQ(ClassColors[8], stored[8]);
  EXPECT_EQ(ClassColors[9], 0xABu);
}

}  // namespace
