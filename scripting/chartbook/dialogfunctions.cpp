// The script functions that ask the user: the number and text dialogs, the message box and the
// file and folder choosers. A folder the user picks in the folder dialog, and a file picked in the
// save dialog, become writable for the rest of the run.
#include "controls/frmseldir.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "platform/pascal/psclasses.h"
#include "scripting/bindings/ftpbinding.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/writerule.h"
#include "shell/frmnumin.h"
#include "shell/frmsimpleinput.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

namespace {

// A long-lived dialog of the shell by class name, built when the program body has not.
template <class T>
T &ShellDialog(const char *ClassName) {
  const QString name = QLatin1String(ClassName);
  if (!GlobalForm(name)) {
    if (!WindowClassRegistered(name)) RegisterWindowClass(name, {[] { return new T; }, true, {}});
    CreateRegisteredForm(name);
  }
  return *static_cast<T *>(GlobalForm(name));
}

bool IsRealFormat(TInFormat f) {
  return f == itExp || f == itFloat;
}

void NumDialog(TPsCall &c) {
  const auto format = TInFormat(c.Int(1));
  const int prec = int(c.Int(2));
  if (IsRealFormat(format) && (prec < 1 || prec > 15)) return c.SetInt(-2);
  TFrmEdNum &dlg = ShellDialog<TFrmEdNum>("TFrmEdNum");
  dlg.setWindowTitle(c.Str(3));
  TNumIO2 &in = *dlg.NIOInput;
  in.SetInputFormat(format);
  in.SetFixPointDecPlaces(prec);
  in.SetSignificantDigits(prec);
  in.SetLeftText(c.Str(4));
  in.SetRightText(c.Str(5));
  in.SetButIncrem(c.Real(6));
  in.SetRangeLow(c.Real(7));
  in.SetRangeHigh(c.Real(8));
  in.SetValue(c.Real(0));
  if (dlg.exec() != QDialog::Accepted) return c.SetInt(-1);
  c.Arg(0) = TPsValue::Real(in.Value());
  c.SetInt(0);
}

void TextDialog(TPsCall &c) {
  TFrmEdString &dlg = ShellDialog<TFrmEdString>("TFrmEdString");
  if (QWidget *help = dlg.findChild<QWidget *>(QStringLiteral("SButHelp"))) help->setEnabled(false);
  dlg.setWindowTitle(c.Str(1));
  dlg.Edit->setEchoMode(c.Bool(2) ? QLineEdit::Password : QLineEdit::Normal);
  dlg.Edit->setText(c.Str(0));
  c.SetStr(dlg.exec() == QDialog::Accepted ? dlg.Edit->text() : QString());
}

uint32_t SetBits(const TPsValue &v) {
  if (v.K != vkBlock || !v.B) return uint32_t(v.I);
  uint32_t bits = 0;
  for (int i = 0; i < 32; ++i) bits |= v.B->Bits.test(size_t(i)) ? 1u << i : 0u;
  return bits;
}

void MessageDlg(TPsCall &c) {
  c.SetInt(
      MsgDialog(c.Str(0), TMsgDlgType(c.Int(1)), TMsgDlgButtons::FromBits(SetBits(c.Arg(2))), 0));
}

// The chooser of the file functions: title, start folder (the work folder when none is
// given), filter and the file-name field set to the filter text.
void SetUpChooser(QFileDialog &dlg, const TPsCall &c) {
  dlg.setWindowTitle(c.Str(2));
  dlg.setDirectory(c.Str(0).isEmpty() ? WorkDir : c.Str(0));
  dlg.setNameFilter(c.Str(1));
  dlg.selectFile(c.Str(1));
  dlg.setOption(QFileDialog::DontUseNativeDialog,
                qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"));
}

// A file picked to be read widens nothing (reads are free); the file picked in a save dialog
// becomes writable for this run, that file alone: the script names the dialog's start folder and
// file, so the pick says only which file the user meant.
TPsNative FileChooser(QFileDialog::AcceptMode mode) {
  return [mode](TPsCall &c) {
    QFileDialog dlg(QApplication::activeWindow());
    SetUpChooser(dlg, c);
    dlg.setAcceptMode(mode);
    dlg.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                    : QFileDialog::ExistingFile);
    const bool ok = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
    const QString file = ok ? dlg.selectedFiles().first() : QString();
    if (mode == QFileDialog::AcceptSave) AddScriptDialogFile(file);
    c.SetStr(file);
  };
}

void SelectMultiFile(TPsCall &c) {
  QFileDialog dlg(QApplication::activeWindow());
  SetUpChooser(dlg, c);
  dlg.setFileMode(QFileDialog::ExistingFiles);
  if (dlg.exec() != QDialog::Accepted) return c.SetInt(-1);
  const QStringList files = dlg.selectedFiles();
  if (QStringList *list = PsStringListOf(*c.Exec, c.Object(3))) *list = files;
  c.SetInt(int(files.size()));
}

void SelectFolder(TPsCall &c) {
  TFrmSelDir &dlg = ShellDialog<TFrmSelDir>("TFrmSelDir");
  dlg.IniDir = c.Str(0);
  dlg.setWindowTitle(c.Str(1));
  if (dlg.exec() != QDialog::Accepted) return c.SetStr(QString());
  const QString folder = dlg.FldTree->Directory();
  AddScriptDialogFolder(folder);
  c.SetStr(folder);
}

// Asked before the run's first connection to a host (see the FTP binding).
bool AskFtpForVrloScript(const QString &ScriptFileName, const QString &Host) {
  const QString name = ScriptFileName.isEmpty() ? QStringLiteral("(unnamed)") : ScriptFileName;
  const QString key = QStringLiteral("MSG_FTPCONNECT_FOR_SCRIPT");
  const QString text = Translator ? Translator->Translate(key, {name, Host}) : key;
  return MsgDialog(text, mtWarning, {mbYes, mbNo}, 0) == mrYes;
}

}  // namespace

void AddDialogFunctions() {
  AskFtpForScript = AskFtpForVrloScript;
  TScriptApiProvider p;
  p.Name = QStringLiteral("dialog functions");
  p.LibraryHeads = {
      {"function NumDialog (var Value: double; Format: TInFormat; Prec: integer; Caption, "
       "LeftText, RightText: string; ButInc, GaugeLow, GaugeHigh: double): integer;",
       NumDialog,
       "NumDialog ({Value:r},{Format},{Prec},\"{Caption}\",\"{LeftText}\",\"{RightText}\","
       "{ButInc,GaugeLow,GaugeHigh:r}): {R}"},
      {"function TextDialog (InitialText, Caption: string; Passwd: boolean): string;", TextDialog,
       QString()},
      {"function MessageDlg (const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons): "
       "Integer;",
       MessageDlg, QString()},
      {"function SelectFile (InitialDir, Filter, Caption: string): string;",
       FileChooser(QFileDialog::AcceptOpen),
       "SelectFile (\"{InitialDir:s60}\",\"{Filter}\",\"{Caption:s60}\"): {R}"},
      {"function SaveDialog (InitialDir, Filter, Caption: string): string;",
       FileChooser(QFileDialog::AcceptSave), QString()},
      {"function SelectMultiFile (InitialDir, Filter, Caption: string; FileList: TStringList): "
       "integer;",
       SelectMultiFile,
       "SelectMultiFile (\"{InitialDir:s60}\",\"{Filter}\",\"{Caption:s60}\", FileList): {R}"},
      {"function SelectFolder (InitialDir, Caption: string): string;", SelectFolder,
       "SelectFolder (\"{InitialDir:s60}\",\"{Caption:s60}\"): {R}"},
  };
  AddScriptApiProvider(std::move(p));
}
