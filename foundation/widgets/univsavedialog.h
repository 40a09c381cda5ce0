// The save dialog every save of the program goes through: the standard file dialog or the
// caller's own, a folder that needs confirmation, and the question whether to overwrite.
#pragma once

#include "foundation/basetypes.h"

#include <QObject>
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

using TOnFileSelectEvent = std::function<void(QObject *Sender, const QString &Parameters,
                                              TModalResult &UserAction, QString &SelectedFileName)>;
using TOnFileCheckEvent =
    std::function<void(QObject *Sender, const QString &FileName, bool &FileDoesExist)>;
using TOnOverwriteEvent =
    std::function<void(QObject *Sender, const QString &FileName, TModalResult &OverwriteReply)>;
using TOnForbiddenDirEvent =
    std::function<void(QObject *Sender, const QString &Path, TModalResult &ForbiddenDirReply)>;

// Runs in place of QFileDialog::exec() when set, for tests: it gets the prepared dialog, may
// act on it as a user would and gives the code exec() would give.
using TSaveDialogExecHook = std::function<int(QFileDialog &Dialog)>;
void SetSaveDialogExecHook(TSaveDialogExecHook Hook);

// Parameters: blank-separated name="value" pairs, names without regard to case: "filter"
// (display name and mask pairs separated by "|"), "ext" (extension forced on the chosen name),
// "caption", "initialdir", and any keys of the caller's own. Errors raise EQKTFileSysError.
class TUnivSaveDialog : public QObject {
  Q_OBJECT
 public:
  explicit TUnivSaveDialog(QObject *owner = nullptr);

  const QString &Parameters() const { return FParams; }
  void SetParameters(const QString &value) { FParams = value; }
  bool UseStandardDialog() const { return FUseStdDiag; }
  void SetUseStandardDialog(bool value) { FUseStdDiag = value; }
  // The proposal before Execute, the choice after it.
  const QString &FileName() const { return FFileName; }
  void SetFileName(const QString &value) { FFileName = value; }
  // 1-based index of the file type.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int value) { FFilterIndex = value; }
  // Saving into this folder or below it needs OnForbiddenDir's consent; empty: none.
  const QString &ForbiddenDir() const { return FForbiddenDir; }
  void SetForbiddenDir(const QString &value) { FForbiddenDir = value; }
  QWidget *ParentWnd() const { return FParentWnd; }
  void SetParentWnd(QWidget *value) { FParentWnd = value; }

  // Replaces the standard dialog when UseStandardDialog is false.
  TOnFileSelectEvent OnFileSelect;
  // Tells whether a file chosen through OnFileSelect exists; unassigned: it does not.
  TOnFileCheckEvent OnFileCheck;
  // mrYes overwrites, mrNo asks for another name, mrCancel gives up.
  TOnOverwriteEvent OnOverwrite;
  // mrYes saves there, mrCancel gives up, any other reply asks for another name; unassigned: mrYes.
  TOnForbiddenDirEvent OnForbiddenDir;

  // Asks for a name until one is accepted (true, the name in FileName) or the user gives up.
  bool Execute();

  // The value of a key of Parameters; empty when absent.
  QString ExtractParamAsString(const QString &ParName) const;
  // The number at the start of the key's value; raises when the key is absent or empty.
  int ExtractParamAsInt(const QString &ParName) const;
  double ExtractParamAsDouble(const QString &ParName) const;

 private:
  TModalResult RunStandardDialog();
  TModalResult Choose();
  enum class TVerdict { Accept, GiveUp, AskAgain };
  bool InForbiddenDir() const;
  TVerdict CheckChoice();
  TVerdict CheckOverwrite();
  QString RequiredParam(const QString &ParName) const;

  QString FParams;
  QString FFileName;
  QWidget *FParentWnd = nullptr;
  bool FUseStdDiag = true;
  int FFilterIndex = 1;
  QString FForbiddenDir;
};
