// The language chooser's list, its OK and its help.
#include "shell/frmlanguage.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "shell/frmvarelo.h"
#include "shell/helptopics.h"
#include "shell/languagefiles.h"
#include "shell/progdirs.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFrmLanguage::TFrmLanguage(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmLanguage"));
  setWindowTitle(QStringLiteral("BF_Language"));
  resize(520, 300);
  auto *layout = new QVBoxLayout(this);
  auto *bar = new QToolBar(this);
  SButOK = AddToolButton(bar, QStringLiteral("SButOK"), QStringLiteral("BF_accept changes"),
                         QStringLiteral("OK"));
  SButOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  SBHelp =
      AddToolButton(bar, QStringLiteral("SBHelp"), QStringLiteral("BF_Help"), QStringLiteral("?"));
  SBHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  layout->addWidget(bar);
  RLDataFiles = new TReportListView(this);
  RLDataFiles->setObjectName(QStringLiteral("RLDataFiles"));
  RLDataFiles->SetNrOfColumns(2);
  RLDataFiles->SetRowSelectMode(1);
  RLDataFiles->installEventFilter(this);
  RLDataFiles->OnDblClick = [this](QObject *) { BButOKClick(); };
  layout->addWidget(RLDataFiles, 1);
  connect(SButOK, &QToolButton::clicked, this, &TFrmLanguage::BButOKClick);
  connect(SBHelp, &QToolButton::clicked, this, &TFrmLanguage::SBHelpClick);
  Translate();
}

void TFrmLanguage::ScanDataFiles(const QString &MsgCaption) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setWindowTitle(Translator->Translate(MsgCaption));
  if (!QFileInfo(HomeDir).isDir()) {
    // Override cursors stack, so each way out must restore the one set above. Here that comes
    // before the message, which would otherwise show under the wait cursor.
    QApplication::restoreOverrideCursor();
    MsgDialog(Translator->Translate(QStringLiteral("MSG_INVALID_DIRECTORY"), {HomeDir}), mtError,
              {mbOK}, 0);
    return;
  }
  const std::vector<TLanguageFileEntry> files = ScanLanguageFiles(HomeDir);
  // Painting stays off while rows are replaced and columns fitted; it must be switched on again
  // below, or the list would not show its new content.
  RLDataFiles->SetSuppressPaint(true);
  RLDataFiles->Clear();
  RLDataFiles->SetNrOfColumns(2);
  RLDataFiles->SetNrOfRows(int(files.size()));
  // Rows and columns of the list count from 1, the vector from 0: with 3 files, rows 1 to 3 take
  // entries 0 to 2. With no files the loop does not run.
  for (int r = 1; r <= int(files.size()); ++r) {
    RLDataFiles->SetElem(1, r, files[size_t(r - 1)].Path);
    RLDataFiles->SetElem(2, r, files[size_t(r - 1)].Language);
  }
  FitColumns();
  RLDataFiles->SetSuppressPaint(false);
  if (FrmVarelo) FrmVarelo->ResetStatusBar();
  QApplication::restoreOverrideCursor();
}

// The dialog is accepted even without a selected row, so the caller must test Filename and not
// only the result.
void TFrmLanguage::BButOKClick() {
  const int row = RLDataFiles->FirstSelectedRow();
  Filename = row > 0 ? RLDataFiles->GetElem(1, row) : QString();
  accept();
}

void TFrmLanguage::SBHelpClick() {
  ShowHelpTopic(HelpTopicId);
}

void TFrmLanguage::showEvent(QShowEvent *event) {
  // The headings are set after Translate, and the columns are fitted last because a translated
  // heading can need another width.
  Translate();
  RLDataFiles->SetColName(1, Translator->Translate(QStringLiteral("Filename")));
  RLDataFiles->SetColName(2, Translator->Translate(QStringLiteral("Language")));
  FitColumns();
  TSmallDialog::showEvent(event);
}

void TFrmLanguage::resizeEvent(QResizeEvent *event) {
  TSmallDialog::resizeEvent(event);
  FitColumns();
}

// The language fits its texts and the file name fills the rest of the list.
void TFrmLanguage::FitColumns() {
  // The second column goes first, since the first one takes the room that is left.
  RLDataFiles->AutoColWidth(2, true, 16);
  RLDataFiles->ExpandColWidth(1, 0);
  RLDataFiles->setMinimumWidth(RLDataFiles->WidthShowingHeading(1, 0));
}

bool TFrmLanguage::eventFilter(QObject *watched, QEvent *event) {
  // Enter in the list counts as OK. Returning true keeps the key from the list and the dialog,
  // which could act on it a second time.
  if (watched == RLDataFiles && IsEnterKey(event)) {
    BButOKClick();
    return true;
  }
  return TSmallDialog::eventFilter(watched, event);
}

void TFrmLanguage::done(int r) {
  // OK, Escape and the close box all end in done, so clearing here covers each way of cancelling.
  // Without it, a file chosen in an earlier run of the same dialog would still be there.
  if (r != Accepted) Filename.clear();
  TSmallDialog::done(r);
}
