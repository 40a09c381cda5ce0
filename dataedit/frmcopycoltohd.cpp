// The dialog that copies a column into the row headings.
#include "dataedit/frmcopycoltohd.h"

#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/frmparts.h"
#include "datatable/datatable.h"
#include "shell/broadcast.h"
#include "shell/currentdataset.h"
#include "shell/frmselvar.h"
#include "shell/helptopics.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Lets the user turn one column of the current data table into row names. Showing the dialog
// limits the column number to the table and saves the present names in HdBak; the column choice
// then decides which format controls are usable. Execute gathers the controls into a
// TRowHeadingFormat, has it checked, writes the names and announces the change, and undo puts
// HdBak back and announces again.
TNumIO2 *IntInput(QWidget *Owner, const char *Name, const char *Label, int Low, int High,
                  int Value) {
  auto *input = new TNumIO2(Owner);
  input->setObjectName(QLatin1String(Name));
  input->SetInputFormat(itInt);
  input->SetRangeLow(Low);
  input->SetRangeHigh(High);
  input->SetValue(Value);
  input->SetLeftText(TranslatedCaption(QString::fromUtf8(Label)));
  input->SetLeftSpace(130);
  input->setMinimumSize(200, 24);
  return input;
}

QLineEdit *TextInput(QWidget *Owner, const char *Name) {
  auto *edit = new QLineEdit(Owner);
  edit->setObjectName(QLatin1String(Name));
  return edit;
}

}  // namespace

TFrmCopyColToHd::TFrmCopyColToHd(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmCopyColToHd"));
  setWindowTitle(QStringLiteral("BF_Copy Column to Row Headings"));
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  SButExecute =
      NewToolButton(this, "SButExecute", "BF_Create Headings", "BF_generate the row headings");
  SButOops = NewToolButton(this, "SButOops", "BF_Undo", "BF_undo the generation of the headings");
  SButOops->setEnabled(false);
  QToolButton *help = NewToolButton(this, "SBHelp", "?", "BF_Help");
  for (QToolButton *b : {SButExecute, SButOops, help}) tools->addWidget(b);
  tools->addStretch();
  layout->addLayout(tools);
  auto *col = new QHBoxLayout;
  NIOCol = IntInput(this, "NIOCol", "BF_Column to be Copied", 1, 1, 1);
  SButSelCol = NewToolButton(this, "SButSelCol", "...", "");
  EdColName = TextInput(this, "EdColName");
  EdColName->setReadOnly(true);
  col->addWidget(NIOCol);
  col->addWidget(SButSelCol);
  col->addWidget(EdColName, 1);
  layout->addLayout(col);
  auto *box = new QGroupBox(QStringLiteral("BF_Format of the Generated Heading"), this);
  box->setObjectName(QStringLiteral("GBFormat"));
  auto *grid = new QGridLayout(box);
  EdLeadingStr = TextInput(box, "EdLeadingStr");
  EdTrailingStr = TextInput(box, "EdTrailingStr");
  NIOFwid = IntInput(box, "NIOFwid", "BF_Field Width", 1, 20, 10);
  NIODecPl = IntInput(box, "NIODecPl", "BF_Decimal Places", 0, 20, 3);
  OOButLeadingZeros = new QCheckBox(QStringLiteral("BF_insert leading zeros"), box);
  OOButLeadingZeros->setObjectName(QStringLiteral("OOButLeadingZeros"));
  OOButOrdId = new QCheckBox(QStringLiteral("BF_use nominal identifier"), box);
  OOButOrdId->setObjectName(QStringLiteral("OOButOrdId"));
  grid->addWidget(new QLabel(QStringLiteral("BF_Leading String"), box), 0, 0);
  grid->addWidget(EdLeadingStr, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("BF_Trailing String"), box), 1, 0);
  grid->addWidget(EdTrailingStr, 1, 1);
  grid->addWidget(NIOFwid, 2, 0, 1, 2);
  grid->addWidget(NIODecPl, 3, 0, 1, 2);
  grid->addWidget(OOButLeadingZeros, 4, 0, 1, 2);
  grid->addWidget(OOButOrdId, 5, 0, 1, 2);
  layout->addWidget(box);
  // The handlers are attached once the controls exist, because NIOColChange touches the name
  // field, both check boxes and the number inputs. The start values set in IntInput therefore
  // cannot reach it too early.
  NIOCol->OnChange = [this](QObject *) { NIOColChange(); };
  connect(OOButOrdId, &QCheckBox::clicked, this, &TFrmCopyColToHd::OOButOrdIdClick);
  connect(SButSelCol, &QToolButton::clicked, this, &TFrmCopyColToHd::SButSelColClick);
  connect(SButExecute, &QToolButton::clicked, this, &TFrmCopyColToHd::SButExecuteClick);
  connect(SButOops, &QToolButton::clicked, this, &TFrmCopyColToHd::SButOopsClick);
  connect(help, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("copy_datatorowhead")); });
  Translate();
}

// The upper limit is set before the value, and is kept at 1 for a table without columns so that
// the range stays valid. HdBak is taken here and not in SButExecuteClick, so undo after several
// runs goes back past all of them.
void TFrmCopyColToHd::showEvent(QShowEvent *event) {
  const TDataTable &data = CurrentDataTable();
  NIOCol->SetRangeHigh(std::max(1, data.NrOfColumns()));
  HdBak = RowNamesOf(data);
  NIOCol->SetValue(1);
  NIOColChange();
  TSmallDialog::showEvent(event);
  NIOCol->setFocus();
}

// The input holds a double, so it is rounded to the nearest whole column rather than cut off.
int TFrmCopyColToHd::Column() const {
  return int(std::nearbyint(NIOCol->Value()));
}

TRowHeadingFormat TFrmCopyColToHd::Format() const {
  TRowHeadingFormat f;
  f.Leading = EdLeadingStr->text();
  f.Trailing = EdTrailingStr->text();
  f.FieldWidth = int(std::nearbyint(NIOFwid->Value()));
  f.DecPlaces = int(std::nearbyint(NIODecPl->Value()));
  f.LeadingZeros = OOButLeadingZeros->isChecked();
  f.NominalIds = OOButOrdId->isChecked();
  return f;
}

// A categorial column offers its identifiers and has no use for decimal places; for other columns
// it is the reverse. The identifier box is cleared before OOButOrdIdClick runs, so that field
// width and leading zeros become available again after a change from a categorial to a numeric
// column.
void TFrmCopyColToHd::NIOColChange() {
  const TDataTable &data = CurrentDataTable();
  const int col = Column();
  EdColName->setText(QStringLiteral(" ") + data.ColName(col));
  const bool categorial = data.IsCategorial(col);
  OOButOrdId->setEnabled(categorial);
  if (!categorial) OOButOrdId->setChecked(false);
  NIODecPl->setEnabled(!categorial);
  OOButOrdIdClick();
}

// Connected to clicked, which Qt does not emit for setChecked; that is why NIOColChange calls it
// directly. Identifiers are text, so number width and zero filling are switched off with them.
void TFrmCopyColToHd::OOButOrdIdClick() {
  const bool ids = OOButOrdId->isChecked();
  OOButLeadingZeros->setEnabled(!ids);
  NIOFwid->setEnabled(!ids);
  if (ids) OOButLeadingZeros->setChecked(false);
}

void TFrmCopyColToHd::SButSelColClick() {
  TFrmSelVar *dialog = FrmSelVar();
  if (!dialog) return;
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), false,
                     TranslatedCaption(QStringLiteral("MSG_copy_to_row_headings")));
  dialog->PrepareSelectVars(Column());
  // A cancelled or empty selection leaves the column as it was.
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
  NIOCol->SetValue(dialog->GetSelCol(1));
  NIOColChange();
}

void TFrmCopyColToHd::SButExecuteClick() {
  TDataTable &data = CurrentDataTable();
  const TRowHeadingFormat format = Format();
  // The check gets the unrounded input value, while the copy below uses the rounded Column().
  // Either error returns before the table is touched, so undo stays as it was.
  switch (CheckRowHeadingParams(data, NIOCol->Value(), format)) {
    case rhInvalidColumn:
      MsgDialog(TranslatedCaption(QStringLiteral("MSG_copytohd_invalidcolumn")), mtError, {mbOK},
                0);
      return;
    case rhInvalidParams:
      MsgDialog(TranslatedCaption(QStringLiteral("MSG_copytohd_invalidparams")), mtError, {mbOK},
                0);
      return;
    case rhOk:
      break;
  }
  CopyColumnToRowHeadings(data, Column(), format);
  // The names are written before the announcement, so that receivers read the new ones.
  BroadcastToForms(this, bcHeadings, 0);
  SButOops->setEnabled(true);
}

// Restores the names saved by showEvent and then disables itself; the next successful run enables
// it again. HdBak is kept, so this can be repeated.
void TFrmCopyColToHd::SButOopsClick() {
  RestoreRowNames(CurrentDataTable(), HdBak);
  BroadcastToForms(this, bcHeadings, 0);
  SButOops->setEnabled(false);
}
