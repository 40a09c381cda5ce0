// The nominal identifier editor.
#include "dataedit/frmnomedit.h"

#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmparts.h"
#include "dataedit/nominalids.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/broadcast.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

}  // namespace

// The list shows codes in column 1 and identifiers in column 2, and all edits and drags change
// only this list. EditColumn loads it, runs the dialog and writes it back on OK. The callbacks
// capture this, so they may use SBOK although AddHelpAndOK creates it later.
TFrmNomEdit::TFrmNomEdit(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmNomEdit"));
  setWindowTitle(QStringLiteral("BF_Nominal and Ordinal Identifiers"));
  resize(320, 480);
  auto *layout = new QVBoxLayout(this);
  RL = new TReportListView(this);
  RL->setObjectName(QStringLiteral("RL"));
  RL->SetInterRowIndicatorWidth(3);
  RL->viewport()->installEventFilter(this);
  RL->installEventFilter(this);
  RL->OnSetEditText = [this](QObject *, int g, int r, const QString &value) {
    // The grid counts columns from 0 and the list from 1, so g = 1 is the identifier column; edits
    // to another column are dropped.
    if (g + 1 == 2) RL->SetElem(2, r, EditedNominalID(value));
  };
  RL->OnClick = [this](QObject *) { SBOK->setEnabled(true); };
  ShapeList(false);
  layout->addWidget(RL, 1);
  AddHelpAndOK(this, layout, "BF_apply changes and close window", QStringLiteral("nominal_editor"),
               SBOK, SBHelp);
  DragAllowed = true;
  if (Translator) Translator->TranslateComponent(this);
  SetGlobalForm(QStringLiteral("TFrmNomEdit"), this);
}

// Row k + 1 always carries code k. After a drag the codes therefore stay in place and only the
// identifiers change rows.
void TFrmNomEdit::ShowIDs(const QStringList &IDs) {
  RL->SetSuppressPaint(true);
  for (int k = 0; k < IDs.size(); ++k) {
    RL->SetElem(1, k + 1, QString::number(k));
    RL->SetElem(2, k + 1, IDs[k]);
  }
  RL->SetSuppressPaint(false);
}

void TFrmNomEdit::LoadColumn(int Col) {
  const TDataTable &data = CurrentDataTable();
  // A row's position is its code, so sorting would assign identifiers to the wrong codes.
  RL->SetSortEnabled(false);
  RL->Clear();
  ShapeList(data.MScaleType(Col) == stOrdinal);
  RL->SetNrOfRows(NrOfNominalSlots);
  ShowIDs(NominalIDList(data, Col));
  RL->ExpandColWidth(2, 30);
}

void TFrmNomEdit::ShapeList(bool Ordinal) {
  RL->SetNrOfColumns(2);
  RL->SetColName(1, Tr(QStringLiteral("## (ord)")));
  RL->SetColName(2, Tr(Ordinal ? QStringLiteral("Ordinal Identifier")
                               : QStringLiteral("Nominal Identifier")));
  RL->AutoColWidth(1, true, 4);
  RL->SetRowSelectMode(0);
  RL->SetColumnEditable(2, true);
}

QStringList TFrmNomEdit::ListedIDs() const {
  QStringList ids;
  for (int r = 1; r <= RL->NrOfRows(); ++r) ids << RL->GetElem(2, r);
  return ids;
}

// Col counts from 1, and a column outside the table is refused before anything is shown. On cancel
// the data stay untouched, and the next LoadColumn overwrites the abandoned edits.
bool TFrmNomEdit::EditColumn(int Col) {
  if (Col < 1 || Col > CurrentDataTable().NrOfColumns()) return false;
  LoadColumn(Col);
  if (exec() != QDialog::Accepted) return false;
  {
    // The pause ends with this block, before the broadcast goes out.
    const TPausedDataGrid paused;
    StoreNominalIDList(CurrentDataTable(), Col, ListedIDs());
  }
  BroadcastToForms(this, bcEverything, 0);
  return true;
}

void TFrmNomEdit::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // OK stays disabled until a click or a left press on the list enables it.
  SBOK->setEnabled(false);
  RL->SetColumnEditable(2, true);
  RL->ExpandColWidth(2, 30);
}

// FDragRow holds the pressed row, 0 meaning none. The press becomes a drag only when the pointer
// reaches another row, so a plain click leaves the order alone.
void TFrmNomEdit::RLMouse(const QMouseEvent &Mouse) {
  const int over = RL->MouseCell(Mouse.position().x(), Mouse.position().y()).y();
  switch (Mouse.type()) {
    case QEvent::MouseButtonPress:
      if (Mouse.button() == Qt::LeftButton) {
        FDragRow = over;
        FDragging = false;
        SBOK->setEnabled(true);
      }
      break;
    case QEvent::MouseMove:
      if ((Mouse.buttons() & Qt::LeftButton) && FDragRow >= 1) {
        if (!FDragging && over != FDragRow && over >= 1) {
          FDragging = true;
          // In-place editing is closed and locked while dragging; the release unlocks it.
          RL->HideEditor(false);
          RL->SetColumnEditable(2, false);
        }
        if (FDragging && over >= 1) RL->SetInterRowIndicatorPos(over);
      }
      break;
    case QEvent::MouseButtonRelease:
      if (FDragging) {
        // A release over no list row counts as the gap after the last one: 152 for 151 rows.
        RLDragDrop(FDragRow, over >= 1 ? over : RL->NrOfRows() + 1);
        FDragging = false;
      }
      FDragRow = 0;
      RL->SetColumnEditable(2, true);
      break;
    default:
      break;
  }
}

// Rows count from 1 and the string list from 0, so From 3 and Gap 6 are passed on as 2 and 5. Only
// the list is reordered; the data table waits for OK.
void TFrmNomEdit::RLDragDrop(int From, int Gap) {
  QStringList ids = ListedIDs();
  RL->HideEditor(false);
  MoveNominalID(ids, From - 1, Gap - 1);
  ShowIDs(ids);
  RL->SetInterRowIndicatorPos(0);
}

bool TFrmNomEdit::eventFilter(QObject *watched, QEvent *event) {
  if (watched == RL && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    // Converts the grid row to a list row: with one head row, grid row 4 gives 4 - 1 + 1 = 4.
    // Results below 1 are head rows and are not looked up.
    const int row = RL->CurrentGridRow() - RL->CountHeadRows() + 1;
    // Enter on a blank identifier is swallowed here, so the list never sees it.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && row >= 1 &&
        RL->GetElem(2, row).trimmed().isEmpty())
      return true;
  }
  const QEvent::Type type = event->type();
  // the viewport gets every other kind of event too, none of them a mouse event
  if (watched == RL->viewport() && DragAllowed &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
       type == QEvent::MouseButtonRelease))
    RLMouse(*static_cast<QMouseEvent *>(event));
  // Mouse events go on to the list even after RLMouse has used them, so its own clicking and
  // editing keep working.
  return QDialog::eventFilter(watched, event);
}
