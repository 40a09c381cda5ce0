// The variable-set repository and its file.
#include "shell/varsetrepos.h"

#include "foundation/codepage1252.h"
#include "foundation/safesave.h"
#include "foundation/tokenizers.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"

#include <QFileInfo>
#include <QIODevice>

QString VarSetIdentifier(const QString &Line) {
  const qsizetype p = Line.indexOf(u';');
  return p < 0 ? QString() : Line.left(p);
}

QString VarSetBody(const QString &Line) {
  const qsizetype p = Line.indexOf(u';');
  return p < 0 ? Line : Line.mid(p + 1);
}

QString VarSetSummary(const QString &Line) {
  return VarSetBody(Line).left(225).replace(u'\t', u' ');
}

std::vector<TVarSetEntry> VarSetEntries(const QString &Line) {
  TOpenStringArray parts;
  Tokenize(VarSetBody(Line), QStringLiteral("\t"), parts);
  // MakeVarSetLine ends each entry with a tab, so a split of "3:Width", tab, "5:Age", tab leaves
  // one empty part at the end. Just that one goes; an empty part in the middle stays as an entry.
  if (!parts.empty() && parts.back().isEmpty()) parts.pop_back();
  std::vector<TVarSetEntry> entries;
  entries.reserve(parts.size());
  for (const QString &part : parts) {
    // The first colon divides, so "4:a:b" gives index "4" and name "a:b".
    const qsizetype colon = part.indexOf(u':');
    if (colon < 0)
      entries.push_back({QString(), part});
    else
      entries.push_back({part.left(colon), part.mid(colon + 1)});
  }
  return entries;
}

QString MakeVarSetLine(const QString &DataFileName,
                       const std::vector<std::pair<int, QString>> &Columns) {
  QString line = QFileInfo(DataFileName).fileName() + u';';
  for (const auto &[number, name] : Columns) line += QString::number(number) + u':' + name + u'\t';
  return line;
}

bool SaveVarSetList(QString &ErrorText) {
  ErrorText.clear();
  return SaveThroughTemporary(
      WorkDir + VarSetFileName,
      [](QIODevice &out) {
        QByteArray bytes;
        for (const QString &line : VarSetList) bytes += EncodeWin1252(line) + "\r\n";
        // A short write counts as a failure, so SaveVarSetList reports it.
        return out.write(bytes) == bytes.size();
      },
      ErrorText);
}

bool AddVarSet(const QString &Line, QString &ErrorText) {
  // The list keeps the new line even when the save fails; the next successful save then writes it.
  VarSetList << Line;
  return SaveVarSetList(ErrorText);
}

bool RenameVarSet(int Index, const QString &Identifier, QString &ErrorText) {
  // Cleared here because an index out of range returns before SaveVarSetList would do it.
  ErrorText.clear();
  if (Index < 0 || Index >= VarSetList.size()) return true;
  QString id = Identifier;
  // The first ";" ends the identifier, so "a;b" would otherwise read back as "a" and push "b" into
  // the body.
  id.replace(u';', u'_');
  VarSetList[Index] = id + u';' + VarSetBody(VarSetList[Index]);
  return SaveVarSetList(ErrorText);
}

bool DeleteVarSet(int Index, QString &ErrorText) {
  ErrorText.clear();
  if (Index < 0 || Index >= VarSetList.size()) return true;
  VarSetList.removeAt(Index);
  return SaveVarSetList(ErrorText);
}
