// The update window's download run: marked rows in order, the end of the run and relocan.
#include "shell/frmupdate.h"

#include "controls/messagedialog.h"
#include "controls/progbar/progbar.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "foundation/shellopen.h"
#include "shell/commdata.h"
#include "shell/helptopics.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

namespace {

// Runs the update from the Update button to its last message. SButUpdateClick gathers the marked
// rows and hands their entries to the client, whose callbacks move the highlight and finally call
// RunEnded. RunEnded closes the window before it reports, then either passes a failure to
// ReportFailure or, when a new main program is staged, goes on to StartRelocan. List rows count
// from 1 and FEntries from 0, and the client's file index counts within the marked files alone, so
// each step converts between them.
QString Tr(const char *Key, const QStringList &Params = {}) {
  return Translator->Translate(QLatin1String(Key), Params);
}

}  // namespace

void TFrmUpdate::SButUpdateClick() {
  if (Running() || FFetching) return;
  // An offered version that is not newer than the installed one needs a Yes; with No nothing has
  // been changed yet.
  if (!VersionIsNewer(UpdateVersion, LblCurrentVers->text()) &&
      MsgDialog(Tr("MSG_DOWNGRADE"), mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
    return;
  SButUpdate->setVisible(false);
  SButAbort->setVisible(true);
  SButUseCurrent->setEnabled(false);
  CloseHelpWindows();  // the help file may be replaced
  SButAbort->setEnabled(true);
  setCursor(Qt::WaitCursor);
  AbortUpdate = false;
  // Both vectors run in parallel: with rows 2 and 5 marked, rows is {2, 5} and chosen holds
  // FEntries[1] and FEntries[4].
  std::vector<int> rows;
  std::vector<TUpdateEntry> chosen;
  for (int r = 1; r <= int(FEntries.size()); ++r)
    if (RL1->ElemChecked(1, r)) {
      rows.push_back(r);
      chosen.push_back(FEntries[r - 1]);
    }
  // The callback stays stored in the client after this method returns, so it holds copies of both
  // vectors. For rows {2, 5}, i = 1 highlights row 5 and makes row 4 the top one.
  Client().OnFileStarted = [this, rows, chosen](int i) {
    RL1->SetHighLightRow(rows[i]);
    RL1->SetTopRow(rows[i] - 1);
    UDFileLeng = double(chosen[i].Size);
    PBarProgress->SetValue(0);
  };
  Client().Download(
      UpdateBaseAddress(Setting("UpdateURL")), chosen,
      [this, rows](const TUpdateClient::TRunResult &result) { RunEnded(result, rows); });
}

// Puts the controls back first and tells the client last. AbortUpdate stays true until the next
// run starts.
void TFrmUpdate::SButAbortClick() {
  AbortUpdate = true;
  SButUpdate->setVisible(true);
  SButAbort->setVisible(false);
  SButAbort->setEnabled(false);
  SButUseCurrent->setEnabled(true);
  RL1->SetHighLightRow(0);
  RL1->SetTopRow(1);
  PBarProgress->SetValue(0);
  unsetCursor();
  Client().Abort();
}

void TFrmUpdate::RunEnded(const TUpdateClient::TRunResult &Result, const std::vector<int> &Rows) {
  unsetCursor();
  PBarProgress->SetValue(0);
  SButAbort->setEnabled(false);
  RL1->SetHighLightRow(0);
  // A run that installed nothing keeps every mark, so the next try offers the same files.
  if (Result.Outcome == TUpdateClient::roInstalled)
    for (const int r : Rows) RL1->SetElemChecked(1, r, false);
  // The window closes and pending events are handled before a message box opens.
  close();
  QCoreApplication::processEvents();
  SButUseCurrent->setEnabled(true);
  if (Result.Outcome != TUpdateClient::roInstalled) {
    // FailedIndex counts within the run: with Rows {2, 5}, index 1 means row 5, which is
    // FEntries[4]. An index outside Rows gives an empty entry.
    const int i = Result.FailedIndex;
    return ReportFailure(
        Result, i >= 0 && i < int(Rows.size()) ? FEntries[size_t(Rows[i] - 1)] : TUpdateEntry());
  }
  const auto program = std::find_if(FEntries.begin(), FEntries.end(),
                                    [](const TUpdateEntry &e) { return e.MainProgram; });
  // The staged file is hashed once more here, so relocan gets it only while it still matches the
  // listed SHA-256.
  if (Result.StagedProgram.isEmpty() || program == FEntries.end() ||
      Sha256OfFile(Result.StagedProgram) != program->Sha256) {
    MsgDialog(Tr("MSG_UPDATE_COMPLETE"), mtInformation, {mbOK}, 0);
    return;
  }
  MsgDialog(Tr("MSG_UPDATE_FINISHED_RESTART"), mtInformation, {mbOK}, 0);
  StartRelocan(Result.StagedProgram, *program);
}

void TFrmUpdate::ReportFailure(const TUpdateClient::TRunResult &Result, const TUpdateEntry &Entry) {
  switch (Result.Outcome) {
    case TUpdateClient::roAborted:
      MsgDialog(Tr("MSG_UPDATE_ABORTED"), mtInformation, {mbOK}, 0);
      return;
    case TUpdateClient::roWriteFailed:
      MsgDialog(Tr("MSG_CANNOT_UPDATE_WRITEACCESSREQIRED",
                   {Entry.MainProgram ? Entry.Entry : QFileInfo(Entry.TargetFile).fileName(),
                    Result.Folder}),
                mtError, {mbOK}, 0);
      return;
    case TUpdateClient::roBadFile:
      MsgDialog(Tr("MSG_UPDATE_FAILED", {Entry.Entry, Tr("MSG_UPDATE_BADFILE")}), mtError, {mbOK},
                0);
      return;
    default:
      MsgDialog(Tr("MSG_UPDATE_FAILED", {Entry.Entry, Result.Reason}), mtError, {mbOK}, 0);
  }
}

void TFrmUpdate::StartRelocan(const QString &StagedProgram, const TUpdateEntry &Program) {
  // relocan is taken from the folder of the program being replaced, which is also its working
  // folder.
  const QString folder = QFileInfo(Program.TargetFile).absolutePath() + u'/';
  const QString relocan = folder + QStringLiteral("relocan");
  if (OnStartRelocan(relocan, {StagedProgram, Program.TargetFile, Program.Sha256}, folder)) {
    // The program is ended only after relocan has started; otherwise it keeps running and shows
    // the error.
    OnCloseProgram();
    return;
  }
  // The code tells a relocan that is there but did not start (11) from an absent one (2).
  const int code = QFileInfo::exists(relocan) ? 11 : 2;
  MsgDialog(QStringLiteral("[QX200211100623] Error when attempting to start the new Varelo "
                           "version (") +
                ShellErrorText(code) + u'.',
            mtError, {mbOK}, 0);
}
