// The CSV save options dialog.
#include "dataedit/frmexportcsv.h"

#include "controls/numspin.h"
#include "controls/translator.h"
#include "shell/commdata.h"
#include "shell/preferences.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

// Keeps the CSV save choices in the widgets themselves: the getters read them and the setters
// write them, so there is no second copy to keep in step. The constructor fills the lists before
// it presets separator and digits through the same setters a caller uses, and translates the
// finished dialog last.
TFrmExportCsv::TFrmExportCsv(QWidget *parent) : TCSVOptionsDialog(parent) {
  setObjectName(QStringLiteral("FrmExportCsv"));
  setWindowTitle(QStringLiteral("BF_Export CSV File"));
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(NewButtonRow("BF_save the data using the setup below", "export_csv"));

  // The separator list without its "unknown" item: the codes from blank on.
  CBoxCSVSep = new QComboBox(this);
  CBoxCSVSep->setObjectName(QStringLiteral("CBoxCSVSep"));
  FillSeparatorBox(CBoxCSVSep);
  CBoxCSVSep->removeItem(0);
  CBoxDecSep = new QComboBox(this);
  CBoxDecSep->setObjectName(QStringLiteral("CBoxDecSep"));
  FillDecimalBox(CBoxDecSep);
  SEDigits = new TSpinField(this);
  SEDigits->setObjectName(QStringLiteral("SEDigits"));
  // The bounds are what LimitExportPrecision makes of 0 and of 1000, so the field follows that
  // function's limits without repeating them.
  SEDigits->setRange(LimitExportPrecision(0), LimitExportPrecision(1000));
  CBoxEncoding = new QComboBox(this);
  CBoxEncoding->setObjectName(QStringLiteral("CBoxEncoding"));
  CBoxEncoding->addItems({QStringLiteral("Windows-1252"), QStringLiteral("UTF-8")});
  auto *form = new QFormLayout;
  AddLabelledRow(form, this, "BF_Field separator", CBoxCSVSep);
  AddLabelledRow(form, this, "BF_Decimal separator", CBoxDecSep);
  AddLabelledRow(form, this, "BF_No. of Significant Export Digits", SEDigits);
  AddLabelledRow(form, this, "BF_Encoding", CBoxEncoding);
  layout->addLayout(form);
  SetSeparator(CSVSeparator);
  SetDigits(ExportPrecision);
  if (Translator) Translator->TranslateComponent(this);
}

int TFrmExportCsv::Separator() const {
  // With the first item removed, index 0 is code 1 (blank) and index 4 is code 5 (tab); no
  // selection, index -1, gives 0.
  return CBoxCSVSep->currentIndex() + 1;
}

void TFrmExportCsv::SetSeparator(int Code) {
  // A code without an item, such as 0, leaves the selection as it is.
  if (Code >= 1 && Code <= CBoxCSVSep->count()) CBoxCSVSep->setCurrentIndex(Code - 1);
}

QString TFrmExportCsv::DecimalSeparator() const {
  return DecimalOfItem(CBoxDecSep);
}

void TFrmExportCsv::SetDecimalSeparator(const QString &Decimal) {
  SelectDecimal(CBoxDecSep, Decimal);
}

int TFrmExportCsv::Digits() const {
  return SEDigits->value();
}

void TFrmExportCsv::SetDigits(int Value) {
  SEDigits->setValue(Value);
}

int TFrmExportCsv::Encoding() const {
  return CBoxEncoding->currentIndex();
}

void TFrmExportCsv::SetEncoding(int Value) {
  // Any value but 1 selects Windows-1252, so the box cannot end up without a selection.
  CBoxEncoding->setCurrentIndex(Value == 1 ? 1 : 0);
}
