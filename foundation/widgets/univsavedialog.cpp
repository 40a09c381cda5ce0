// The universal save dialog on a non-native QFileDialog.
#include "foundation/widgets/univsavedialog.h"

#include "foundation/errors.h"
#include "foundation/filefilters.h"
#include "foundation/filesys.h"
#include "foundation/pathplace.h"
#include "foundation/scanning.h"
#include "foundation/tokenizers.h"
#include "foundation/xmltags.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Asks for a file name to save under and repeats the question until the name is accepted or the
// user gives up. Each round of Execute calls Choose, which shows the standard dialog or calls
// OnFileSelect, and then CheckChoice, which tests the forbidden folder before an existing file.
// FFileName carries the choice between these steps and is preselected when the standard dialog
// opens again. The settings of that dialog are read as attributes from FParams.
TSaveDialogExecHook gExecHook;

// A user who keeps choosing names that are refused is asked at most this often.
constexpr int MaxRounds = 1000;

// Parallel lists: masks[i] belongs to names[i], and FollowFileType relies on this.
struct TFileTypes {
  QStringList names;  // as the dialog shows them: "Class Color Files (*.clcol)"
  QStringList masks;  // as given: "*.clcol" or "*.txt;*.csv"
};

TFileTypes FileTypes(const QString &filter) {
  TFileTypes types;
  types.names = DialogNameFilters(filter);
  const QStringList parts = filter.split(u'|');
  // Descriptions and masks alternate, so the masks sit at odd positions: "Text|*.txt|All|*.*"
  // gives "*.txt" and "*.*".
  for (qsizetype i = 1; i < parts.size() && types.masks.size() < types.names.size(); i += 2)
    types.masks << parts[i];
  return types;
}

// When the user picks a file type with a real extension, the name typed before gets it; a type
// like "*.*" keeps the name as it was (QFileDialog itself would have made it "name.*").
void FollowFileType(QFileDialog &dlg, const TFileTypes &types, const QString &filter,
                    const QString &typedBefore) {
  const qsizetype i = types.names.indexOf(filter);
  // This is the object name inside Qt's own dialog widget; if no such child exists, the name is
  // left alone.
  auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
  if (i < 0 || !edit) return;
  QString name = typedBefore.isEmpty() ? edit->text() : typedBefore;
  if (name.isEmpty()) return;
  // Only the first mask counts: "*.txt;*.csv" gives "*.txt", and dropping the star leaves ".txt".
  const QString ext = types.masks[i].split(QLatin1Char(';')).first().trimmed().mid(1);
  if (ext.startsWith(QLatin1Char('.')) && ext != QLatin1String(".*"))
    name = StripFileExt(name) + ext;
  edit->setText(name);
}

// Keeps the name in the dialog's name field as it was just before the file type changes.
void WatchTypedName(QFileDialog &dlg, QString &typedBefore) {
  auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
  auto *typeCombo = dlg.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
  if (!edit || !typeCombo) return;
  // typedBefore is captured by reference, which is how FollowFileType later gets the text stored
  // here.
  QObject::connect(typeCombo, &QComboBox::currentIndexChanged, &dlg,
                   [edit, &typedBefore] { typedBefore = edit->text(); });
}

}  // namespace

// The hook is shared by all dialogs of the process and stays until it is replaced; an empty one
// brings back the normal exec().
void SetSaveDialogExecHook(TSaveDialogExecHook Hook) {
  gExecHook = std::move(Hook);
}

TUnivSaveDialog::TUnivSaveDialog(QObject *owner) : QObject(owner) {}

QString TUnivSaveDialog::ExtractParamAsString(const QString &ParName) const {
  return GetXMLAttribute(FParams, ParName);
}

QString TUnivSaveDialog::RequiredParam(const QString &ParName) const {
  const QString value = ExtractParamAsString(ParName);
  // An empty attribute counts as not specified, so the numeric readers raise the error instead of
  // scanning an empty text.
  if (value.isEmpty())
    RaiseComponentError<EQKTFileSysError>(
        this, ParName + QStringLiteral(" is not specified in property Parameters"));
  return value;
}

int TUnivSaveDialog::ExtractParamAsInt(const QString &ParName) const {
  int pos = 1;
  return ScanIntAt(RequiredParam(ParName), pos);
}

double TUnivSaveDialog::ExtractParamAsDouble(const QString &ParName) const {
  int idx = 1;
  return ScanNumberAt(RequiredParam(ParName), true, dsBoth, idx);
}

TModalResult TUnivSaveDialog::RunStandardDialog() {
  QFileDialog dlg(FParentWnd);
  // The native dialog has no Qt child widgets, and the file-type helpers look for those by name.
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  // CheckOverwrite asks this question through OnOverwrite; with Qt's own prompt the user would be
  // asked twice.
  dlg.setOption(QFileDialog::DontConfirmOverwrite);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  const TFileTypes types = FileTypes(ExtractParamAsString(QStringLiteral("filter")));
  if (!types.names.isEmpty()) dlg.setNameFilters(types.names);
  dlg.setWindowTitle(ExtractParamAsString(QStringLiteral("caption")));
  const QString initialDir = ExtractParamAsString(QStringLiteral("initialdir"));
  if (!initialDir.isEmpty()) dlg.setDirectory(initialDir);
  // FFilterIndex counts from 1; a value out of range leaves the dialog's own preselection.
  if (FFilterIndex >= 1 && FFilterIndex <= types.names.size())
    dlg.selectNameFilter(types.names[FFilterIndex - 1]);
  if (!FFileName.isEmpty()) dlg.selectFile(FFileName);
  QString typedBefore;
  WatchTypedName(dlg, typedBefore);
  connect(&dlg, &QFileDialog::filterSelected, &dlg,
          [&](const QString &filter) { FollowFileType(dlg, types, filter, typedBefore); });

  const int code = gExecHook ? gExecHook(dlg) : dlg.exec();
  // Taken over even when the dialog was cancelled; value(0) gives an empty name when nothing is
  // selected.
  FFileName = dlg.selectedFiles().value(0);
  const qsizetype type = types.names.indexOf(dlg.selectedNameFilter());
  if (type >= 0) FFilterIndex = int(type) + 1;
  const QString ext = ExtractParamAsString(QStringLiteral("ext"));
  // The ext parameter is given without its dot and overrides the chosen file type. It is applied
  // here so that the later checks see the final name.
  if (!ext.isEmpty() && !FFileName.isEmpty())
    FFileName = StripFileExt(FFileName) + QLatin1Char('.') + ext;
  return code == QDialog::Accepted ? mrOk : mrCancel;
}

TModalResult TUnivSaveDialog::Choose() {
  if (FUseStdDiag) return RunStandardDialog();
  if (!OnFileSelect)
    RaiseComponentError<EQKTFileSysError>(this,
                                          QStringLiteral("File select dialog is not assigned"));
  // Preset so that a handler which does not set the action ends Execute as a cancel.
  TModalResult action = mrCancel;
  OnFileSelect(this, FParams, action, FFileName);
  return action;
}

bool TUnivSaveDialog::InForbiddenDir() const {
  // An empty FForbiddenDir switches the test off.
  return !FForbiddenDir.isEmpty() &&
         PathPlace(FFileName, FForbiddenDir, Qt::CaseInsensitive) != ppOutside;
}

TUnivSaveDialog::TVerdict TUnivSaveDialog::CheckOverwrite() {
  bool exists = false;
  if (FUseStdDiag) {
    exists = QFileInfo::exists(FFileName);
  } else if (OnFileCheck) {
    OnFileCheck(this, FFileName, exists);
  }
  if (!exists) return TVerdict::Accept;
  if (!OnOverwrite)
    RaiseComponentError<EQKTFileSysError>(this, QStringLiteral("Overwrite dialog is not assigned"));
  // A handler that leaves the reply alone refuses the overwrite, which leads to another round.
  TModalResult reply = mrNo;
  OnOverwrite(this, FFileName, reply);
  switch (reply) {
    case mrYes:
      return TVerdict::Accept;
    case mrCancel:
      return TVerdict::GiveUp;
    case mrNo:
      return TVerdict::AskAgain;
    default:
      // This call must not return, since no verdict follows it.
      RaiseComponentError<EQKTFileSysError>(
          this, QStringLiteral("Invalid reply argument from overwrite dialog"));
  }
}

TUnivSaveDialog::TVerdict TUnivSaveDialog::CheckChoice() {
  if (InForbiddenDir()) {
    // Without a handler, or with one that leaves the reply alone, the choice stands. mrCancel ends
    // the whole dialog, and any other reply but mrYes asks again.
    TModalResult reply = mrYes;
    if (OnForbiddenDir) OnForbiddenDir(this, QFileInfo(FFileName).absolutePath(), reply);
    if (reply == mrCancel) return TVerdict::GiveUp;
    if (reply != mrYes) return TVerdict::AskAgain;
  }
  // Consent to the folder does not cover an existing file there, so that question still follows.
  return CheckOverwrite();
}

bool TUnivSaveDialog::Execute() {
  for (int round = 0; round < MaxRounds; ++round) {
    if (Choose() != mrOk) return false;
    const TVerdict verdict = CheckChoice();
    // Accept and GiveUp both end the loop; only AskAgain starts another round.
    if (verdict != TVerdict::AskAgain) return verdict == TVerdict::Accept;
  }
  // Running out of rounds is reported like a cancel.
  return false;
}
