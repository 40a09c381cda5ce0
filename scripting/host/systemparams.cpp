// The settings scripts may change.
#include "scripting/host/systemparams.h"

#include "foundation/platformtext.h"
#include "foundation/registryhelpers.h"
#include "foundation/stringutils.h"
#include "shell/commdata.h"
#include "shell/mainwindowhooks.h"

#include <cmath>

namespace {

// Compared with the raw number of pieces after the split, empty ones included: 99 settings with a
// closing ";" already make 100 items.
constexpr int MaxItems = 100;

bool ParseBool(const QString &value, bool &b) {
  const QString v = StripLTBlanks(value).toLower();
  if (v != u"true" && v != u"false") return false;
  b = v == u"true";
  return true;
}

// Sets both numbers or neither. The limit of 1e9 is tested before rounding, so the results fit an
// int.
bool ParseWindowSize(const QString &value, int &width, int &height) {
  const QStringList parts = value.split(u',');
  double w = 0, h = 0;
  if (parts.size() != 2 || !TextToFloat(parts[0], w) || !TextToFloat(parts[1], h)) return false;
  if (std::fabs(w) > 1e9 || std::fabs(h) > 1e9) return false;
  width = int(std::lround(w));
  height = int(std::lround(h));
  return true;
}

// Takes "$FF" as 255 and "255" as the same colour. Values outside 32 unsigned bits are refused
// before the cast could cut them.
bool ParseColor(const QString &value, TColor &color) {
  const QString v = StripLTBlanks(value);
  int64_t n = 0;
  bool ok = false;
  if (v.startsWith(u'$'))
    n = v.mid(1).toLongLong(&ok, 16);
  else
    ok = TextToInt64(v, n);
  if (!ok || n < 0 || n > 0xFFFFFFFFLL) return false;
  color = TColor(n);
  return true;
}

void Store(bool permanent, const QString &name, const QString &value) {
  if (permanent) SetRegValue(HKEY_CURRENT_USER, MainRegKey, name, value);
}

// 0 applied, -1 unknown name, -2 bad value.
int Apply(bool permanent, const QString &name, const QString &value) {
  if (name == u"meanspecradius") return 0;
  if (name == u"closeonescape" || name == u"openwinautodropdown") {
    bool b = false;
    if (!ParseBool(value, b)) return -2;
    const bool escape = name == u"closeonescape";
    (escape ? CloseOnEscape : AutoDDWndList) = b;
    Store(permanent, escape ? QStringLiteral("CloseOnEscape") : QStringLiteral("AutoDDWndList"),
          b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    return 0;
  }
  if (name == u"defwinsize") {
    int w = 0, h = 0;
    if (!ParseWindowSize(value, w, h)) return -2;
    DefWinWidth = w;
    DefWinHeight = h;
    Store(permanent, QStringLiteral("DefWinWidth"), QString::number(w));
    Store(permanent, QStringLiteral("DefWinHeight"), QString::number(h));
    return 0;
  }
  if (name == u"desktopcolor") {
    TColor color = 0;
    if (!ParseColor(value, color)) return -2;
    // Without a handler the colour is not shown, yet it is still stored if asked for and the item
    // counts as applied.
    if (OnMainDesktopColor) OnMainDesktopColor(color);
    Store(permanent, QStringLiteral("DesktopColor"), QString::number(color));
    return 0;
  }
  return -1;
}

}  // namespace

// Goes on after a failure, so good items on either side of a bad one take effect.
// "closeonescape=true;foo=1;defwinsize=8" sets the first and returns -2, since the code of the
// last item replaces the -1 of foo. A failure also replaces -3.
int SetSystemParams(bool MakePermanent, const QString &Parameters) {
  const QStringList items = Parameters.split(u';');
  int result = items.size() >= MaxItems ? -3 : 0;
  for (const QString &item : items) {
    // An empty Parameters gives one empty item, which is not skipped and ends as -4.
    if (item.trimmed().isEmpty() && items.size() > 1) continue;  // "a=1;" ends in an empty item
    const int eq = item.indexOf(u'=');
    if (eq < 0) {
      result = -4;
      continue;
    }
    // Apply compares lower-case names, so the name is prepared here. The value is all that follows
    // the first "=" and is passed on untouched.
    const int code = Apply(MakePermanent, StripLTBlanks(item.left(eq)).toLower(), item.mid(eq + 1));
    if (code != 0) result = code;
  }
  return result;
}
