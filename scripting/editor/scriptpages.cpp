// The tab slots of a script editor and the program outline checks.
#include "scripting/editor/scriptpages.h"

#include <QFileInfo>

// Keeps the state of the tab slots and works out how they move. CloseScriptTab, MoveToFirst and
// CloseAllOthers each build a table of former slots, apply it to FPages and return it, so that the
// caller can move its own data per slot alike; when they return false the table is not written.
// The functions at the end work on script lines alone and check a program's outline or find its
// name.
int TScriptPages::FindEmptyCodeEd() const {
  for (int i = 0; i < ScriptPageCount; ++i)
    if (!FPages[size_t(i)].Used) return i;
  return -1;
}

int TScriptPages::FindLoadedScript(const QString &FileName) const {
  for (int i = 0; i < ScriptPageCount; ++i) {
    const TScriptPage &p = FPages[size_t(i)];
    if (p.Used && !p.FileName.isEmpty() && p.FileName.compare(FileName, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

int TScriptPages::UsedCount() const {
  int n = 0;
  for (const TScriptPage &p : FPages) n += p.Used ? 1 : 0;
  return n;
}

bool TScriptPages::AnyUnsavedScript() const {
  for (const TScriptPage &p : FPages)
    if (p.Used && p.Changed) return true;
  return false;
}

void TScriptPages::Occupy(int i, const QString &FileName, bool Changed, bool ReadOnly) {
  // The empty last member drops the DiskText of the slot's former script.
  FPages[size_t(i)] = {true, FileName, Changed, ReadOnly, {}};
}

void TScriptPages::Apply(const TScriptPageMoves &Moves) {
  // The copy is needed because a slot may be read after it was overwritten: with the moves 2, 0, 1
  // slot 1 takes the former slot 0, which already holds slot 2.
  const auto old = FPages;
  for (int j = 0; j < ScriptPageCount; ++j)
    FPages[size_t(j)] = Moves[size_t(j)] < 0 ? TScriptPage() : old[size_t(Moves[size_t(j)])];
}

namespace {

TScriptPageMoves Identity() {
  TScriptPageMoves m;
  for (int j = 0; j < ScriptPageCount; ++j) m[size_t(j)] = j;
  return m;
}

}  // namespace

bool TScriptPages::CloseScriptTab(int Pos, TScriptPageMoves &Moves) {
  if (!ValidIndex(Pos) || !Page(Pos).Used || UsedCount() <= 1) return false;
  Moves = Identity();
  int last = Pos;
  // With slots 0 to 3 in use and Pos 1, the moves become 0, 2, 3, -1 and the rest stay: the gap
  // travels to the last slot of the run, which is then emptied.
  for (int j = Pos; j + 1 < ScriptPageCount; ++j) {
    if (!Page(j + 1).Used) break;
    Moves[size_t(j)] = j + 1;
    last = j + 1;
  }
  Moves[size_t(last)] = -1;
  Apply(Moves);
  return true;
}

bool TScriptPages::MoveToFirst(int I, TScriptPageMoves &Moves) {
  if (!ValidIndex(I) || I == 0) return false;
  Moves = Identity();
  Moves[0] = I;
  for (int j = 1; j <= I; ++j) Moves[size_t(j)] = j - 1;
  Apply(Moves);
  return true;
}

bool TScriptPages::CloseAllOthers(int I, TScriptPageMoves &Moves) {
  if (!ValidIndex(I)) return false;
  for (int j = 0; j < ScriptPageCount; ++j)
    if (j != I && Page(j).Used && Page(j).Changed) return false;
  Moves.fill(-1);
  Moves[0] = I;
  Apply(Moves);
  return true;
}

QString TScriptPages::TabCaption(const QString &FileName) {
  if (FileName.isEmpty()) return QStringLiteral("unnamed");
  return QFileInfo(FileName).completeBaseName();
}

namespace {

enum TLineClass { lcProgram, lcEnd, lcOther };

TLineClass ClassOf(const QString &Line) {
  const QString s = Line.trimmed().toLower();
  if (s.startsWith(QLatin1String("program "))) return lcProgram;
  // Goes on after a match inside a word: in "append. end." the first hit follows a "p" and is
  // passed over, the second follows a blank and counts.
  for (int at = s.indexOf(QLatin1String("end.")); at >= 0;
       at = s.indexOf(QLatin1String("end."), at + 1)) {
    if (at == 0 || s[at - 1] == u';' || s[at - 1] == u' ') return lcEnd;
  }
  return lcOther;
}

}  // namespace

bool CheckValidScript(const QStringList &Lines) {
  // 0: before the first line, 1: after the program line, 2: ended properly, 3: invalid. States 2
  // and 3 are final, so lines after the end are not looked at. An empty list stays at 0 and fails,
  // as does a blank first line.
  int state = 0;
  for (const QString &line : Lines) {
    const TLineClass c = ClassOf(line);
    if (state == 0)
      state = c == lcProgram ? 1 : 3;
    else if (state == 1 && c == lcProgram)
      state = 3;
    else if (state == 1 && c == lcEnd)
      state = 2;
    if (state >= 2) break;
  }
  return state == 2;
}

QString GetProgramName(const QStringList &Lines) {
  for (const QString &line : Lines) {
    const QString s = line.trimmed().toLower();
    if (!s.startsWith(QLatin1String("program "))) continue;
    QString name = s.mid(8);
    const int semi = name.indexOf(u';');
    if (semi >= 0) name.truncate(semi);
    name = name.trimmed();
    // A program line without a name does not end the search.
    if (!name.isEmpty()) return name;
  }
  return QString();
}
