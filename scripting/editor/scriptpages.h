// The tabs of a script editor without their widgets: which of the eight slots are in use, their
// file names, changed and read-only flags, and the moves of closing and reordering. The window
// applies the same moves to its editors' texts.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

inline constexpr int ScriptPageCount = 8;

struct TScriptPage {
  bool Used = false;
  QString FileName;  // empty: never saved
  bool Changed = false;
  bool ReadOnly = false;
  // The file's text as the page last read or wrote it: a file whose text differs now was
  // changed by another program since.
  QString DiskText;
};

// Where each slot's content comes from after a move: From[j] is the former slot of slot j, -1
// for a slot that is emptied.
using TScriptPageMoves = std::array<int, ScriptPageCount>;

class TScriptPages {
 public:
  const TScriptPage &Page(int i) const { return FPages[size_t(i)]; }
  TScriptPage &Page(int i) { return FPages[size_t(i)]; }
  static bool ValidIndex(int i) { return i >= 0 && i < ScriptPageCount; }

  // The first free slot, -1 when all eight are in use.
  int FindEmptyCodeEd() const;
  // The used slot holding FileName (case ignored), -1 for none.
  int FindLoadedScript(const QString &FileName) const;
  int UsedCount() const;
  bool AnyUnsavedScript() const;
  // The slot holds a new script: used, no file name, flags as given.
  void Occupy(int i, const QString &FileName, bool Changed, bool ReadOnly);

  // Closes slot Pos: the used slots after it move one place down. False (nothing changes) when
  // Pos is the only slot in use or not in use.
  bool CloseScriptTab(int Pos, TScriptPageMoves &Moves);
  // Slot I goes to the first place, slots 0..I-1 one place up. False for I <= 0.
  bool MoveToFirst(int I, TScriptPageMoves &Moves);
  // Keeps slot I alone, in the first place. False (nothing changes) while another used slot has
  // unsaved changes.
  bool CloseAllOthers(int I, TScriptPageMoves &Moves);

  // "unnamed", or the file name in lower case without folder and extension.
  static QString TabCaption(const QString &FileName);

 private:
  void Apply(const TScriptPageMoves &Moves);
  std::array<TScriptPage, ScriptPageCount> FPages;
};

// The outline of a VrloPascal program: the first line is the program line and a later line ends
// the program ("end." at its start or after ";" or a blank) before any second program line.
bool CheckValidScript(const QStringList &Lines);
// The program name of the first "program " line, lower case; empty when none.
QString GetProgramName(const QStringList &Lines);
