// Registry layout of the recent files, favourites and default class colours.
#include "shell/recentfiles.h"

#include "foundation/numtotext.h"
#include "foundation/registryhelpers.h"
#include "foundation/scanning.h"
#include "shell/commdata.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString LastFilesKey = MainRegKey + QStringLiteral("\\lastfiles");
const QString FavoritesKey = MainRegKey + QStringLiteral("\\favorites");
const QString ClassColorsKey = MainRegKey + QStringLiteral("\\defclcolors");

// Pads to three digits, so 7 with prefix f gives "f007".
QString Numbered(QChar prefix, int n) {
  return prefix + QString::number(n).rightJustified(3, u'0');
}

// A count beyond what the writer stores is cut to it.
void LoadList(const QString &key, QStringList &list, int max) {
  list.clear();
  // The stored count is not relied on: a negative one reads as 0, one above max as max.
  const int n =
      std::clamp(GetRegValueAsInt(HKEY_CURRENT_USER, key, QStringLiteral("nfiles")), 0, max);
  for (int i = 1; i <= n; ++i) list.append(GetRegValue(HKEY_CURRENT_USER, key, Numbered(u'f', i)));
}

void StoreList(const QString &key, const QStringList &list, int max) {
  // Only what is written is cut to max; the list itself stays as it is.
  const int n = std::min<int>(int(list.size()), max);
  SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("nfiles"), QString::number(n));
  // Entry f001 holds index 0. After a longer list, higher numbered values stay in the registry,
  // but LoadList stops at nfiles and does not read them.
  for (int i = 1; i <= n; ++i) SetRegValue(HKEY_CURRENT_USER, key, Numbered(u'f', i), list[i - 1]);
}

// File names on this system differ by letter case, so a look-up compares them exactly.
void AddToList(const QString &key, QStringList &list, int max, const QString &name) {
  // Starts from the stored list, so entries written there meanwhile are kept, while changes made
  // only in memory are dropped.
  LoadList(key, list, max);
  // Removing the name before it is put in front moves a known file to the top instead of listing
  // it twice.
  list.removeAll(name);
  list.prepend(name);
  StoreList(key, list, max);
}

}  // namespace

void LoadRecentFiles() {
  LoadList(LastFilesKey, RecentFiles, MaxRecentFiles);
}
void StoreRecentFiles() {
  StoreList(LastFilesKey, RecentFiles, MaxRecentFiles);
}
void AddToRecentFiles(const QString &FileName) {
  AddToList(LastFilesKey, RecentFiles, MaxRecentFiles, FileName);
}

void RemoveFromRecentFiles(const QString &FileName) {
  // Reloads first for the same reason as AddToList.
  LoadRecentFiles();
  RecentFiles.removeOne(FileName);
  StoreRecentFiles();
}

void LoadFavorites() {
  LoadList(FavoritesKey, Favorites, MaxFavorites);
}
void StoreFavorites() {
  StoreList(FavoritesKey, Favorites, MaxFavorites);
}
void AddToFavorites(const QString &FileName) {
  AddToList(FavoritesKey, Favorites, MaxFavorites, FileName);
}

void StoreDefaultClassColors() {
  // Range and value names must agree with LoadDefaultClassColors, which reads the same c000 to
  // c127.
  for (int c = 0; c < 128; ++c)
    SetRegValue(HKEY_CURRENT_USER, ClassColorsKey, Numbered(u'c', c), Hex(int(ClassColors[c]), 8));
}

void LoadDefaultClassColors() {
  // The reset comes first because classes without a stored value are skipped below and must then
  // show their built-in colour.
  ResetClassColors();
  for (int c = 0; c < 128; ++c) {
    const QString value = GetRegValue(HKEY_CURRENT_USER, ClassColorsKey, Numbered(u'c', c));
    if (value.isEmpty()) continue;
    int pos = 1;
    ClassColors[c] = static_cast<TColor>(ScanHexAt(value, pos));
  }
}
