// The text file of TFeatureMatrix: a featdef block of properties, a featvals block of the
// non-empty values and a featend line.
#include "foundation/featurematrix.h"

#include "foundation/formatting.h"
#include "foundation/intoverflow.h"
#include "foundation/safesave.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"
#include "foundation/textfile.h"

#include <QFileInfo>

namespace {

// Value blocks beyond this many cells are taken as damage, not as a matrix.
constexpr int64_t MaxFileCells = int64_t(1) << 24;

// The order ties PropKeys, the values array in SaveToOpenFile and the cases in ReadFeatDef
// together, so a new key must be added in step. A pkGUIElem line is passed over on reading and not
// written on saving.
enum TPropKey { pkNum, pkName, pkKind, pkComment, pkPresets, pkSorted, pkGUIElem };
const TStrArray PropKeys = {QStringLiteral("fplFeatNum"),  QStringLiteral("fplFeatName"),
                            QStringLiteral("fplFeatKind"), QStringLiteral("fplComment"),
                            QStringLiteral("fplPresets"),  QStringLiteral("fplSorted"),
                            QStringLiteral("fplGUIElem")};

// A signed decimal integer at pos (blanks before it skipped); false when no digit follows.
bool NextInt(const QString &s, int &pos, int &value) {
  const int start = pos;
  value = ScanIntAt(s, pos);
  // pos counts from 1, so the scan has passed s[start - 1] to s[pos - 2]. A digit among them tells
  // a real 0 from no number at all.
  for (int i = start; i < pos; ++i)
    if (IsDigitChar(s[i - 1])) return true;
  return false;
}

// An unknown kind name reads as fkUndefined and is not treated as a failure.
TFeatKind KindOfIdent(const QString &ident) {
  for (size_t k = 0; k < FeatKindIdents.size(); ++k)
    if (SameTextAscii(FeatKindIdents[k], ident)) return TFeatKind(k);
  return fkUndefined;
}

}  // namespace

bool TFeatureMatrix::SaveToOpenFile(QIODevice &OutFile) const {
  const auto line = [&](const QString &text) { return WriteLnToStream(OutFile, text); };
  // Every later write depends on ok, so the first one that fails stops the rest and makes the
  // result false.
  bool ok = line(QStringLiteral("#featdef %1 1").arg(FNFeats));
  for (int i = 1; i <= FNFeats && ok; ++i) {
    const TFeatMatProps &p = *FFeatProps[size_t(i - 1)];
    const QString values[] = {QString::number(p.FeatNum()),
                              p.FeatName(),
                              FeatKindIdents[p.FeatKind()],
                              p.Comment(),
                              p.PresetValues(),
                              BoolToText(p.Sorted(), 0)};
    // Each feature gets exactly six lines, empty properties included, because ReadFeatDef reads 6
    // * h lines by count; one more or less would shift it into the next block.
    for (int k = pkNum; k <= pkSorted && ok; ++k)
      ok = line(QString::number(i) + u' ' + PropKeys[size_t(k)] + u' ' + values[k]);
  }
  ok = ok && line(QStringLiteral("#featvals %1 %2").arg(FNFeats).arg(FNObjs));
  for (int o = 1; o <= FNObjs && ok; ++o)
    for (int f = 1; f <= FNFeats && ok; ++f)
      if (!Cell(f, o).isEmpty()) ok = line(QStringLiteral("%1 %2 ").arg(f).arg(o) + Cell(f, o));
  return ok && line(QStringLiteral("#featend"));
}

bool TFeatureMatrix::Save(const QString &FName) const {
  return SaveThroughTemporary(FName, [this](QIODevice &f) { return SaveToOpenFile(f); });
}

int TFeatureMatrix::LoadFromOpenFile(TTextFile &InFile) {
  Clear();
  FReadFailure.Clear();
  int result = fmrBadContent;
  // NextInt passes on the exception for a number that does not fit an int. Catching it here turns
  // it into an ordinary fmrBadContent, though without a line position.
  try {
    result = ReadBlocks(InFile);
  } catch (const EIntOverflow &) {
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("a number is out of range"));
    result = fmrBadContent;
  }
  // Runs after a failed read too, because the old contents are gone by then and part of the file
  // may already stand in the matrix.
  Changed();
  return result;
}

int TFeatureMatrix::Load(const QString &FName) {
  // A refusal leaves the matrix as it was, since clearing happens only in LoadFromOpenFile.
  const auto refuse = [this](int code, const QString &reason) {
    FReadFailure = TextReadFailure(0, 0, reason);
    return code;
  };
  if (!QFileInfo::exists(FName))
    return refuse(fmlNoFile, QStringLiteral("the file does not exist"));
  TTextFile f;
  if (!f.Open(FName)) return refuse(fmlBadContent, QStringLiteral("the file cannot be opened"));
  const int result = LoadFromOpenFile(f);
  // The shift makes room for fmlNoFile: -1 becomes -2 and -2 becomes -3, while success has to stay
  // 0.
  return result == fmrOK ? fmlOK : result - 1;
}

// A reading failure at the line that starts at byte at of the file.
bool TFeatureMatrix::FailAt(const TTextFile &InFile, qint64 at, const QString &reason) {
  FReadFailure = FileReadFailureAt(InFile.FileName(), at, reason, false);
  return false;
}

// The property lines after "#featdef h 1"; false for a malformed line or an early end.
bool TFeatureMatrix::ReadFeatDef(TTextFile &InFile, int h) {
  ResizeFeatures(h);
  // Counts lines, not properties: a repeated or unknown key uses up one of the 6 * h lines as
  // well.
  for (int k = 0; k < 6 * h; ++k) {
    const qint64 at = InFile.Pos();
    if (InFile.Eof())
      return FailAt(
          InFile, at,
          QStringLiteral("the file ends inside the %1 property lines of #featdef").arg(6 * h));
    const QString line = InFile.ReadLine();
    int pos = 1, fix = 0;
    if (!NextInt(line, pos, fix))
      return FailAt(InFile, at,
                    QStringLiteral("a property line is %1, expected a feature number first")
                        .arg(QuotedFound(line)));
    const QString rest = StripLTBlanks(line.mid(pos - 1));
    const qsizetype blank = rest.indexOf(u' ');
    // An empty property is saved as "3 fplComment " and loses its last blank in the stripping, so
    // no blank is found and the property stays as it was. Lines for a feature outside the matrix
    // are skipped too.
    if (blank < 0 || !ValidFeat(fix)) continue;
    const QString value = rest.mid(blank + 1);
    TFeatMatProps &p = *FFeatProps[size_t(fix - 1)];
    // The position found counts from 1 and the enum from 0, hence the - 1. An unknown key ends in
    // the default case and is ignored.
    switch (StringIx(rest.left(blank), false, PropKeys) - 1) {
      case pkNum: {
        int vpos = 1, num = 0;
        // vpos must end beyond the text: for "12" it is 3 with size 2, while "12a" also stops at 3
        // but has size 3 and fails.
        if (!NextInt(value, vpos, num) || vpos <= value.size())
          return FailAt(
              InFile, at,
              QStringLiteral("fplFeatNum is %1, expected a whole number").arg(QuotedFound(value)));
        p.SetFeatNum(num);
        break;
      }
      case pkName:
        p.SetFeatName(value);
        break;
      case pkKind:
        p.SetFeatKind(KindOfIdent(value));
        break;
      case pkComment:
        p.SetComment(value);
        break;
      case pkPresets:
        p.SetPresetValues(value);
        break;
      case pkSorted:
        // Anything but "true", in whatever letter case, counts as false.
        p.SetSorted(AsciiLowerCase(value) == u"true");
        break;
      default:
        break;
    }
  }
  return true;
}

// The value lines after "#featvals nf no", up to an empty line, a "#" line or the end.
bool TFeatureMatrix::ReadFeatVals(TTextFile &InFile, int nf, int no) {
  ResizeObjects(no);
  ResizeFeatures(nf);
  while (!InFile.Eof()) {
    const qint64 at = InFile.Pos();
    const QString line = InFile.ReadLine();
    if (line.isEmpty() || line.startsWith(u'#')) break;
    int pos = 1, f = 0, o = 0;
    if (!NextInt(line, pos, f) || !NextInt(line, pos, o))
      return FailAt(InFile, at,
                    QStringLiteral("a value line is %1, expected a feature and an object number "
                                   "first")
                        .arg(QuotedFound(line)));
    // A cell outside the matrix is skipped without an error, and a cell named twice keeps the
    // later value. Blanks at both ends of a value are not kept.
    if (ValidCell(f, o)) Cell(f, o) = StripLTBlanks(line.mid(pos - 1));
  }
  return true;
}

// Six property lines of at least a dozen bytes each stand behind every feature a featdef line
// declares, which bounds the count before anything is allocated.
int TFeatureMatrix::ReadBlocks(TTextFile &InFile) {
  const int64_t fileSize = QFileInfo(InFile.FileName()).size();
  bool recognised = false;
  while (!InFile.Eof()) {
    const qint64 at = InFile.Pos();
    const QString line = InFile.ReadLine();
    if (!line.startsWith(u'#')) continue;
    const qsizetype blank = line.indexOf(u' ');
    // For "#featdef 3 1" the blank is at index 8, so the 7 characters after the "#" form the key.
    const QString key = line.mid(1, blank < 0 ? -1 : blank - 1);
    const QString rest = blank < 0 ? QString() : StripLTBlanks(line.mid(blank + 1));
    int pos = 1, a = 0, b = 0;
    const auto bad = [&](const QString &expected) {
      FailAt(InFile, at, QStringLiteral("%1, expected %2").arg(QuotedFound(line), expected));
      return fmrBadContent;
    };
    if (SameTextAscii(key, u"featdef")) {
      recognised = true;
      if (!NextInt(rest, pos, a) || !NextInt(rest, pos, b))
        return bad(QStringLiteral("two numbers"));
      // With another second number the definitions are not read; their lines do not begin with
      // "#", so this loop passes over them.
      if (b != 1) continue;
      // A file of 6400 bytes may thus declare at most 100 features.
      if (a < 0 || a > fileSize / 64)
        return bad(QStringLiteral("a feature count the file can hold"));
      if (!ReadFeatDef(InFile, a)) return fmrBadContent;
    } else if (SameTextAscii(key, u"featvals")) {
      if (!NextInt(rest, pos, a) || !NextInt(rest, pos, b))
        return bad(QStringLiteral("two numbers"));
      // The product is formed in 64 bits, since 100000 * 100000 would overflow an int. a has a
      // limit of its own because with b = 0 the product is 0 however large a is.
      if (a < 0 || b < 0 || a > fileSize || int64_t(a) * b > MaxFileCells)
        return bad(QStringLiteral("counts the file can hold, at most 2^24 values"));
      // The value block ends the reading, so whatever follows it in the file is not looked at.
      return ReadFeatVals(InFile, a, b) ? fmrOK : fmrBadContent;
    }
  }
  if (recognised) return fmrOK;
  FReadFailure = TextReadFailure(0, 0, QStringLiteral("no #featdef or #featvals line"));
  return fmrNothingFound;
}
