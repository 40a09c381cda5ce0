// The CSV import options dialog.
#include "dataedit/frmimportcsv.h"

#include "controls/translator.h"
#include "shell/commdata.h"
#include "shell/helptopics.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the CSV import options dialog from small helpers that fill its boxes, rows and heading
// group. The separator choice is read and written as a plain item index, so the order of the items
// below is part of the interface. The heading choice is held twice, as two flags and as four radio
// buttons: a click writes the flags, and setting a flag checks the matching button. The base
// dialog makes the button row and handles the keys; NewButtonRow must have run before Return can
// press OK.
void FillSeparatorBox(QComboBox *Box) {
  Box->addItems({QStringLiteral("  (unknown)"), QStringLiteral("  (blank)"),
                 QStringLiteral("; (semicolon)"), QStringLiteral(", (comma)"),
                 QStringLiteral(": (colon)"), QStringLiteral("  (tab)")});
}

void FillDecimalBox(QComboBox *Box) {
  Box->addItems({QStringLiteral(". (point)"), QStringLiteral(", (comma)")});
}

// With no item selected the index is -1, which also yields the point.
QString DecimalOfItem(const QComboBox *Box) {
  return Box->currentIndex() == 1 ? QStringLiteral(",") : QStringLiteral(".");
}

void SelectDecimal(QComboBox *Box, const QString &Decimal) {
  Box->setCurrentIndex(Decimal == u"," ? 1 : 0);
}

void AddLabelledRow(QFormLayout *Layout, QWidget *Owner, const char *Caption, QWidget *Field) {
  auto *label = new QLabel(QLatin1String(Caption), Owner);
  label->setBuddy(Field);
  Layout->addRow(label, Field);
}

QWidget *NewHeadingsGroup(QWidget *Owner, const QString &Title,
                          std::array<QRadioButton *, 4> &Items) {
  auto *box = new QGroupBox(Title, Owner);
  box->setObjectName(QStringLiteral("RGHeaders"));
  auto *layout = new QVBoxLayout(box);
  const std::array<const char *, 4> texts = {"BF_no headings at all", "BF_column headings only",
                                             "BF_row headings only",
                                             "BF_both row and column headings"};
  // The index i is the item number that RGHeadersClick later decodes, so the order of the texts
  // must match HeadingItemHasColumns and HeadingItemHasRows.
  for (size_t i = 0; i < Items.size(); ++i) {
    Items[i] = new QRadioButton(QLatin1String(texts[i]), box);
    Items[i]->setObjectName(QStringLiteral("RGHeaders%1").arg(i));
    layout->addWidget(Items[i]);
  }
  return box;
}

TFrmImportCsv::TFrmImportCsv(QWidget *parent) : TCSVOptionsDialog(parent) {
  setObjectName(QStringLiteral("FrmImportCsv"));
  setWindowTitle(QStringLiteral("BF_Import CSV File"));
  auto *layout = new QVBoxLayout(this);
  LblFName = new QLabel(QStringLiteral("-"), this);
  LblFName->setObjectName(QStringLiteral("LblFName"));
  layout->addWidget(LblFName);
  CBoxCSVSep = new QComboBox(this);
  CBoxCSVSep->setObjectName(QStringLiteral("CBoxCSVSep"));
  FillSeparatorBox(CBoxCSVSep);
  // Semicolon is preselected; the box must be filled first, as an empty one has no item 2 to
  // select.
  CBoxCSVSep->setCurrentIndex(2);
  CBoxDecSep = new QComboBox(this);
  CBoxDecSep->setObjectName(QStringLiteral("CBoxDecSep"));
  FillDecimalBox(CBoxDecSep);
  auto *separators = new QFormLayout;
  AddLabelledRow(separators, this, "BF_Field separator", CBoxCSVSep);
  AddLabelledRow(separators, this, "BF_Decimal separator", CBoxDecSep);
  layout->addLayout(separators);
  layout->addWidget(
      NewHeadingsGroup(this, QStringLiteral("BF_Does the CSV file contain headings?"), RGHeaders));
  // Item 3 matches the initial flags, both true.
  RGHeaders[3]->setChecked(true);
  for (size_t i = 0; i < RGHeaders.size(); ++i)
    connect(RGHeaders[i], &QRadioButton::clicked, this, [this, i] { RGHeadersClick(int(i)); });
  // Inserted at index 0, the button row appears above the file name although it is created last.
  layout->insertLayout(0, NewButtonRow("BF_import the data using the setup below", "import_csv"));
  // Runs last, when all the child widgets exist.
  if (Translator) Translator->TranslateComponent(this);
}

QLayout *TCSVOptionsDialog::NewButtonRow(const char *OKText, const char *HelpTopic) {
  auto *buttons = new QHBoxLayout;
  SButOK = new QToolButton(this);
  SButOK->setObjectName(QStringLiteral("SButOK"));
  SButOK->setText(QLatin1String(OKText));
  SButOK->setToolButtonStyle(Qt::ToolButtonTextOnly);
  SBHelp = new QToolButton(this);
  SBHelp->setObjectName(QStringLiteral("SBHelp"));
  SBHelp->setText(QStringLiteral("?"));
  buttons->addWidget(SButOK);
  buttons->addStretch();
  buttons->addWidget(SBHelp);
  connect(SButOK, &QToolButton::clicked, this, &QDialog::accept);
  // The lambda keeps its own QString, so the caller's character pointer need not outlive this
  // call.
  const QString topic = QLatin1String(HelpTopic);
  connect(SBHelp, &QToolButton::clicked, this, [topic] { ShowHelpTopic(topic); });
  return buttons;
}

int TFrmImportCsv::Separator() const {
  return CBoxCSVSep->currentIndex();
}

void TFrmImportCsv::SetSeparator(int Code) {
  // A code outside the list, such as -1 or 6, leaves the current choice as it is.
  if (Code >= 0 && Code < CBoxCSVSep->count()) CBoxCSVSep->setCurrentIndex(Code);
}

QString TFrmImportCsv::DecimalSeparator() const {
  return DecimalOfItem(CBoxDecSep);
}

void TFrmImportCsv::SetDecimalSeparator(const QString &Decimal) {
  SelectDecimal(CBoxDecSep, Decimal);
}

void TFrmImportCsv::SetColHeaders(bool On) {
  IncludeColHeaders = On;
  SelectHeadingItem();
}

void TFrmImportCsv::SetRowHeaders(bool On) {
  IncludeRowHeaders = On;
  SelectHeadingItem();
}

void TFrmImportCsv::SelectHeadingItem() {
  // Columns count 1 and rows 2, so rows alone give item 2 and both give 1 + 2 = 3. setChecked does
  // not emit clicked, so RGHeadersClick is not called back from here.
  RGHeaders[int(IncludeColHeaders) + 2 * int(IncludeRowHeaders)]->setChecked(true);
}

void TFrmImportCsv::RGHeadersClick(int Item) {
  IncludeColHeaders = HeadingItemHasColumns(Item);
  IncludeRowHeaders = HeadingItemHasRows(Item);
}

void TCSVOptionsDialog::keyPressEvent(QKeyEvent *event) {
  // Returning before QDialog sees the key keeps Escape from rejecting the dialog.
  if (event->key() == Qt::Key_Escape && (!CloseOnEscape || CalculationRunning)) {
    event->ignore();
    return;
  }
  // The OK button is a tool button, which a dialog does not press on Return by itself.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on the numeric pad carries KeypadModifier, so that bit is masked out; with Ctrl, Shift
  // or Alt held the key goes on to QDialog.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    SButOK->click();
    return;
  }
  QDialog::keyPressEvent(event);
}
