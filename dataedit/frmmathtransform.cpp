// The formula transforms window.
#include "dataedit/frmmathtransform.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmsignaltools.h"
#include "dataedit/mathtransform.h"
#include "datatable/grid/ntabed.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "statistics/expreval.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Runs a formula on the current data table and tells the user how it went. A click or Enter goes
// through bButExecuteClick, which refuses during other work, calls ExecuteFormula, shows an error
// and broadcasts; ExecuteFormula can also be called directly, and then the broadcast is left to
// the caller. The runs share the evaluator MathExp, and the formula box is refilled from the
// formula history after a success and whenever the window is activated.
QString Tr(const QString &key, const QStringList &params = {}) {
  return Translator ? Translator->Translate(key, params) : key;
}

// Word wrap lets the long operator list break into lines instead of widening the window.
QLabel *Label(QWidget *owner, const QString &text, bool bold = false) {
  auto *label = new QLabel(text, owner);
  label->setWordWrap(true);
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  return label;
}

}  // namespace

TFrmMathTransform::TFrmMathTransform(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmMathTransform"));
  setWindowTitle(QStringLiteral("BF_Mathematical Transformations"));
  MathExp = new TMathExpression(this);
  MathExp->setObjectName(QStringLiteral("MathExp"));
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  CBoxFormula = new QComboBox(this);
  CBoxFormula->setObjectName(QStringLiteral("CBoxFormula"));
  CBoxFormula->setEditable(true);
  // Without this, Enter would add the typed text to the list, which should hold the history alone.
  CBoxFormula->setInsertPolicy(QComboBox::NoInsert);
  CBoxFormula->setMinimumWidth(360);
  CBoxFormula->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  SButExec = new QToolButton(this);
  SButExec->setObjectName(QStringLiteral("SButExec"));
  SButExec->setText(QStringLiteral("BF_Execute"));
  SBHelp = new QToolButton(this);
  SBHelp->setObjectName(QStringLiteral("SBHelp"));
  SBHelp->setText(QStringLiteral("?"));
  SBHelp->setToolTip(QStringLiteral("BF_Help"));
  top->addWidget(CBoxFormula, 1);
  top->addWidget(SButExec);
  top->addWidget(SBHelp);
  top->addWidget(NewMDIToggle(this));
  layout->addLayout(top);
  auto *help = new QGridLayout;
  // Places a bold heading in column 0 and a text named after its grid row in column 1. Rows 3, 5
  // and 6 continue the row above and are added without heading or name.
  const auto row = [&](int r, const char *heading, const QString &text) {
    help->addWidget(Label(this, QString::fromLatin1(heading), true), r, 0, Qt::AlignTop);
    auto *l = Label(this, text);
    l->setObjectName(QStringLiteral("LblHelp") + QString::number(r));
    help->addWidget(l, r, 1);
  };
  row(0, "BF_valid operators:",
      QStringLiteral("+   -   *   /   ^   #  ( )   abs, arccos, arcsin, arctan, cos, exp, frac, "
                     "gauss, int, lg, ln, mean, nddens, ndint, ndquant, rand, round, sign, sin, "
                     "sqr, sqrt, sum, tan, var"));
  row(1, "BF_valid variables:", QStringLiteral("\u00B0, rix, cix, ALL, MARKED, Cx, Rx, CxRy"));
  row(2, "BF_valid constants:", QStringLiteral("pi, NCol, NRow"));
  help->addWidget(Label(this, QStringLiteral("Cx:Cy, Rx:Ry, CxRy:CuRv")), 3, 1);
  row(4, "BF_Examples:", QStringLiteral("BF_Formula_Exmpl1"));
  help->addWidget(Label(this, QStringLiteral("BF_Formula_Exmpl2")), 5, 1);
  help->addWidget(Label(this, QStringLiteral("BF_Formula_Exmpl3")), 6, 1);
  help->setColumnStretch(1, 1);
  layout->addLayout(help);
  layout->addStretch();
  // Enter in the formula box runs the formula. The box hands its keys to its line directly, past
  // any event filter of the line, so the line's own signal is the one to follow.
  connect(CBoxFormula->lineEdit(), &QLineEdit::returnPressed, this, [this] { bButExecuteClick(); });
  connect(SButExec, &QToolButton::clicked, this, [this] { bButExecuteClick(); });
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("math_form_const_var_ops")); });
  if (Translator) Translator->TranslateComponent(this);
  // Filled after the translation, so TranslateComponent meets an empty box and not the user's
  // formulas.
  FillFormulaBox();
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmMathTransform"),
                     QStringLiteral("Mathematical Formula"), fcFree);
}

TFrmMathTransform::~TFrmMathTransform() = default;

// Without the data editor's grid the value range is passed as 0 to 0. The result is the code of
// the global function of the same name; stop brings back the count of results left empty and what
// had been changed before an error.
int TFrmMathTransform::ExecuteFormula(const QString &fstr, QString &errmsg) {
  TNTabEd *grid = FrmDataEdit ? FrmDataEdit->DContainer : nullptr;
  int code;
  TFormulaStop stop;
  {
    // Lives to the closing brace, so the grid is released before the box, the status text and the
    // message are made.
    const TPausedDataGrid paused;
    code = ::ExecuteFormula(fstr, errmsg, CurrentDataTable(), *MathExp,
                            grid ? grid->VRangeLow() : 0, grid ? grid->VRangeHigh() : 0, &stop);
  }
  if (code == frOK) FillFormulaBox();
  // Written on every run, so a count left by an earlier formula disappears when nothing was left
  // empty.
  SetMainStatus(1, stop.LeftEmpty == 0 ? QString()
                                       : Tr(QStringLiteral("MSG_RESULTS_LEFT_EMPTY"),
                                            {QString::number(stop.LeftEmpty)}));
  // The first sentence is joined with a full stop and the others with a space: message E with
  // changes A and B becomes "E. A B".
  const std::vector<TFormulaText> changed = ChangedBeforeStop(stop);
  for (size_t k = 0; k < changed.size(); ++k)
    errmsg += (k == 0 ? QStringLiteral(". ") : QStringLiteral(" ")) +
              Tr(changed[k].Key, changed[k].Params);
  return code;
}

void TFrmMathTransform::bButExecuteClick() {
  if (RefusedWhileBusy()) return;
  QString errmsg;
  const int code = ExecuteFormula(CBoxFormula->currentText(), errmsg);
  if (code != frOK)
    MsgDialog(Tr(code == frUndefinedTarget ? QStringLiteral("MSG_formula_wrongid") : errmsg),
              mtError, {mbOK}, 0);
  // Sent after a failure too, because a formula that stops halfway may already have changed cells.
  BroadcastToForms(this, bcValues, 0);
}

void TFrmMathTransform::FillFormulaBox() {
  // Clearing and refilling an editable box replaces its text, so the typed formula is kept aside
  // and put back last.
  const QString typed = CBoxFormula->currentText();
  CBoxFormula->clear();
  CBoxFormula->addItems(FormulaHistoryNewestFirst());
  CBoxFormula->setEditText(typed);
}

void TFrmMathTransform::BroadcastReceived(int, int NewData) {
  // A NewData of 1 closes this window; the matrix window sends it after a resize or a reset. Other
  // broadcasts are ignored.
  if (NewData == 1) CloseFramedWindow(this);
}

bool TFrmMathTransform::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate) FillFormulaBox();
  return QWidget::event(e);
}
