// The CSV import options dialog.
#include "dataedit/frmimportcsv.h"

#include "controls/translator.h"
#include "shell/commdata.h"
#include "shell/helptopics.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

void FillSeparatorBox(QComboBox *Box) {
  Box->addItems({QStringLiteral("  (unknown)"), QStringLiteral("  (blank)"),
                 QStringLiteral("; (semicolon)"), QStringLiteral(", (comma)"),
                 QStringLiteral(": (colon)"), QStringLiteral("  (tab)")});
}

QWidget *NewHeadingsGroup(QWidget *Owner, const QString &Title,
                          std::array<QRadioButton *, 4> &Items) {
  auto *box = new QGroupBox(Title, Owner);
  box->setObjectName(QStringLiteral("RGHeaders"));
  auto *layout = new QVBoxLayout(box);
  const std::array<const char *, 4> texts = {"BF_no headings at all", "BF_column headings only",
                                             "BF_row headings only",
                                             "BF_both row and column headings"};
  for (size_t i = 0; i < Items.size(); ++i) {
    Items[i] = new QRadioButton(QLatin1String(texts[i]), box);
    Items[i]->setObjectName(QStringLiteral("RGHeaders%1").arg(i));
    layout->addWidget(Items[i]);
  }
  return box;
}

TFrmImportCsv::TFrmImportCsv(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmImportCsv"));
  setWindowTitle(QStringLiteral("BF_Import CSV File"));
  auto *layout = new QVBoxLayout(this);
  LblFName = new QLabel(QStringLiteral("-"), this);
  LblFName->setObjectName(QStringLiteral("LblFName"));
  layout->addWidget(LblFName);
  CBoxCSVSep = new QComboBox(this);
  CBoxCSVSep->setObjectName(QStringLiteral("CBoxCSVSep"));
  FillSeparatorBox(CBoxCSVSep);
  CBoxCSVSep->setCurrentIndex(2);
  layout->addWidget(CBoxCSVSep);
  layout->addWidget(
      NewHeadingsGroup(this, QStringLiteral("BF_Does the CSV file contain headings?"), RGHeaders));
  RGHeaders[3]->setChecked(true);
  for (size_t i = 0; i < RGHeaders.size(); ++i)
    connect(RGHeaders[i], &QRadioButton::clicked, this, [this, i] { RGHeadersClick(int(i)); });
  auto *buttons = new QHBoxLayout;
  SButOK = new QToolButton(this);
  SButOK->setObjectName(QStringLiteral("SButOK"));
  SButOK->setText(QStringLiteral("BF_import the data using the setup below"));
  SButOK->setToolButtonStyle(Qt::ToolButtonTextOnly);
  SBHelp = new QToolButton(this);
  SBHelp->setObjectName(QStringLiteral("SBHelp"));
  SBHelp->setText(QStringLiteral("?"));
  buttons->addWidget(SButOK);
  buttons->addStretch();
  buttons->addWidget(SBHelp);
  layout->insertLayout(0, buttons);
  connect(SButOK, &QToolButton::clicked, this, &QDialog::accept);
  connect(SBHelp, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("import_csv")); });
  if (Translator) Translator->TranslateComponent(this);
}

int TFrmImportCsv::Separator() const {
  return CBoxCSVSep->currentIndex();
}

void TFrmImportCsv::SetSeparator(int Code) {
  if (Code >= 0 && Code < CBoxCSVSep->count()) CBoxCSVSep->setCurrentIndex(Code);
}

void TFrmImportCsv::RGHeadersClick(int Item) {
  IncludeColHeaders = HeadingItemHasColumns(Item);
  IncludeRowHeaders = HeadingItemHasRows(Item);
}

void TFrmImportCsv::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && (!CloseOnEscape || CalculationRunning)) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}
