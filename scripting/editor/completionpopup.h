// The completion list of the code editors: a popup of kind, class and bold name columns over the
// prepared lists, filtered by what is typed while it is open.
#pragma once

#include "scripting/editor/completionlists.h"

#include <QFrame>

class QLabel;
class QTreeWidget;
class TScriptCodeEditor;

class TCompletionPopup : public QFrame {
  Q_OBJECT

 public:
  TCompletionPopup(const TCompletionLists &Lists, const QString &Title, QWidget *parent = nullptr);

  // Opens below the caret of Editor, filtered by the word left of the caret; with a Class (upper
  // case), it lists that class's members only.
  void Open(TScriptCodeEditor *Editor, const QString &Class = QString());
  int VisibleRows() const;
  QTreeWidget *List() const { return FList; }
  // What a choice inserts: the item's name (Enter, Tab, a double click), its declaration
  // without the kind word (Ctrl held), or only its identifier, up to its first "[" or "(" (an
  // end character, which the user then types after it).
  enum TChoice { chName, chDeclaration, chIdentifier };
  // Inserts the chosen item in place of the typed prefix.
  void Choose(TChoice How);

 protected:
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  void Refill();
  QString TypedPrefix() const;

  const TCompletionLists &FLists;
  QLabel *FTitle;
  QTreeWidget *FList;
  TScriptCodeEditor *FEditor = nullptr;
  int FStartCol = 0;
  QString FClass;
};
