// The univariate regression window's charts: the action panel, pointer read-out, zoom and pan,
// marking and its broadcast, removal of marked objects, plot symbols, export, the residual copy
// and the equation script.
#include "exploration/frmunivreg.h"

#include "charts/deridi.h"
#include "controls/colsel.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "dataedit/frmauxmsel.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "exploration/markbutton.h"
#include "exploration/plotinteraction.h"
#include "exploration/plotmarking.h"
#include "exploration/univregscript.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmdatalist.h"
#include "shell/frmplotsymbolssetup.h"
#include "shell/frmsaveimg.h"
#include "shell/frmvarelo.h"
#include "shell/imageexport.h"
#include "shell/progdirs.h"
#include "shell/textfilewriting.h"
#include "shell/windowregistry.h"
#include "statistics/curvefit.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Builds the controls below the univariate regression charts and turns their clicks, and the mouse
// events of the charts, into chart settings, cell marks and output. SetMouseAction puts one mouse
// action in force for the regression and the residual chart together, and the checked state of the
// mark button tells the chart handlers whether a finished rectangle or trace is meant as marking.
// Marks live in the current data table, so marking and unmarking both end in MarksChanged, which
// redraws and informs the other forms. The handlers use the member pointers filled by
// BuildActionPanel, so the panel has to exist before they run.
constexpr TColor HighlightBlue = 0xFF0000;

// Without a translator the key comes back whole, prefix included. With one, "BF_Save as File" is
// looked up as "Save as File", while an MSG_ key is passed on unchanged.
QString Tr(const QString &Key, const QStringList &Params = {}) {
  if (!Translator) return Key;
  return Translator->Translate(Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key, Params);
}

QToolButton *ActionButton(QWidget *Parent, const char *Name, const QString &Text,
                          const QString &Hint, bool Checkable = false) {
  auto *b = new QToolButton(Parent);
  b->setObjectName(QLatin1String(Name));
  b->setText(Text);
  b->setToolTip(Hint);
  b->setCheckable(Checkable);
  // The buttons do not exclude one another by themselves; SetMouseAction sets their checked
  // states, which also allows a state with none of them pressed.
  b->setAutoExclusive(false);
  return b;
}

QCheckBox *Switch(QWidget *Parent, const char *Name, const QString &Text) {
  auto *c = new QCheckBox(Text, Parent);
  c->setObjectName(QLatin1String(Name));
  return c;
}

// Null while the data editor does not exist, so callers must test the result before using the
// grid.
TNTabEd *DataGrid() {
  return FrmDataEdit ? FrmDataEdit->DContainer : nullptr;
}

}  // namespace

QWidget *TFrmUnivReg::BuildActionPanel() {
  auto *bottom = new QWidget(this);
  auto *grid = new QGridLayout(bottom);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(2);
  // The buttons get a panel of their own so that PageChanged can hide them in one step while the
  // switches next to it stay visible.
  PnlActions = new QWidget(bottom);
  PnlActions->setObjectName(QStringLiteral("PnlActions"));
  auto *row = new QHBoxLayout(PnlActions);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  SButMarkData = new TMarkButton(PnlActions);
  SButMarkData->setObjectName(QStringLiteral("SButMarkData"));
  SButMarkData->setToolTip(QStringLiteral("BF_mark the data; click to change mode"));
  SButPan = ActionButton(PnlActions, "SButPan", QStringLiteral("\u2725"),
                         QStringLiteral("BF_mouse action: pan the diagram"), true);
  SButZoomWind = ActionButton(PnlActions, "SButZoomWind", QStringLiteral("\u25A1"),
                              QStringLiteral("BF_mouse action: zoom into a data window"), true);
  SButZoomDrag = ActionButton(PnlActions, "SButZoomDrag", QStringLiteral("\u2195"),
                              QStringLiteral("BF_mouse action: zoom by dragging the mouse"), true);
  SButZoom11 = ActionButton(PnlActions, "SButZoom11", QStringLiteral("1:1"),
                            QStringLiteral("BF_display all available data points"));
  SButUnMarkData = ActionButton(PnlActions, "SButUnMarkData", QStringLiteral("U"),
                                QStringLiteral("BF_remove all marks"));
  SButSetupPlotParams = ActionButton(PnlActions, "SButSetupPlotParams", QStringLiteral("..."),
                                     QStringLiteral("BF_set up plot parameters"));
  SButCopyResid = ActionButton(PnlActions, "SButCopyResid", QStringLiteral("R"),
                               QStringLiteral("BF_copy residuals to matrix clipboard"));
  for (QToolButton *b :
       {static_cast<QToolButton *>(SButMarkData), SButPan, SButZoomWind, SButZoomDrag, SButZoom11,
        SButUnMarkData, SButSetupPlotParams, SButCopyResid}) {
    // expandedTo takes the larger value in each direction: a size hint of 30 x 20 gives a minimum
    // of 30 x 26, so a wide text is not cut off.
    b->setMinimumSize(b->sizeHint().expandedTo(QSize(26, 26)));
    row->addWidget(b);
  }
  SButMarkData->SetMarkMode(0);
  // MarksChanged and RemoveMarkedObjects set this state later by asking the table whether a cell
  // is marked.
  SButUnMarkData->setEnabled(false);
  // The action is asked of the mark button at each click, whereas the three mode buttons below
  // stand for one fixed action each.
  connect(SButMarkData, &QToolButton::clicked, this,
          [this] { SetMouseAction(SButMarkData->MouseAction()); });
  const std::pair<QToolButton *, TMouseActMode> modes[] = {
      {SButPan, maPan}, {SButZoomWind, maZoomWindPos}, {SButZoomDrag, maZoomDrag}};
  // The init capture gives each lambda its own copy of the mode; the loop's binding is gone by the
  // time a click arrives.
  for (const auto &[button, mode] : modes)
    connect(button, &QToolButton::clicked, this, [this, mode = mode] { SetMouseAction(mode); });
  connect(SButZoom11, &QToolButton::clicked, this, [this] { Zoom11(); });
  connect(SButUnMarkData, &QToolButton::clicked, this, [this] { SButUnMarkDataClick(); });
  connect(SButSetupPlotParams, &QToolButton::clicked, this, [this] { SetupPlotSymbols(); });
  connect(SButCopyResid, &QToolButton::clicked, this, [this] { SButCopyResidClick(); });
  grid->addWidget(PnlActions, 0, 0);
  NLabObjName = new QLabel(bottom);
  NLabObjName->setObjectName(QStringLiteral("NLabObjName"));
  NLabX = new QLabel(bottom);
  NLabX->setObjectName(QStringLiteral("NLabX"));
  NLabY = new QLabel(bottom);
  NLabY->setObjectName(QStringLiteral("NLabY"));
  for (QLabel *l : {NLabObjName, NLabX, NLabY}) l->setMinimumWidth(110);
  grid->addWidget(NLabObjName, 0, 1);
  grid->addWidget(NLabX, 0, 2);
  grid->addWidget(NLabY, 0, 3);
  CBoxUseClassColors = Switch(bottom, "CBoxUseClassColors", QStringLiteral("BF_Use Class Colors"));
  CBoxConnect = Switch(bottom, "CBoxConnect", QStringLiteral("BF_Draw Connecting Lines"));
  CBoxUseObjNo = Switch(bottom, "CBoxUseObjNo", QStringLiteral("BF_Residuals vs. Object No."));
  CBoxXAxisAsDate = Switch(bottom, "CBoxXAxisAsDate", QStringLiteral("BF_x Axis is Date/Time"));
  CBoxYAxisAsDate = Switch(bottom, "CBoxYAxisAsDate", QStringLiteral("BF_y Axis is Date/Time"));
  auto *switches = new QGridLayout;
  switches->setVerticalSpacing(0);
  switches->addWidget(CBoxUseClassColors, 0, 0);
  switches->addWidget(CBoxConnect, 0, 1);
  switches->addWidget(CBoxUseObjNo, 0, 2);
  switches->addWidget(CBoxXAxisAsDate, 1, 0);
  switches->addWidget(CBoxYAxisAsDate, 1, 1);
  switches->setColumnStretch(3, 1);
  grid->addLayout(switches, 1, 0, 1, 5);
  grid->setColumnStretch(4, 1);
  connect(CBoxConnect, &QCheckBox::clicked, this, [this] { RedrawDataPoints(); });
  connect(CBoxUseClassColors, &QCheckBox::clicked, this, [this](bool on) {
    DptClColor = on;
    RedrawDataPoints();
  });
  // The switch changes what the x axis of the residual chart stands for, so the residuals are
  // shown anew instead of just redrawing the points.
  connect(CBoxUseObjNo, &QCheckBox::clicked, this, [this](bool on) {
    ResidObjX = on;
    ShowResiduals();
  });
  // This changes how scale 1 of the regression chart is labelled, not the data. The residual chart
  // is left alone, which is why PageChanged enables the two date switches on page 0 only.
  connect(CBoxXAxisAsDate, &QCheckBox::clicked, this,
          [this](bool on) { RCRegress->ScalePropsX(1)->SetLabelType(on ? ftDateTime : ftNum); });
  connect(CBoxYAxisAsDate, &QCheckBox::clicked, this,
          [this](bool on) { RCRegress->ScalePropsY(1)->SetLabelType(on ? ftDateTime : ftNum); });
  return bottom;
}

void TFrmUnivReg::ConnectChart(TDEridi *Chart) {
  // Qt sends this signal only while the chart's context menu policy is Qt::CustomContextMenu.
  connect(Chart, &QWidget::customContextMenuRequested, this,
          [this, Chart](const QPoint &at) { ChartMenu(Chart, at); });
  // The histogram gets the menu and nothing more: it takes part in neither marking nor the pointer
  // read-out.
  if (Chart == RCHisto) return;
  // The corners come in the order of the drag, so they are sorted first: dragging from (5, 2) to
  // (1, 8) gives x from 1 to 5 and y from 2 to 8.
  Chart->OnSelectRect = [this, Chart](QObject *, int, double x1, double y1, double x2, double y2) {
    if (SButMarkData->isChecked())
      MarkEncircledData(Chart, RectanglePolygon(std::min(x1, x2), std::min(y1, y2),
                                                std::max(x1, x2), std::max(y1, y2)));
  };
  Chart->OnMouseUp = [this, Chart](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    // A release ends a marking trace only in marking mode and with trace points present; other
    // releases, such as the end of a pan, are ignored.
    if (!SButMarkData->isChecked() || Chart->NumMTracePoints() == 0) return;
    TPDblArray polygon;
    // Trace points are counted from 1, so the last index is the count itself.
    for (int i = 1; i <= Chart->NumMTracePoints(); ++i) {
      const TColoredPoint p = Chart->GetMTracePoint(i);
      polygon.push_back({p.X, p.Y});
    }
    MarkEncircledData(Chart, polygon);
    // The polygon has been copied and used by now. If the trace stayed, the next release would
    // apply the same polygon a second time.
    Chart->ClearMouseTrace();
  };
  Chart->OnMouseMoveInChart = [this, Chart](QObject *, bool InChart, Qt::KeyboardModifiers,
                                            double x, double y) {
    if (InChart) Hover(Chart, x, y);
  };
}

// Sets the buttons and both charts from Action alone. A click on a pressed checkable button has
// already released it when the handler runs; setting the states again presses it, so a second
// click does not leave a mode without its button. An action that belongs to none of the buttons
// releases all four.
void TFrmUnivReg::SetMouseAction(TMouseActMode Action) {
  const bool marking = Action == maSelectRect || Action == maDrawMTrace;
  SButMarkData->setChecked(marking);
  SButPan->setChecked(Action == maPan);
  SButZoomWind->setChecked(Action == maZoomWindPos);
  SButZoomDrag->setChecked(Action == maZoomDrag);
  for (TDEridi *c : {RCRegress, RCResid}) {
    // While marking, the scales get no mouse action, as a rectangle or trace has a meaning only
    // inside the plot area. Pan and zoom are passed on to both axes.
    SetChartMouseAction(*c, caScalesX | caScalesY, marking ? maNone : Action);
    c->SetMouseAction(Action);
    // The remainder chooses between two colors: mode 1 gives entry 1, and a mode 2 would give 2 %
    // 2 = 0, the same entry as mode 0.
    c->SetMouseTraceColor(TColor(MarkedDataColors[SButMarkData->MarkMode() % 2]));
  }
}

// Page numbers follow ActiveChart: 0 is the regression, 1 the residuals, 2 the histogram. Read-out
// and mouse modes end after page 1, but the panel stays for page 2, where unmarking, symbol setup
// and copying the residuals still make sense.
void TFrmUnivReg::PageChanged(int Page) {
  CBoxXAxisAsDate->setEnabled(Page == 0);
  CBoxYAxisAsDate->setEnabled(Page == 0);
  for (QLabel *l : {NLabX, NLabY, NLabObjName}) l->setVisible(Page < 2);
  for (QToolButton *b :
       {SButZoom11, SButZoomDrag, SButZoomWind, SButPan, static_cast<QToolButton *>(SButMarkData)})
    b->setEnabled(Page < 2);
  PnlActions->setVisible(Page < 3);
}

// Null on pages without a chart. A change in the order of the tabs must also be made in
// PageChanged and Zoom11, which use the same numbers.
TDEridi *TFrmUnivReg::ActiveChart() const {
  switch (TabbedNotebook1->currentIndex()) {
    case 0:
      return RCRegress;
    case 1:
      return RCResid;
    case 2:
      return RCHisto;
    default:
      return nullptr;
  }
}

void TFrmUnivReg::Zoom11() {
  if (TabbedNotebook1->currentIndex() == 0) {
    // The regression chart takes its range from the data pairs, whereas the residual chart works
    // its range out from its own contents.
    SetRegressionDataRange(*RCRegress, FPairs);
    RCRegress->ShowGraf();
  } else if (TabbedNotebook1->currentIndex() == 1) {
    RCResid->AutoRange(1, 5);
    RCResid->ShowGraf();
  }
  // Runs after either branch, and also when the current page is neither of the two.
  RecalcRegression();
}

void TFrmUnivReg::Hover(TDEridi *Chart, double X, double Y) {
  // In any zoom state but the normal one, the bare pointer coordinates are shown without an object
  // name, and no nearest item is sought.
  if (Chart->ZoomState() != zsNormal) {
    NLabObjName->clear();
    NLabX->setText(QStringLiteral("X: ") + ShownNumber(X));
    NLabY->setText(QStringLiteral("Y: ") + ShownNumber(Y));
    return;
  }
  double dist = 0;
  const int ix = Chart->FindNearestItemScreen(X, Y, tkEverything, 0, dist);
  // A negative index means that no item was found; the labels then keep the last object.
  if (ix < 0) return;
  const TrcChartItem item = Chart->GetItemParams(ix);
  // The nearest item can be the highlight square drawn by an earlier call. Its tag is 0 and not a
  // row number, so the read-out is left as it is.
  if (item.ItemKind == tkRectRelPix) return;
  // Painting is held back while the square is exchanged. The earlier setting is remembered and put
  // back at the end, so a caller that had already suppressed painting does not find it switched
  // on.
  const bool quiet = Chart->SuppressPaint();
  Chart->SetSuppressPaint(true);
  NLabObjName->setText(QStringLiteral("Obj: ") + CurrentDataTable().RowName(item.Tag));
  NLabX->setText(QStringLiteral("X: ") + ShownNumber(item.x));
  NLabY->setText(QStringLiteral("Y: ") + ShownNumber(item.y));
  // The square of the previous call was added last and is taken off before the new one is drawn;
  // otherwise the squares would pile up along the pointer's path.
  if (Chart->TypeOfLastItem() == tkRectRelPix) Chart->RemoveLastItem();
  // Class, transparency, color and tag are settings of the chart that apply to items added
  // afterwards. Class and transparency are therefore reset right after the square, so that later
  // items do not inherit them.
  Chart->SetClassDefault(UnivRegCurveClass);
  Chart->SetTransparentItems(true);
  Chart->SetDataColor(HighlightBlue);
  Chart->SetDataTag(0);
  Chart->RectangleRelPix(item.x, item.y, 5, 5);
  Chart->SetTransparentItems(false);
  Chart->SetClassDefault(0);
  Chart->ShowGraf();
  Chart->SetSuppressPaint(quiet);
}

void TFrmUnivReg::ChartMenu(TDEridi *Chart, const QPoint &At) {
  QMenu menu(this);
  QAction *copy = menu.addAction(Tr(QStringLiteral("BF_Copy to Clipboard")));
  QAction *save = menu.addAction(Tr(QStringLiteral("BF_Save as File")));
  QAction *remove = menu.addAction(Tr(QStringLiteral("BF_Remove Marked Objects")));
  // A disabled entry cannot be chosen, so RemoveMarkedObjects is not reached from the histogram or
  // without marks.
  remove->setEnabled(Chart != RCHisto && AnyCellMarked(CurrentDataTable()));
  // Closing the menu without a choice returns null, which matches none of the three actions.
  QAction *chosen = menu.exec(Chart->mapToGlobal(At));
  if (chosen == copy) Chart->CopyToClipboard(false, false);
  if (chosen == save) SaveChartAsFile(Chart);
  if (chosen == remove) RemoveMarkedObjects();
}

void TFrmUnivReg::SaveChartAsFile(TDEridi *Chart) {
  TFrmSaveImg *dialog = FrmSaveImg();
  if (!dialog) return;
  dialog->LblCaption->setEnabled(true);
  dialog->EdCaption->setEnabled(true);
  dialog->CBoxBlackWhite->setEnabled(true);
  dialog->CBoxInclCrossH->setEnabled(false);
  if (!dialog->Execute(Chart->Caption())) return;
  const int code =
      SaveChartImage(dialog->FullFileName(), *Chart, dialog->BlackWhite(),
                     dialog->IncludeCrossHairs(), dialog->AdjustBackground(), dialog->CaptionText(),
                     dialog->BackgroundColor(), dialog->Resolution());
  // Zero stands for success; any other code is put into the message as a number.
  if (code != 0)
    MsgDialog(Tr(QStringLiteral("MSG_IMGSAVETOFILE_PROBLEM"), {QString::number(code)}), mtError,
              {mbOK}, 0);
}

// The dialog works on copies of the four symbol settings. They are taken over after Accepted only,
// so cancelling leaves both the members and the charts as they were.
void TFrmUnivReg::SetupPlotSymbols() {
  TFrmPlotSymbolsSetup dialog(this);
  dialog.SetSelectedSymbol(DptMark);
  dialog.CBClColors->setChecked(DptClColor);
  dialog.SetAttributeCode(DptSymbol);
  dialog.CSelBaseCol->SetSelColor(DptBaseCol);
  if (dialog.exec() != QDialog::Accepted) return;
  DptMark = dialog.SelectedSymbol();
  DptClColor = dialog.CBClColors->isChecked();
  DptSymbol = dialog.AttributeCode();
  DptBaseCol = dialog.CSelBaseCol->SelColor();
  // Keeps the switch on the action panel in line with the new setting. setChecked does not send
  // clicked, so the switch's handler stays quiet and the two calls below do the drawing.
  CBoxUseClassColors->setChecked(DptClColor);
  ShowResiduals();
  RedrawDataPoints();
}

// ---- marks

void TFrmUnivReg::MarkEncircledData(TDEridi *Chart, const TPDblArray &Polygon) {
  // The chart goes along with the polygon because the coordinates are valid in its own axes only:
  // the same outline encloses other objects among the residuals than in the regression plot.
  ToggleMarksOfEncircledData(*Chart, Polygon, MarkModeToCellState(SButMarkData->MarkMode()));
  MarksChanged();
}

// To be called after cell states have changed. The broadcast comes last, when this window already
// shows the new marks, and passes this form as the sender.
void TFrmUnivReg::MarksChanged() {
  if (TNTabEd *grid = DataGrid()) grid->update();
  SButUnMarkData->setEnabled(AnyCellMarked(CurrentDataTable()));
  RedrawDataPoints();
  BroadcastToForms(this, bcMarks, 0);
}

void TFrmUnivReg::SButUnMarkDataClick() {
  for (TDEridi *c : {RCRegress, RCResid}) c->ClearMouseTrace();
  // With the data editor present its grid does the unmarking, otherwise the table is cleared
  // directly. MarksChanged has to follow in both cases.
  if (TNTabEd *grid = DataGrid())
    grid->UnMarkAllElems();
  else
    CurrentDataTable().UnmarkAllCells();
  MarksChanged();
}

void TFrmUnivReg::RemoveMarkedObjects() {
  if (FrmVarelo) FrmVarelo->DeleteMarkedRowsClick();
  // Deleting rows shifts the numbers of those behind them: without row 3, the former row 4 becomes
  // row 3. Row numbers held from before no longer fit, so the data are entered again.
  ReenterData();
  // Asked of the table instead of simply switched off, because marks can remain, for instance when
  // FrmVarelo is null and nothing was deleted.
  SButUnMarkData->setEnabled(AnyCellMarked(CurrentDataTable()));
}

// ---- matrix clipboard and equation script

void TFrmUnivReg::SButCopyResidClick() {
  const QString chooserClass = QStringLiteral("TFrmAuxmSel");
  QObject *form = GlobalForm(chooserClass);
  // An existing chooser is used again, and one is created only if none is found. If that fails
  // too, the cast gives null and the command ends without effect.
  if (!form) form = CreateRegisteredForm(chooserClass);
  auto *chooser = qobject_cast<TFrmAuxmSel *>(form);
  if (!chooser) return;
  const QString name = Tr(QStringLiteral("Residuals"));
  chooser->EdName->setText(name);
  if (chooser->exec() != QDialog::Accepted || !chooser->SelectedAuxMat) return;
  TNTabEd *slot = chooser->SelectedAuxMat;
  const TDataTable &data = CurrentDataTable();
  const int rows = data.NrOfRows();
  // Painting is off until the slot is completely filled. No return may be added before the
  // matching call at the end, or the slot would stay unpainted.
  slot->SetSuppressPaint(true);
  // One column, with a row for each object of the data table and not just for those with a
  // residual, so that row numbers agree with the source.
  slot->Redimension(1, rows);
  slot->setVisible(true);
  slot->Data->SetColAttrib(1, 0);
  slot->Data->SetColName(1, name);
  for (int r = 1; r <= rows; ++r) {
    slot->Data->SetRowName(r, data.RowName(r));
    slot->Data->SetRowAttrib(r, data.RowAttrib(r));
    slot->Data->SetElem(1, r, 0.0);
    // State 2 marks the cell as empty, and the next loop sets it to 0 where a residual exists.
    // With ten rows and no residual for row 4, ten rows are made and row 4 stays empty.
    slot->Data->SetCellState(1, r, 2);
  }
  // Rows without two numbers or with an undefined model value stay empty.
  for (const TResidual &e : FResiduals) {
    // e.Row is used as a row number of the slot, so FResiduals must belong to the table in its
    // present size.
    slot->Data->SetElem(1, e.Row, e.E);
    slot->Data->SetCellState(1, e.Row, 0);
  }
  slot->SetSuppressPaint(false);
}

void TFrmUnivReg::BButSaveEquClick() {
  // The folder and the extension are dropped from the data file's name: "data/wine.dat" leads to
  // the proposal "wine.iscr".
  const QString proposed =
      QFileInfo(StripFileExt(CurrentDataFile)).fileName() + QStringLiteral(".iscr");
  QString chosen;
  // If this hook is set, it replaces the file browser. A null string from it means cancelled,
  // whereas an empty one goes on to the message about the missing name.
  if (OnChooseScriptFile) {
    chosen = OnChooseScriptFile(proposed);
    if (chosen.isNull()) return;
  } else {
    TFrmDataList *browser = FrmDataList();
    browser->ScanDataFiles(QStringLiteral("iscr"), ScriptDir,
                           QStringLiteral("MSG_STORE_LINREGEQU"));
    browser->SetUIMode(5);
    browser->EdFName->setText(proposed);
    if (browser->exec() != QDialog::Accepted) return;
    chosen = browser->Filename;
  }
  if (chosen.trimmed().isEmpty()) {
    MsgDialog(Tr(QStringLiteral("MSG_filesave_noname_script")), mtWarning, {mbOK}, 0);
    return;
  }
  const QString target = EquationScriptName(chosen);
  // The existence test, the question and the writing all use the name returned by
  // EquationScriptName, so the user is asked about the very file that would be replaced.
  const QString path = QDir(ScriptDir).filePath(target);
  if (QFileInfo::exists(path) &&
      MsgDialog(Tr(QStringLiteral("MSG_file")) + QStringLiteral(" \"") + target +
                    QStringLiteral("\" ") + Tr(QStringLiteral("MSG_exists_replace")),
                mtWarning, {mbYes, mbNo}, 0) == mrNo)
    return;
  TOutTextFile file;
  if (!OpenTextFileForWriting(path, file)) return;
  for (const QString &line : RegressionScript(FFit, xaxidx)) file.WriteLn(line);
  // The single WriteLn calls are not checked; a failure is reported here, when the file is closed.
  if (!file.Close())
    MsgDialog(Tr(QStringLiteral("MSG_fileaccess_error"), {path, file.ErrorString()}), mtError,
              {mbOK}, 0);
}
