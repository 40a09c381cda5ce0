// The contingency analysis window.
#include "exploration/frmcontingency.h"

#include "charts/rotlabcontrol.h"
#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "datatable/grid/ntabed.h"
#include "foundation/htmlsupport.h"
#include "shell/currentdataset.h"

#include <QEvent>
#include <QGridLayout>
#include <QScopedValueRollback>
#include <QTextBrowser>
#include <QToolButton>

namespace {

constexpr TColor SumColor = 0xAE8252;    // RGB (82, 130, 174)
constexpr TColor TotalColor = 0x9C5A42;  // RGB (66, 90, 156)
constexpr TColor White = 0xFFFFFF;

}  // namespace

TFrmContingency::TFrmContingency(QWidget *parent)
    : TFrmStatWindow(QLatin1String(ContingencyClass), QStringLiteral("Contingency Analysis"),
                     QStringLiteral("contingency_analysis"), parent) {
  setWindowTitle(QStringLiteral("BF_Contingency Analysis"));
  auto *grid = new QGridLayout;
  SButSelVar1 =
      NewToolButton(this, "SButSelVar1", QStringLiteral("..."), QStringLiteral("Variable 1"));
  SButSelVar2 =
      NewToolButton(this, "SButSelVar2", QStringLiteral("..."), QStringLiteral("Variable 2"));
  RotLabV1 = new TRotLabControl(this);
  RotLabV1->setObjectName(QStringLiteral("RotLabV1"));
  RotLabV1->setFixedHeight(24);
  RotLabV2 = new TRotLabControl(this);
  RotLabV2->setObjectName(QStringLiteral("RotLabV2"));
  RotLabV2->Model().SetTextAngle(90);
  RotLabV2->setFixedWidth(24);
  for (TRotLabControl *label : {RotLabV1, RotLabV2}) label->installEventFilter(this);
  connect(SButSelVar1, &QToolButton::clicked, this, [this] { SButSelVarClick(1); });
  connect(SButSelVar2, &QToolButton::clicked, this, [this] { SButSelVarClick(2); });
  NTCounts = new TNTabEd(this);
  NTCounts->setObjectName(QStringLiteral("NTCounts"));
  NTCounts->SetDataReadOnly(true);
  NTCounts->SetAttribRowVisible(false);
  NTCounts->SetAttribColVisible(false);
  NTCounts->SetShowCellCursor(false);
  NTCounts->SetNrOfColumns(3);
  NTCounts->SetNrOfRows(3);
  for (int i = 1; i <= 3; ++i) {
    NTCounts->SetColName(i, QStringLiteral("Count"));
    NTCounts->SetRowName(i, QStringLiteral("Count"));
    NTCounts->SetDecPlaces(i, 0);
  }
  NTCounts->OnBeforeRenderCell = [this](QObject *, int c, int r, QString &, TColor &text,
                                        TColor &back, QFont &) {
    const bool lastCol = c == NTCounts->NrOfColumns(), lastRow = r == NTCounts->NrOfRows();
    if (!lastCol && !lastRow) return;
    text = White;
    back = lastCol && lastRow ? TotalColor : SumColor;
  };
  grid->addWidget(SButSelVar1, 0, 0);
  grid->addWidget(RotLabV1, 0, 1);
  grid->addWidget(SButSelVar2, 1, 0, Qt::AlignTop);
  grid->addWidget(RotLabV2, 2, 0);
  grid->addWidget(NTCounts, 1, 1, 2, 1);
  grid->setRowStretch(2, 1);
  Body()->addLayout(grid, 3);
  HTMemo = NewResultView("HTMemo", QStringLiteral("#F9EEB9"));
  Body()->addWidget(HTMemo, 2);
  SetVarCaption(1);
  SetVarCaption(2);
  resize(640, 620);
}

int TFrmContingency::AnalyzeContingency(int Col1, int Col2) {
  TContingencyResult res;
  const int code = ::AnalyzeContingency(CurrentDataTable(), Col1, Col2, res, Translation());
  if (code != 0) return code;
  const int k1 = int(res.Table.size()), k2 = int(res.Table[0].size());
  NTCounts->SetSuppressPaint(true);
  NTCounts->SetNrOfColumns(k1);
  NTCounts->SetNrOfRows(k2);
  for (int i = 0; i < k1; ++i) {
    NTCounts->SetColName(i + 1, res.ColTitles[i]);
    NTCounts->SetDecPlaces(i + 1, 0);
    for (int j = 0; j < k2; ++j) NTCounts->SetElem(i + 1, j + 1, res.Table[size_t(i)][size_t(j)]);
  }
  for (int j = 0; j < k2; ++j) NTCounts->SetRowName(j + 1, res.RowTitles[j]);
  for (int i = 1; i <= k1; ++i) NTCounts->AutoColWidth(i, true, 8);
  NTCounts->SetSuppressPaint(false);
  HTMemo->setHtml(ResultTablePage(res.Rows));
  return 0;
}

void TFrmContingency::SButSelVarClick(int Which) {
  const int col = ChooseColumn(QStringLiteral("Contingency Table - selecting a variable"),
                               Which == 1 ? Varix1 : Varix2);
  if (col > 0) VariableChosen(Which, col);
}

void TFrmContingency::VariableChosen(int Which, int Col) {
  (Which == 1 ? Varix1 : Varix2) = Col;
  if (!CurrentDataTable().IsCategorial(Col)) {
    ShowError(QStringLiteral("MSG_CONTING_NEEDSCATVARS"));
    return;
  }
  const int other = Which == 1 ? Varix2 : Varix1;
  if (AnalyzeContingency(Varix1, Varix2) != 0 && other > 0)
    ShowError(QStringLiteral("MSG_CONTING_TOOMANYNOMINALVALUES"));
  else
    SetVarCaption(Which);
}

void TFrmContingency::SetVarCaption(int Which) {
  const int col = Which == 1 ? Varix1 : Varix2;
  const TDataTable &data = CurrentDataTable();
  TRotLabControl *label = Which == 1 ? RotLabV1 : RotLabV2;
  label->Model().SetCaption(
      col >= 1 && col <= data.NrOfColumns()
          ? data.ColName(col) + QStringLiteral(" [") + Tr(ScaleName(data.MScaleType(col))) + ']'
          : Tr(Which == 1 ? QStringLiteral("Variable 1") : QStringLiteral("Variable 2")));
  label->update();
}

void TFrmContingency::DataChanged(int) {
  // A broadcast arriving while the message box of the last one is open finds nothing new.
  if (FShowingError) return;
  SetVarCaption(1);
  SetVarCaption(2);
  const int code = AnalyzeContingency(Varix1, Varix2);
  if (code == 0 || (Varix1 == 0 && Varix2 == 0)) return;
  ClearResults();
  const QScopedValueRollback showing(FShowingError, true);
  ShowError(code == -2 ? QStringLiteral("MSG_CONTING_VARMUSTBECAT")
                       : QStringLiteral("MSG_CONTING_OUTOFRANGE"));
}

void TFrmContingency::ClearResults() {
  HTMemo->setHtml(WriteHTMLHeader(QString(), QString(), QString(), QString(), true));
  NTCounts->SetSuppressPaint(true);
  for (int c = 1; c <= NTCounts->NrOfColumns(); ++c) {
    for (int r = 1; r <= NTCounts->NrOfRows(); ++r) NTCounts->SetElem(c, r, 0);
    NTCounts->SetDecPlaces(c, 0);
    NTCounts->SetColName(c, QString());
  }
  for (int r = 1; r <= NTCounts->NrOfRows(); ++r) NTCounts->SetRowName(r, QString());
  NTCounts->SetSuppressPaint(false);
}

bool TFrmContingency::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease && (watched == RotLabV1 || watched == RotLabV2)) {
    SButSelVarClick(watched == RotLabV1 ? 1 : 2);
    return true;
  }
  return TFrmStatWindow::eventFilter(watched, event);
}
