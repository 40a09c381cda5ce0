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

  // Opens below the caret of Editor, filtered by the word left of the caret.
  void Open(TScriptCodeEditor *Editor);
  int VisibleRows() const;
  QTreeWidget *List() const { return FList; }
  // Inserts the chosen item: its name, or with WholeDeclaration its declaration without kind.
  void Choose(bool WholeDeclaration);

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
};
