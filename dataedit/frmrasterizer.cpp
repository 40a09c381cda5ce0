// The raster generator window.
#include "dataedit/frmrasterizer.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "dataedit/frmfillcontrols.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/formatting.h"
#include "foundation/scanning.h"
#include "foundation/widgets/univsavedialog.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmfilecommands.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"
#include "shell/progdirs.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The text has no dash, which is how HeadingColumn tells this row from one that names a column.
const QString Undefined = QStringLiteral("(undefined)");

// The number of steps as its cell shows it, written without decimals (2.5 shows and counts 3).
int ShownSteps(double Steps) {
  return int(ParseFloat(strff(Steps, 1, 0)));
}

}  // namespace

// The grid NTVars is the window's only store. A row's heading carries the column number and name,
// its three cells the limits and the number of steps, and the other methods read them back from
// there when they need them.
TFrmRasterizer::TFrmRasterizer(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmRasterizer"));
  setWindowTitle(QStringLiteral("BF_Creating a Regular Raster of Variables"));
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  SButSelVars = FillButton(this, "SButSelVars", QStringLiteral("BF_Select Variables"));
  top->addWidget(SButSelVars);
  const char *rangeTexts[] = {"Full R.", "+10%", "+50%", "+100%", "-10%"};
  for (int i = 0; i < 5; ++i) {
    QToolButton *b = FillButton(this, "", QLatin1String(rangeTexts[i]));
    b->setObjectName(QStringLiteral("SButRange%1").arg(i));
    // The button's position is cast to TRasterRange, so the order of the texts above has to follow
    // that enumeration.
    connect(b, &QToolButton::clicked, this, [this, i] { RangeClick(TRasterRange(i)); });
    RangeButtons.push_back(b);
    top->addWidget(b);
  }
  top->addStretch();
  layout->addLayout(top);
  NTVars = new TNTabEd(this);
  NTVars->setObjectName(QStringLiteral("NTVars"));
  NTVars->SetComment(QStringLiteral("Variables"));
  NTVars->SetAttribColVisible(false);
  NTVars->SetAttribRowVisible(false);
  NTVars->SetNrOfColumns(3);
  NTVars->SetColName(1, QStringLiteral("Lower Limit"));
  NTVars->SetColName(2, QStringLiteral("Upper Limit"));
  NTVars->SetColName(3, QStringLiteral("No.Steps"));
  NTVars->SetColWidths(0, 120);
  NTVars->SetColWidths(1, 90);
  NTVars->SetColWidths(2, 90);
  NTVars->SetColWidths(3, 60);
  NTVars->SetDecPlaces(3, 0);
  // An edited cell changes the size of the raster, so the label is worked out again from the grid.
  NTVars->OnChange = [this](QObject *) { UpdateSize(); };
  // A text that is no number stays in its cell's editor, with the reason.
  NTVars->OnEditTextRefused = [this](QObject *, int ACol, int, const QString &Text) {
    ExplainRefusedCellText(*NTVars, ACol, Text);
  };
  NTVars->setMinimumSize(380, 160);
  layout->addWidget(NTVars, 1);
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("BF_Size of generated data matrix:"), this));
  LblMatSize = new QLabel(this);
  LblMatSize->setObjectName(QStringLiteral("LblMatSize"));
  bottom->addWidget(LblMatSize);
  bottom->addStretch();
  SButCreate = FillButton(this, "SButCreate", QStringLiteral("BF_Create Raster Data"));
  bottom->addWidget(SButCreate);
  bottom->addLayout(HelpAndMDIButtons(this, QStringLiteral("rasterizer")));
  layout->addLayout(bottom);
  connect(SButSelVars, &QToolButton::clicked, this, [this] { SButSelVarsClick(); });
  connect(SButCreate, &QToolButton::clicked, this, [this] { SButCreateClick(); });
  // Comes after the label and the create button have been made, since SetVariables enables the
  // button and writes the size.
  SetVariables({});
  if (Translator) Translator->TranslateComponent(this);
  InstallWindowFrame(this, QStringLiteral("TFrmRasterizer"), QStringLiteral("Raster Generator"),
                     fcFree);
  resize(520, 300);
}

// Replaces the rows altogether, so edited limits and step counts of the former selection are lost.
// An empty list still leaves one row, the placeholder.
void TFrmRasterizer::SetVariables(const TIntArray &Cols) {
  const TDataTable &t = CurrentDataTable();
  NTVars->SetNrOfRows(std::max<int>(1, int(Cols.size())));
  if (Cols.empty()) {
    NTVars->SetRowName(1, Undefined);
    NTVars->SetElem(1, 1, 0);
    NTVars->SetElem(2, 1, 0);
    NTVars->SetElem(3, 1, 3);
  }
  for (size_t i = 0; i < Cols.size(); ++i) {
    const int row = int(i) + 1, c = Cols[i];
    double lo = 0, hi = 0;
    // The column is given as both first and last, so the limits start at the smallest and largest
    // number of this column alone.
    t.MinMaxOfNumCells(c, 1, c, t.NrOfRows(), lo, hi);
    // The heading, such as "3 - Depth", is also the link back to the data. HeadingColumn reads the
    // number before the dash and ReadVariables the name after it, so a change of this format
    // concerns both.
    NTVars->SetRowName(row, QString::number(c) + QStringLiteral(" - ") + t.ColName(c));
    NTVars->SetElem(1, row, lo);
    NTVars->SetElem(2, row, hi);
    NTVars->SetElem(3, row, 3);
  }
  SButCreate->setEnabled(NTVars->NrOfRows() > 0);
  UpdateSize();
}

// The first dash ends the number, so "12 - Temp-A" gives 12 although the name has a dash too. Text
// without a number before the dash gives 0, as toInt does on failure.
int TFrmRasterizer::HeadingColumn(int Row) const {
  const QString heading = NTVars->GetRowName(Row);
  const int dash = heading.indexOf(u'-');
  if (dash < 0) return 0;
  return heading.left(dash).remove(u' ').toInt();
}

void TFrmRasterizer::SButSelVarsClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), true, Translated(QStringLiteral("MSG_RDF_SELDESCR")));
  // The columns now in the grid are preselected, so the user extends the selection instead of
  // starting over. The placeholder row yields 0 and is skipped.
  for (int r = 1; r <= NTVars->NrOfRows(); ++r)
    if (const int c = HeadingColumn(r); c > 0) dialog->SetSelCol(c, true);
  // The waiting cursor is taken back before the dialog opens, or it would cover the dialog as
  // well.
  QApplication::restoreOverrideCursor();
  if (dialog->exec() != QDialog::Accepted) return;
  TIntArray cols;
  for (int i = 1; i <= dialog->SelColCount(); ++i) cols.push_back(dialog->GetSelCol(i));
  SetVariables(cols);
}

// Sets the limits of the selected rows and leaves their step counts alone. They are worked out
// from the data, not from the cells, so clicking "+10%" twice gives the same limits as clicking it
// once.
void TFrmRasterizer::RangeClick(TRasterRange Range) {
  const TDataTable &t = CurrentDataTable();
  const TGridRect sel = NTVars->Selection();
  // The selection may reach into the heading row or past the last row, so it is cut to the rows
  // that exist.
  for (int r = std::max(1, sel.Top); r <= std::min(NTVars->NrOfRows(), sel.Bottom); ++r) {
    const int c = HeadingColumn(r);
    // The number comes from a heading written earlier, and the data matrix may have fewer columns
    // by now. Such a row and the placeholder keep their limits.
    if (c < 1 || c > t.NrOfColumns()) continue;
    double lo = 0, hi = 0, lower = 0, upper = 0;
    t.MinMaxOfNumCells(c, 1, c, t.NrOfRows(), lo, hi);
    RasterRangeLimits(Range, lo, hi, lower, upper);
    NTVars->SetElem(1, r, lower);
    NTVars->SetElem(2, r, upper);
  }
}

// On false, Vars holds the rows ahead of the one with the bad cell. Callers that need the complete
// set have to test the result.
bool TFrmRasterizer::ReadVariables(std::vector<TRasterVariable> &Vars) const {
  Vars.clear();
  const TDataTable &d = *NTVars->Data;
  for (int r = 1; r <= NTVars->NrOfRows(); ++r) {
    for (int c = 1; c <= 3; ++c)
      if (!d.IsNumber(c, r)) return false;
    // The name is what follows the first dash, with its spaces removed: "3 - Total Mass" becomes
    // "TotalMass".
    const QString heading = NTVars->GetRowName(r);
    const int dash = heading.indexOf(u'-');
    Vars.push_back({dash < 0 ? QString() : heading.mid(dash + 1).remove(u' '), d.Elem(1, r),
                    d.Elem(2, r), ShownSteps(d.Elem(3, r))});
  }
  return true;
}

// The placeholder row holds valid numbers, so reading it succeeds. The test of its heading is what
// reports that no variable has been chosen.
TRasterCheck TFrmRasterizer::Check(std::vector<TRasterVariable> &Vars) const {
  if (!ReadVariables(Vars) || HeadingColumn(1) <= 0) return rcNoVariables;
  return CheckRaster(Vars, MaxDataCells);
}

// The result of ReadVariables is not needed here, as the label may show the rows read so far. Two
// variables of 3 steps each make a full raster of 3 * 3 = 9 points, shown as 2 x 9.
void TFrmRasterizer::UpdateSize() {
  std::vector<TRasterVariable> vars;
  ReadVariables(vars);
  const bool defined = NTVars->NrOfRows() > 0 && HeadingColumn(1) > 0;
  LblMatSize->setText(QString::number(defined ? vars.size() : 0) + QStringLiteral(" x ") +
                      QString::number(RasterPointCount(vars)));
}

// Makes the checks itself, so it can be called without the button. Too many points get a message
// with their number, and the other failures share one message.
bool TFrmRasterizer::CreateRasterFile(const QString &FName) {
  std::vector<TRasterVariable> vars;
  const TRasterCheck check = Check(vars);
  if (check == rcTooLarge) {
    ErrorBox(Translated(QStringLiteral("MSG_RASTERIZER_TOO_LARGE"),
                        {QString::number(RasterPointCount(vars))}));
    return false;
  }
  if (check != rcOK) {
    ErrorBox(Translated(QStringLiteral("MSG_RASTERIZER_PARAMS_UNDEFINED")));
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString error = WriteRasterFile(vars, FName);
  // The cursor is restored before a possible error box, so that the user does not face it with the
  // waiting cursor.
  QApplication::restoreOverrideCursor();
  if (!error.isEmpty()) ErrorBox(error);
  return error.isEmpty();
}

void TFrmRasterizer::SButCreateClick() {
  std::vector<TRasterVariable> vars;
  // The checks run before the file dialog, so no name is asked for in vain. On failure
  // CreateRasterFile is called for its message: it repeats the check and returns before the empty
  // name is used.
  if (const TRasterCheck check = Check(vars); check != rcOK) {
    CreateRasterFile(QString());
    return;
  }
  TUnivSaveDialog dialog(this);
  dialog.SetParentWnd(this);
  dialog.SetParameters(QStringLiteral("filter=\"ASC Files|*.asc\" initialdir=\"") + WorkDir +
                       QStringLiteral("\" ext=\"asc\""));
  // The proposed name keeps inner dots of the data file: "soil.v2.dat" leads to
  // "varraster_soil.v2.asc".
  dialog.SetFileName(QStringLiteral("varraster_") + QFileInfo(CurrentDataFile).completeBaseName() +
                     QStringLiteral(".asc"));
  dialog.SetForbiddenDir(ScratchDir);
  dialog.OnForbiddenDir = [](QObject *, const QString &, TModalResult &reply) {
    reply = MsgDialog(Translated(QStringLiteral("MSG_WORKTEMP_FORBIDDEN")), mtConfirmation,
                      {mbYes, mbNo, mbCancel}, 0);
  };
  dialog.OnOverwrite = [](QObject *, const QString &name, TModalResult &reply) {
    reply = MsgDialog(Translated(QStringLiteral("MSG_FILE_OVERWRITE"), {name}), mtConfirmation,
                      {mbYes, mbNo, mbCancel}, 0);
  };
  if (dialog.Execute()) CreateRasterFile(dialog.FileName());
}
