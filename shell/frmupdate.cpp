// The update window: the list check, the download run and the hand-over to relocan.
#include "shell/frmupdate.h"

#include "controls/messagedialog.h"
#include "controls/progbar/progbar.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "controls/urllab.h"
#include "foundation/numtotext.h"
#include "foundation/registryhelpers.h"
#include "foundation/shellopen.h"
#include "foundation/singleshot.h"
#include "shell/commdata.h"
#include "shell/frmvarelo.h"
#include "shell/helptopics.h"
#include "shell/updatesignature.h"
#include "shell/webaddresses.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char *Key, const QStringList &Params = {}) {
  return Translator->Translate(QLatin1String(Key), Params);
}

QToolButton *AddButton(QWidget *Parent, QHBoxLayout *Bar, const char *Name, const QString &Text,
                       QStyle::StandardPixmap Icon) {
  auto *button = new QToolButton(Parent);
  button->setObjectName(QLatin1String(Name));
  button->setText(Text);
  button->setIcon(QApplication::style()->standardIcon(Icon));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  Bar->addWidget(button);
  return button;
}

QLabel *AddLabel(QWidget *Parent, const char *Name, const QString &Text) {
  auto *label = new QLabel(Text, Parent);
  label->setObjectName(QLatin1String(Name));
  return label;
}

}  // namespace

// A registry error gives an empty string, so callers handle an unreadable setting like an empty
// one.
QString TFrmUpdate::Setting(const char *Name) {
  try {
    return GetRegValue(HKEY_CURRENT_USER, MainRegKey, QLatin1String(Name));
  } catch (const ERegistryException &) {
    return {};
  }
}

// The translated text receives the raw bits in hexadecimal as its parameter.
QString UpdateErrorMessage(int Bits) {
  return Translator->Translate(ErrorBitsToText(Bits), {Hex(Bits, 8)});
}

// Sets up the window and its default hooks but starts no check: that begins with showEvent, which
// starts Timer1, whose timeout calls Timer1Timer and through it GetUpdateInfo.
TFrmUpdate::TFrmUpdate(QWidget *owner)
    : QDialog(owner), FClient(std::make_unique<TUpdateClient>()), Timer1(NewSingleShot()) {
  setObjectName(QStringLiteral("FrmUpdate"));
  setWindowTitle(QStringLiteral("BF_Automatic Varelo Update"));
  BuildControls();
  Timer1->OnTimeout = [this] { Timer1Timer(); };
  // The hook starts the program detached, so it keeps running after this one has closed.
  OnStartRelocan = [](const QString &program, const QStringList &args, const QString &folder) {
    return QProcess::startDetached(program, args, folder);
  };
  OnCloseProgram = [] {
    if (FrmVarelo) FrmVarelo->close();
  };
  // processEvents keeps the window responsive, the Abort button included, while data arrives. The
  // length check avoids a division by zero; 250000 of 1000000 bytes sets the bar to 25.
  FClient->OnProgress = [this](qint64 received) {
    QCoreApplication::processEvents();
    if (UDFileLeng > 0) PBarProgress->SetValue(double(received) / UDFileLeng * 100);
  };
}

TFrmUpdate::~TFrmUpdate() {
  // Only the instance that the global pointer names clears it, so destroying another window leaves
  // the pointer intact.
  if (FrmUpdate == this) FrmUpdate = nullptr;
}

// Texts starting with BF_ are translation keys. They are set untranslated here and replaced when
// showEvent translates the whole window.
void TFrmUpdate::BuildControls() {
  resize(620, 460);
  auto *layout = new QVBoxLayout(this);
  auto *bar = new QHBoxLayout;
  SButHelp = AddButton(this, bar, "SButHelp", QString(), QStyle::SP_MessageBoxQuestion);
  SButHelp->setToolTip(QStringLiteral("BF_Help"));
  SButUpdate =
      AddButton(this, bar, "SButUpdate", QStringLiteral("BF_Update"), QStyle::SP_ArrowDown);
  SButAbort = AddButton(this, bar, "SButAbort", QStringLiteral("BF_Abort"), QStyle::SP_BrowserStop);
  SButUseCurrent = AddButton(this, bar, "SButUseCurrent", QStringLiteral("BF_Use Current Version"),
                             QStyle::SP_DialogCloseButton);
  SButAbort->setVisible(false);
  SButAbort->setEnabled(false);
  bar->addStretch(1);
  layout->addLayout(bar);

  auto *versions = new QGridLayout;
  versions->addWidget(AddLabel(this, "Label1", QStringLiteral("BF_Current Varelo version:")), 0, 0);
  LblCurrentVers = AddLabel(this, "LblCurrentVers", QStringLiteral("0.000"));
  versions->addWidget(LblCurrentVers, 0, 1);
  versions->addWidget(
      AddLabel(this, "Label2", QStringLiteral("BF_Latest release ready for download:")), 1, 0);
  LblUpdtVers = AddLabel(this, "LblUpdtVers", QStringLiteral("(unknown)"));
  versions->addWidget(LblUpdtVers, 1, 1);
  UrlWhatsNew = new TUrlLab(this);
  UrlWhatsNew->setObjectName(QStringLiteral("UrlWhatsNew"));
  UrlWhatsNew->setText(QStringLiteral("BF_What's New?"));
  versions->addWidget(UrlWhatsNew, 1, 2, Qt::AlignRight);
  versions->setColumnStretch(1, 1);
  layout->addLayout(versions);

  layout->addWidget(AddLabel(this, "Label3", QStringLiteral("BF_Files to be updated")));
  RL1 = new TReportListView(this);
  RL1->setObjectName(QStringLiteral("RL1"));
  RL1->SetNrOfColumns(4);
  // The tick boxes in column 1 are what CountMarkedFiles reads back.
  RL1->SetCheckedCol(1, true);
  FillFileList({});  // the column names show before the first check
  layout->addWidget(RL1, 1);
  FHint = AddLabel(
      this, "Label4",
      QStringLiteral("BF_Click the Update button to start the installation of the latest release."));
  FHint->setWordWrap(true);
  layout->addWidget(FHint);
  PBarProgress = new TProgBar(this);
  PBarProgress->setObjectName(QStringLiteral("PBarProgress"));
  PBarProgress->setFixedHeight(24);
  PBarProgress->SetRange(0, 100);
  PBarProgress->SetValue(0);
  PBarProgress->OnShowValue = [](QObject *, QString &text) { text += u'%'; };
  PBarProgress->installEventFilter(this);
  layout->addWidget(PBarProgress);

  connect(SButHelp, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("update")); });
  connect(SButUpdate, &QToolButton::clicked, this, &TFrmUpdate::SButUpdateClick);
  connect(SButAbort, &QToolButton::clicked, this, &TFrmUpdate::SButAbortClick);
  connect(SButUseCurrent, &QToolButton::clicked, this, &QDialog::close);
}

// FRoots, when set, takes the place of the program's own folders.
TUpdateRoots TFrmUpdate::Roots() const {
  return FRoots ? *FRoots : ProgramUpdateRoots();
}

void TFrmUpdate::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Each showing starts from the idle button state, whatever state the window was closed in.
  // SButUpdate must be visible before the timer fires, because Timer1Timer returns early when it
  // is hidden.
  SButUpdate->setVisible(true);
  SButAbort->setVisible(false);
  SButUseCurrent->setEnabled(true);
  Translator->TranslateComponent(this);
  UrlWhatsNew->SetURL(LatestReleaseURL);
  // The half second lets the window appear before the check, which waits for the list and may open
  // message boxes.
  Timer1->Start(500);
}

// The percentage stays in the middle of the bar, whatever its width.
bool TFrmUpdate::eventFilter(QObject *watched, QEvent *event) {
  if (watched == PBarProgress && event->type() == QEvent::Resize) {
    PBarProgress->SetTextPosX(PBarProgress->width() / 2);
    PBarProgress->SetTextPosY(PBarProgress->height() / 2);
  }
  return QDialog::eventFilter(watched, event);
}

void TFrmUpdate::keyPressEvent(QKeyEvent *event) {
  // The same conditions as EscapeCloses, with Running() as a further one that keeps the window
  // open.
  if (event->key() == Qt::Key_Escape && CloseOnEscape && !CalculationRunning && !Running()) {
    close();
    return;
  }
  if (event->key() == Qt::Key_Escape) return;  // a dialog would close itself otherwise
  QDialog::keyPressEvent(event);
}

// Makes the asynchronous list fetch look like a plain call: a local event loop runs until the
// callback has stored the result and quits it. Gives 0 on success, otherwise the error bits.
int TFrmUpdate::GetUpdateInfo() {
  // The local loop still delivers events, so this method can be entered again while it waits. The
  // second call gives a fault and leaves the list alone.
  if (FFetching || Running()) return uebHttpFault;
  FFetching = true;
  // The old entries go first, so a failed fetch leaves an empty list rather than an outdated one.
  FEntries.clear();
  FillFileList({});
  QString key = Setting("UpdatePublicKey");
  if (key.trimmed().isEmpty()) key = UpdatePublicKeyHex;
  int bits = 0;
  TUpdateList list;
  // quit() has no effect before exec() has begun, so the callback must arrive from the event loop
  // and not from inside FetchList. The locals it captures by reference stay alive while exec()
  // waits.
  QEventLoop loop;
  FClient->FetchList(UpdateBaseAddress(Setting("UpdateURL")), PublicKeyFromHex(key), Roots(),
                     [&](int Bits, const TUpdateList &List) {
                       bits = Bits;
                       list = List;
                       loop.quit();
                     });
  loop.exec();
  FFetching = false;
  // Taken over even when the fetch reports an error; the entries are used only when bits is 0.
  UpdateVersion = list.Version;
  if (bits == 0) {
    FEntries = list.Entries;
    FillFileList(FEntries);
    // Undoes the disabling that Timer1Timer did after an earlier failed or empty check.
    SButUpdate->setEnabled(true);
    PBarProgress->SetValue(0);
  }
  return bits;
}

// Rows and columns of the list view count from 1 and the vector from 0, so row 1 shows Entries[0].
// An empty vector leaves just the column names. Painting is held back until all cells are set.
void TFrmUpdate::FillFileList(const std::vector<TUpdateEntry> &Entries) {
  RL1->SetSuppressPaint(true);
  RL1->SetNrOfRows(int(Entries.size()));
  for (int r = 1; r <= int(Entries.size()); ++r) {
    const TUpdateEntry &e = Entries[r - 1];
    RL1->SetElem(1, r, e.Entry);
    RL1->SetElem(2, r, e.SizeText);
    RL1->SetElem(3, r, e.CRC);
    RL1->SetElem(4, r, e.Sha256);
    RL1->SetElemChecked(1, r, e.Checked);
  }
  RL1->SetColName(1, Tr("File").remove(u'&'));  // the key is also the menu caption
  RL1->SetColName(2, Tr("Size"));
  RL1->SetColName(3, Tr("CRC"));
  RL1->SetColName(4, Tr("SHA-256"));
  RL1->SetSuppressPaint(false);
  FitColumns();
}

// Size and CRC fit their texts, the SHA-256 shows its start, the file takes the rest (at least
// its own width).
void TFrmUpdate::FitColumns() {
  for (int c = 2; c <= 3; ++c) RL1->AutoColWidth(c, true, 12);
  // Columns 2 to 4 get their widths before column 1 is expanded, since what is left over depends
  // on them.
  RL1->SetColWidths(4, 150);
  RL1->AutoColWidth(1, true, 12);
  const int least = RL1->ColWidths(1);
  RL1->ExpandColWidth(1, 8);
  // In a narrow window the expansion can come out below the text width: with least at 200 and an
  // expanded width of 120, the column gets 200.
  RL1->SetColWidths(1, std::max(least, RL1->ColWidths(1)));
}

void TFrmUpdate::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  // The file column takes the remaining width, so it has to be worked out again for each new size.
  FitColumns();
}

// Counts the ticks as the list view holds them now, not the Checked values that came with the
// entries. This relies on FillFileList having made one row for each of FEntries.
int TFrmUpdate::CountMarkedFiles() const {
  int marked = 0;
  for (int r = 1; r <= int(FEntries.size()); ++r) marked += RL1->ElemChecked(1, r) ? 1 : 0;
  return marked;
}

// Runs the check after the window has appeared: without an address it stops with a hint, on an
// error it reports the bits, and otherwise it shows the new version and looks for ticked files.
// Each outcome without something to install disables SButUpdate.
void TFrmUpdate::Timer1Timer() {
  Timer1->Stop();
  PBarProgress->SetValue(0);
  LblCurrentVers->setText(ProgramVersionText());
  // isHidden tells whether the button itself was hidden, regardless of its window. showEvent made
  // it visible, so a hidden one means that the state changed during the delay, and no check is
  // started.
  if (SButUpdate->isHidden()) return;
  // Without an address the built-in placeholder would only give "cannot be found".
  if (!UpdateCheckAtStartPossible(Setting("UpdateURL"))) {
    SButUpdate->setEnabled(false);
    FHint->setText(Tr("MSG_UPDATE_NOADDRESS"));
    MsgDialog(Tr("MSG_UPDATE_NOADDRESS"), mtInformation, {mbOK}, 0);
    return;
  }
  // Puts back the normal hint, which an earlier showing without an address may have replaced.
  FHint->setText(Tr("BF_Click the Update button to start the installation of the latest release."));
  const int bits = GetUpdateInfo();
  if (bits) {
    SButUpdate->setEnabled(false);
    MsgDialog(UpdateErrorMessage(bits), mtError, {mbOK}, 0);
    return;
  }
  // Reached only after a successful fetch, so the label keeps its former text after an error.
  LblUpdtVers->setText(UpdateVersion);
  // GetUpdateInfo has just enabled the button, so it is disabled again when no file is ticked.
  if (CountMarkedFiles() == 0) {
    SButUpdate->setEnabled(false);
    MsgDialog(Tr("MSG_ALREADY_UPTODATE"), mtInformation, {mbOK}, 0);
  }
}
