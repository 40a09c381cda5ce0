// TFrmSelDir, the folder dialog: a folder tree, the start and the chosen folder, and a button
// that creates a subfolder of the selected one.
#pragma once

#include "controls/foldertree.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

class TFrmSelDir : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmSelDir(QWidget *parent = nullptr);

  QLabel *Label1, *Label2, *LblCurrentWorkDir, *LblNewWorkDir;
  TFolderTree *FldTree;
  QToolButton *SbutNewFolder;
  QPushButton *BButOK, *BButCancel;
  QLineEdit *EdNewFolder;
  // The folder selected when the dialog is shown.
  QString IniDir;
  // Whether Escape may close the dialog now (the shell's setting and no running calculation).
  std::function<bool()> MayCloseOnEscape;

  void SbutNewFolderClick();

 protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void FldTreeChange();
};
