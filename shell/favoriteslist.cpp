// Reordering favourites and reading a favourite of the menu.
#include "shell/favoriteslist.h"

#include "shell/commdata.h"

void MoveRowToMark(QStringList &Rows, int From, int Mark) {
  const int n = int(Rows.size());
  if (From < 1 || From > n || Mark < 1 || Mark > n + 1) return;
  Rows.insert(Mark - 1, Rows[From - 1]);
  Rows.removeAt(Mark <= From ? From : From - 1);
}

QString FavoriteAt(int Tag) {
  return Tag >= 0 && Tag < Favorites.size() ? Favorites[Tag] : QString();
}
