// The program-wide message box: a modal dialog with an icon, a wrapped message and a row of
// buttons whose captions and title follow MsgDlgLanguage.
#pragma once

#include "controls/msgdlgtables.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPushButton;

// Built afresh for every message. Escape presses the cancel button (when there is one); a
// button's accelerator letter presses it with or without Alt; the close box ends the dialog with
// mrCancel.
class TMessageForm : public QDialog {
  Q_OBJECT

 public:
  TMessageForm(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               QWidget *owner = nullptr);

  // The button of that kind, nullptr when it is not in the set.
  QPushButton *Button(TMsgDlgBtn b) const;
  QString MessageText() const;

  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int context) { FHelpContext = context; }
  const QString &HelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const QString &keyword) { FHelpKeyword = keyword; }
  const QString &HelpFile() const { return FHelpFile; }
  void SetHelpFile(const QString &file) { FHelpFile = file; }
  // When on, the form is centred over the program's main window as it is shown.
  void SetCenterOnMainWindow(bool on) { FCenterOnMainWindow = on; }
  bool CentersOnMainWindow() const { return FCenterOnMainWindow; }

 public slots:
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void AddButtons(TMsgDlgButtons Buttons, int buttonWidth, int left, int top, int height,
                  int spacing);
  void HelpJump();
  // The first button in index order whose accelerator is that (lower-case) letter.
  QPushButton *ButtonOfLetter(QChar letter) const;

  QPushButton *FCancelButton = nullptr;
  int FHelpContext = 0;
  QString FHelpKeyword;
  QString FHelpFile;
  bool FCenterOnMainWindow = false;
};

// The built, not yet shown dialog; the caller owns it.
std::unique_ptr<TMessageForm> CreateMsgDialog(const QString &Msg, TMsgDlgType DlgType,
                                              TMsgDlgButtons Buttons);

// Each shows the dialog modally and returns the result of the button that closed it, or
// mrCancel when the close box closed it. X and Y (when >= 0) place its left and top edge; with
// both negative it is centred over the main window.
int MsgDialog(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
int MsgDialogPos(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                 int X, int Y);
int MsgDialogPosHelp(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                     int X, int Y, const QString &HelpFileName);
int MsgDialogPosHelpKeyword(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                            const QString &HelpKeyword, int X, int Y, const QString &HelpFileName);

// Shows a help topic; installed by the program's help viewer. The Help button calls it with the
// dialog's help file and "webbook/" + its help keyword, and the dialog stays open.
inline std::function<void(const QString &HelpFile, const QString &Topic)> OnMsgDialogHelp;

// Called once a dialog is shown, inside its modal loop; tests use it to read the dialog and
// answer it (it must close the dialog, or the call does not return).
inline std::function<void(TMessageForm &Form)> OnMsgDialogShown;
