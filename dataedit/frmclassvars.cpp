// The window that maps a column onto class numbers.
#include "dataedit/frmclassvars.h"

#include "charts/deridi.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/frmclasshistogram.h"
#include "dataedit/frmparts.h"
#include "datatable/datatable.h"
#include "shell/currentdataset.h"
#include "shell/frmselvar.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lets the user choose a column and a range of class numbers, and previews how many rows would
// fall into each class. The column choice, both limits and the axis switch all end in DrawPreview,
// which works out the mapping afresh from the current data table. The limits push each other so
// that the lowest class never ends up above the highest. A caller runs exec and then reads
// SelVarIx and Mapping.
TNumIO2 *ClassInput(QWidget *Owner, const char *Name, const char *Label, int Value) {
  auto *input = new TNumIO2(Owner);
  input->setObjectName(QLatin1String(Name));
  input->SetInputFormat(itInt);
  input->SetRangeLow(0);
  input->SetRangeHigh(127);
  input->SetLeftText(TranslatedCaption(QString::fromUtf8(Label)));
  input->SetLeftSpace(140);
  input->SetValue(Value);
  input->setMinimumSize(220, 24);
  return input;
}

}  // namespace

TFrmClassVars::TFrmClassVars(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmClassVars"));
  setWindowTitle(QStringLiteral("BF_Assign Class Numbers from Variables"));
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  QToolButton *ok = NewToolButton(this, "SBOK", "OK", "OK");
  QToolButton *help = NewToolButton(this, "SBHelp", "?", "BF_Help");
  tools->addWidget(ok);
  tools->addWidget(help);
  tools->addStretch();
  tools->addWidget(NewMDIToggle(this));
  layout->addLayout(tools);
  auto *var = new QHBoxLayout;
  var->addWidget(new QLabel(QStringLiteral("BF_Selected Variable:"), this));
  EdVarName = new QLineEdit(this);
  EdVarName->setObjectName(QStringLiteral("EdVarName"));
  // Before a choice nothing is invalid yet: the field asks for a column.
  EdVarName->setPlaceholderText(TranslatedCaption(QStringLiteral("BF_(no column selected)")));
  EdVarName->setReadOnly(true);
  var->addWidget(EdVarName, 1);
  SButSelCol = NewToolButton(this, "SButSelCol", "...", "");
  var->addWidget(SButSelCol);
  layout->addLayout(var);
  NIO2LowClass = ClassInput(this, "NIO2LowClass", "BF_lowest class number", 1);
  NIO2HighClass = ClassInput(this, "NIO2HighClass", "BF_highest class number", 127);
  layout->addWidget(NIO2LowClass);
  layout->addWidget(NIO2HighClass);
  RCHisto = NewClassHistogram(this);
  layout->addWidget(RCHisto, 1);
  CBLogAxis = new QCheckBox(QStringLiteral("BF_Log. Axis"), this);
  CBLogAxis->setObjectName(QStringLiteral("CBLogAxis"));
  layout->addWidget(CBLogAxis);
  connect(ok, &QToolButton::clicked, this, &QDialog::accept);
  connect(help, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("class_edit")); });
  connect(SButSelCol, &QToolButton::clicked, this, &TFrmClassVars::SButSelColClick);
  // The handlers are attached only after both inputs have their start values and the chart exists,
  // because each of them reads both inputs and may draw.
  NIO2LowClass->OnChange = [this](QObject *) { NIO2LowClassChange(); };
  NIO2HighClass->OnChange = [this](QObject *) { NIO2HighClassChange(); };
  connect(CBLogAxis, &QCheckBox::toggled, this, [this](bool on) {
    SetHistogramLogAxis(*RCHisto, on);
    DrawPreview();
  });
  resize(420, 460);
  if (Translator) Translator->TranslateComponent(this);
}

// Worked out at each call from the inputs as they stand, nothing is stored. It needs a chosen
// column: DrawPreview and the class editor test SelVarIx for less than 1 beforehand.
TClassMapping TFrmClassVars::Mapping() const {
  return ClassMappingOf(CurrentDataTable(), SelVarIx, NIO2LowClass->Value(),
                        NIO2HighClass->Value());
}

void TFrmClassVars::SetSelVar(int Col) {
  SelVarIx = Col;
  // Shows number and name, so column 3 named Width reads "3: Width".
  EdVarName->setText(QString::number(Col) + QStringLiteral(": ") + CurrentDataTable().ColName(Col));
  DrawPreview();
}

void TFrmClassVars::SButSelColClick() {
  TFrmSelVar *dialog = FrmSelVar();
  if (!dialog) return;
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), false,
                     Translator
                         ? Translator->Translate(QStringLiteral("MSG_SELECT_CLASS_SCALE_COL"))
                         : QStringLiteral("MSG_SELECT_CLASS_SCALE_COL"));
  // Offers the earlier choice again. The start value -1 is no column and is left out.
  if (SelVarIx > 0) dialog->PrepareSelectVars(SelVarIx);
  // A cancel or an empty selection keeps the previous column and its preview.
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
  SetSelVar(dialog->GetSelCol(1));
}

// The limit just changed wins and takes the other along: with 5 to 20, a new lowest class of 30
// gives 30 to 30.
void TFrmClassVars::NIO2LowClassChange() {
  if (NIO2HighClass->Value() < NIO2LowClass->Value())
    NIO2HighClass->SetValue(NIO2LowClass->Value());
  DrawPreview();
}

// The mirror case: with 30 to 127, a new highest class of 10 gives 10 to 10.
void TFrmClassVars::NIO2HighClassChange() {
  if (NIO2LowClass->Value() > NIO2HighClass->Value())
    NIO2LowClass->SetValue(NIO2HighClass->Value());
  DrawPreview();
}

void TFrmClassVars::DrawPreview() {
  if (SelVarIx < 1) return;
  DrawClassHistogram(*RCHisto, MappedClassCounts(CurrentDataTable(), SelVarIx, Mapping()));
}

// QDialog::exec returns only when the dialog has been closed, so FModal is true exactly while the
// modal loop runs, and accept can tell the two uses apart.
int TFrmClassVars::exec() {
  FModal = true;
  const int result = QDialog::exec();
  FModal = false;
  return result;
}

void TFrmClassVars::accept() {
  if (FModal)
    QDialog::accept();
  else
    setResult(QDialog::Accepted);
}

// Draws at each show, since the data table or the class colours may have changed while the window
// was hidden.
void TFrmClassVars::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  DrawPreview();
}

void TFrmClassVars::keyPressEvent(QKeyEvent *event) {
  // QDialog itself closes on Escape, so the key must be held back here when EscapeCloses says no.
  if (event->key() == Qt::Key_Escape && !EscapeCloses(event)) return;
  QDialog::keyPressEvent(event);
}
