// The simple text import window.
#include "dataedit/frmsimpletextimport.h"

#include "controls/translator.h"
#include "dataedit/frmimportcsv.h"
#include "dataedit/frmimportparts.h"
#include "dataedit/frmpreviewinstall.h"
#include "dataedit/simpletextimport.h"
#include "dataedit/textextraction.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/frmfilecommands.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Imports a separated text table in two stages: the lines are listed with a check box each, then
// the file is read again into a preview table without the checked lines. File and clipboard share
// one path, since clipboard text is first written to a scratch file and DFileName names the source
// in both cases. RebuildPreview is the single place where source, ignored lines, separator and
// headings come together. Copying to the data matrix takes the preview table as it stands, so it
// is possible on the preview page only.
QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

const QColor IgnoredText(192, 192, 192);

}  // namespace

TFrmSimpleTextImport::TFrmSimpleTextImport(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmSimpleTextImport"));
  setWindowTitle(QStringLiteral("BF_Simple Text Import"));
  resize(640, 480);
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  SButLoadDataFile = ImportTextButton(this, "SButLoadDataFile", "BF_Load Text File");
  SButLoadFromClipBd = ImportTextButton(this, "SButLoadFromClipBd", "BF_Paste from Clipboard");
  SButCopyToDContainer = ImportTextButton(this, "SButCopyToDContainer", "BF_Copy to Data Matrix");
  // Disabled until PageChanged finds the preview page open and a source loaded.
  SButCopyToDContainer->setEnabled(false);
  SBHelp = ImportTextButton(this, "SBHelp", "?");
  CBoxCSVSep = new QComboBox(this);
  CBoxCSVSep->setObjectName(QStringLiteral("CBoxCSVSep"));
  FillSeparatorBox(CBoxCSVSep);
  CBoxCSVSep->setCurrentIndex(5);
  for (QWidget *w :
       {static_cast<QWidget *>(SButLoadDataFile), static_cast<QWidget *>(SButLoadFromClipBd),
        static_cast<QWidget *>(CBoxCSVSep), static_cast<QWidget *>(SButCopyToDContainer)})
    tools->addWidget(w);
  tools->addStretch();
  tools->addWidget(SBHelp);
  tools->addWidget(NewMDIToggle(this));
  layout->addLayout(tools);
  auto *options = new QHBoxLayout;
  options->addWidget(
      NewHeadingsGroup(this, QStringLiteral("BF_Does the text file contain headings?"), RGHeaders));
  RGHeaders[1]->setChecked(true);
  LblDataFName = new QLabel(QStringLiteral("-"), this);
  LblDataFName->setObjectName(QStringLiteral("LblDataFName"));
  options->addWidget(LblDataFName, 1);
  layout->addLayout(options);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  TSDataFile = new QWidget;
  TSDataFile->setObjectName(QStringLiteral("TSDataFile"));
  auto *listLayout = new QVBoxLayout(TSDataFile);
  RLDataFile = new QTableWidget(0, 3, TSDataFile);
  RLDataFile->setObjectName(QStringLiteral("RLDataFile"));
  RLDataFile->setHorizontalHeaderLabels(
      {QStringLiteral("##"), Tr(QStringLiteral("Ignore")), Tr(QStringLiteral("Data"))});
  RLDataFile->verticalHeader()->hide();
  RLDataFile->horizontalHeader()->setStretchLastSection(true);
  RLDataFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listLayout->addWidget(RLDataFile);
  TSPreview = new QWidget;
  TSPreview->setObjectName(QStringLiteral("TSPreview"));
  auto *previewLayout = new QVBoxLayout(TSPreview);
  NTData = new TNTabEd(TSPreview);
  NTData->setObjectName(QStringLiteral("NTData"));
  NTData->SetDataReadOnly(true);
  previewLayout->addWidget(NTData);
  PageControl->addTab(TSDataFile, QStringLiteral("BF_Data File"));
  PageControl->addTab(TSPreview, QStringLiteral("BF_Preview"));
  layout->addWidget(PageControl, 1);
  // The signals are connected after the controls have their first values and pages. Otherwise
  // setCurrentIndex and the first addTab would already start a preview during construction.
  connect(SButLoadDataFile, &QToolButton::clicked, this, [this] { SButLoadDataFileClick(); });
  connect(SButLoadFromClipBd, &QToolButton::clicked, this, [this] { SButLoadFromClipBdClick(); });
  connect(SButCopyToDContainer, &QToolButton::clicked, this,
          [this] { SButCopyToDContainerClick(); });
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("import_simpletext")); });
  connect(CBoxCSVSep, &QComboBox::currentIndexChanged, this, [this] { RebuildPreview(); });
  // The clicked signal answers the user only, so setting a button with setChecked does not rebuild
  // the preview.
  for (QRadioButton *b : RGHeaders)
    connect(b, &QRadioButton::clicked, this, [this] { RebuildPreview(); });
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
  // Greys the number and the text of an ignored line. setForeground raises itemChanged again, but
  // for column 0 or 2, and the column test ends the recursion there. The preview is not rebuilt
  // here; that happens when its page is opened.
  connect(RLDataFile, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
    if (item->column() != 1) return;
    const bool ignored = item->checkState() == Qt::Checked;
    for (int c : {0, 2})
      if (QTableWidgetItem *other = RLDataFile->item(item->row(), c))
        other->setForeground(ignored ? QBrush(IgnoredText) : QBrush());
  });
  if (Translator) Translator->TranslateComponent(this);
  InstallWindowFrame(this, QStringLiteral("TFrmSimpleTextImport"),
                     QStringLiteral("Simple Text Import"), fcFree);
}

// The button's index is the heading mode given to BuildSimplePreview; without a checked button it
// is 0.
int TFrmSimpleTextImport::Headings() const {
  for (size_t i = 0; i < RGHeaders.size(); ++i)
    if (RGHeaders[i]->isChecked()) return int(i);
  return 0;
}

void TFrmSimpleTextImport::FillList(const QStringList &Lines, bool Abbreviated, bool NoteInData) {
  // Each setItem would otherwise raise itemChanged and run the greying handler. The items are made
  // new, so ignore marks from an earlier source are gone after a load.
  const QSignalBlocker quiet(RLDataFile);
  RLDataFile->setUpdatesEnabled(false);
  RLDataFile->setRowCount(int(Lines.size()));
  for (int i = 0; i < Lines.size(); ++i) {
    // The number is padded to five digits: row 6 shows 00007. Longer numbers are not cut.
    RLDataFile->setItem(i, 0,
                        new QTableWidgetItem(QStringLiteral("%1").arg(i + 1, 5, 10, QChar(u'0'))));
    auto *check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    check->setCheckState(Qt::Unchecked);
    RLDataFile->setItem(i, 1, check);
    RLDataFile->setItem(i, 2, new QTableWidgetItem(TabsShown(Lines[i])));
  }
  // The note about a shortened list goes to the last row. With NoteInData it replaces the text of
  // that line, otherwise it stands beside the check box and the line stays readable.
  if (Abbreviated && !Lines.isEmpty()) {
    const QString note = Tr(QStringLiteral("MSG_DATAFILE_ABBREV"));
    if (NoteInData)
      RLDataFile->item(int(Lines.size()) - 1, 2)->setText(note);
    else
      RLDataFile->item(int(Lines.size()) - 1, 1)->setText(note);
  }
  LineCnt = int(Lines.size());
  RLDataFile->resizeColumnToContents(0);
  RLDataFile->resizeColumnToContents(1);
  RLDataFile->setUpdatesEnabled(true);
}

void TFrmSimpleTextImport::SButLoadDataFileClick() {
  const QString name = ChooseTextFile();
  if (!name.isEmpty()) LoadDataFile(name);
}

void TFrmSimpleTextImport::LoadDataFile(const QString &FName) {
  // The lines are read into locals first, so an unreadable file leaves the list, the file name and
  // the preview as they were.
  QStringList lines;
  bool abbreviated = false;
  if (!ListedLinesOfFile(FName, lines, abbreviated)) {
    ErrorBox(Translated(QStringLiteral("MSG_CANNOT_READ_FILE"), {FName}));
    return;
  }
  // If the preview was open, this runs PageChanged, which disables the copy button until the
  // preview is opened again.
  PageControl->setCurrentWidget(TSDataFile);
  LblDataFName->setText(FName);
  // Must be set before RebuildPreview, which reads from this file and not from the list.
  DFileName = FName;
  FillList(lines, abbreviated, false);
  RebuildPreview();
}

void TFrmSimpleTextImport::SButLoadFromClipBdClick() {
  // After trimming, a clipboard that holds only white space is refused like an empty one.
  const QString text = QApplication::clipboard()->text().trimmed();
  if (text.isEmpty()) {
    ErrorBox(Translated(QStringLiteral("MSG_CANNOT_LOAD_CLIPBD")));
    return;
  }
  PageControl->setCurrentWidget(TSDataFile);
  const QStringList parts = ListedPartsOfText(text);
  FillList(parts, parts.size() >= MaxListedLines, true);
  // The preview reads files only, so the clipboard text becomes one in the scratch directory.
  const QString aux = QDir(ScratchDir).filePath(QStringLiteral("auxclipbd.txt"));
  if (!WriteClipboardText(aux, text)) {
    ErrorBox(Translated(QStringLiteral("MSG_CANNOT_PROCESS_DATA"), {QStringLiteral("254")}));
    return;
  }
  DFileName = aux;
  RebuildPreview();
}

// Lines count from 1 and table rows from 0. A line outside the list has no item and is passed
// over. The greying follows through itemChanged, but the preview stays as it is until it is
// rebuilt.
void TFrmSimpleTextImport::SetIgnored(int Line, bool Ignored) {
  if (QTableWidgetItem *item = RLDataFile->item(Line - 1, 1))
    item->setCheckState(Ignored ? Qt::Checked : Qt::Unchecked);
}

void TFrmSimpleTextImport::RebuildPreview() {
  // Holds line numbers from 1, as SetIgnored does: checks in rows 0 and 4 give 1 and 5.
  TIntArray skip;
  for (int i = 0; i < RLDataFile->rowCount(); ++i)
    if (RLDataFile->item(i, 1) && RLDataFile->item(i, 1)->checkState() == Qt::Checked)
      skip.push_back(i + 1);
  // Without a source this table stays empty, and taking it over below clears the preview.
  TDataTable read;
  int code = 0;
  if (!DFileName.isEmpty()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    code = BuildSimplePreview(DFileName, QDir(ScratchDir).filePath(QStringLiteral("$$aux.txt")),
                              skip, CBoxCSVSep->currentIndex(), Headings(), read);
    // Restored before a possible error box, so the message does not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
  }
  // Painting is held back while the contents are exchanged, so the grid does not draw a
  // half-replaced table.
  NTData->SetSuppressPaint(true);
  NTData->Data->TakeContentsOf(read);
  NTData->SetSuppressPaint(false);
  if (code != 0)
    ErrorBox(Translated(QStringLiteral("MSG_CANNOT_PROCESS_DATA"), {QString::number(code)}));
}

void TFrmSimpleTextImport::PageChanged() {
  const bool preview = PageControl->currentWidget() == TSPreview;
  // Rebuilt on every visit, because the check boxes may have changed since the last one.
  if (preview) RebuildPreview();
  SButCopyToDContainer->setEnabled(preview && !DFileName.isEmpty());
}

void TFrmSimpleTextImport::SButCopyToDContainerClick() {
  // The same condition as for the button, repeated because this public method can also be called
  // directly.
  if (PageControl->currentWidget() != TSPreview || DFileName.isEmpty()) return;
  InstallPreviewAsDataSet(this, *NTData->Data);
}
