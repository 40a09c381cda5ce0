// The sorting window.
#include "dataedit/frmsort.h"

#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "datatable/sortblock.h"
#include "datatable/datatable.h"
#include "shell/currentdataset.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Sorts a rectangular block of the current data table by a column, a row, the class numbers or the
// names. Four sliders hold the corners of the block and two number inputs the key; TSortPicture
// only draws copies of these values and sends mouse positions back to the form. Changes of slider,
// key or criterion end in UpdatePicture, which refreshes the copies and the range label. FormShow
// fits the limits to the table and selects all of it again, and BButDoitClick turns the controls
// into one SortDataBlock call.
QString Tr(const QString &key, const QStringList &params = {}) {
  return Translator ? Translator->Translate(key, params) : key;
}

}  // namespace

// The picture of the table: x from 0 to columns + 1, y from 0 (top) to rows + 1.
class TSortPicture : public QWidget {
 public:
  // Mouse tracking makes moves without a pressed button arrive too, so the form can follow the
  // position under the pointer.
  explicit TSortPicture(TFrmSort *form) : QWidget(form), FForm(form) {
    setObjectName(QStringLiteral("RcSelRange"));
    setMinimumSize(220, 220);
    setMouseTracking(true);
  }

  int Cols = 1, Rows = 1;
  // Corners as the sliders give them; the first may be larger than the second, which is why
  // painting takes the minimum and maximum.
  int C1 = 1, C2 = 1, R1 = 1, R2 = 1;
  int KeyCol = 0, KeyRow = 0;  // 0: no key line

  // Maps table positions to pixels with a margin of one step on each side. With 9 columns and a
  // width of 200 a step is 20 pixels: column 1 lies at 20, column 5 at 100 and column 9 at 180.
  QPointF ToPixel(double c, double r) const {
    return {c * width() / (Cols + 1.0), r * height() / (Rows + 1.0)};
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(192, 192, 192));
    for (int c : {C1, C2}) p.drawLine(ToPixel(c, 0), ToPixel(c, Rows + 1));
    for (int r : {R1, R2}) p.drawLine(ToPixel(0, r), ToPixel(Cols + 1, r));
    // Half a step is added on each side, so columns 3 to 5 fill 2.5 to 5.5 and a single column
    // still has a visible width.
    const QRectF block(ToPixel(std::min(C1, C2) - 0.5, std::min(R1, R2) - 0.5),
                       ToPixel(std::max(C1, C2) + 0.5, std::max(R1, R2) + 0.5));
    p.fillRect(block, QColor(241, 222, 181));
    p.setPen(Qt::black);
    // Large tables get fewer dots: 200 columns give a step of 10 and thus 20 dots across, while up
    // to 39 columns each get their own. The lower bound of 1 keeps the loops below from running
    // with a step of 0.
    const int dc = std::max(1, Cols / 20), dr = std::max(1, Rows / 20);
    for (int c = dc; c <= Cols; c += dc)
      for (int r = dr; r <= Rows; r += dr) p.drawPoint(ToPixel(c, r));
    // The key line is drawn last so that block and dots do not cover it.
    p.setPen(QPen(Qt::red, 3));
    if (KeyCol > 0) p.drawLine(ToPixel(KeyCol, 0), ToPixel(KeyCol, Rows + 1));
    if (KeyRow > 0) p.drawLine(ToPixel(0, KeyRow), ToPixel(Cols + 1, KeyRow));
  }
  void mousePressEvent(QMouseEvent *e) override { Mouse(e); }
  void mouseMoveEvent(QMouseEvent *e) override { Mouse(e); }

 private:
  // The inverse of ToPixel: x = 100 in a width of 200 with 9 columns gives 5. The result is
  // neither rounded nor limited, since a drag can leave the widget; RcSelRangeMouse does both. The
  // button state comes from buttons(), because button() reports no button for move events.
  void Mouse(QMouseEvent *e) {
    const QPointF p = e->position();
    FForm->RcSelRangeMouse(p.x() * (Cols + 1.0) / std::max(width(), 1),
                           p.y() * (Rows + 1.0) / std::max(height(), 1),
                           e->buttons() & Qt::LeftButton);
  }
  TFrmSort *FForm;
};

namespace {

QSlider *TrackBar(QWidget *owner, const char *name, Qt::Orientation o) {
  auto *t = new QSlider(o, owner);
  t->setObjectName(QLatin1String(name));
  return t;
}

TNumIO2 *KeyInput(QWidget *owner, const char *name) {
  auto *n = new TNumIO2(owner);
  n->setObjectName(QLatin1String(name));
  n->SetInputFormat(itInt);
  n->SetValue(1);
  n->setMinimumSize(80, 24);
  return n;
}

QToolButton *Button(QWidget *owner, const char *name, const char *text) {
  auto *b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(QString::fromLatin1(text));
  return b;
}

void Shade(QWidget *w, bool Enabled) {
  w->setEnabled(Enabled);
  QPalette p = w->palette();
  // Sets the field colour along with the enabled state, so an input that does not belong to the
  // criterion looks darker.
  p.setColor(QPalette::Base, Enabled ? QColor(224, 224, 224) : QColor(192, 192, 192));
  w->setPalette(p);
}

}  // namespace

TFrmSort::TFrmSort(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmSort"));
  setWindowTitle(QStringLiteral("BF_Sorting the data"));
  auto *layout = new QHBoxLayout(this);
  auto *left = new QVBoxLayout;
  left->addWidget(BuildCriteria());
  auto *tools = new QHBoxLayout;
  SButDoit = Button(this, "SButDoit", "BF_Sort the Data");
  SBHelp = Button(this, "SBHelp", "?");
  SBHelp->setToolTip(QStringLiteral("BF_Help"));
  tools->addWidget(SButDoit);
  tools->addWidget(SBHelp);
  tools->addStretch();
  tools->addWidget(NewMDIToggle(this));
  left->addLayout(tools);
  left->addStretch();
  layout->addLayout(left);
  layout->addWidget(BuildRange(), 1);
  connect(SButDoit, &QToolButton::clicked, this, [this] { BButDoitClick(); });
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("sorting_the_data")); });
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmSort"), QStringLiteral("Sorting Tool"), fcFree);
  // Checking the button runs CriterionClick, which touches controls from both build methods, so it
  // has to come after them. FormShow then replaces the sliders' default limits with those of the
  // table.
  RBbyColumn->setChecked(true);
  FormShow();
}

QWidget *TFrmSort::BuildCriteria() {
  auto *box = new QWidget(this);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *direction = new QGroupBox(box);
  auto *dl = new QHBoxLayout(direction);
  RBAscending = new QRadioButton(QStringLiteral("BF_Ascending"), direction);
  RBAscending->setObjectName(QStringLiteral("RBAscending"));
  RBDescending = new QRadioButton(QStringLiteral("BF_Descending"), direction);
  RBDescending->setObjectName(QStringLiteral("RBDescending"));
  RBAscending->setChecked(true);
  dl->addWidget(RBAscending);
  dl->addWidget(RBDescending);
  layout->addWidget(direction);
  auto *criteria = new QGroupBox(box);
  auto *g = new QGridLayout(criteria);
  // Makes a criterion button and stores it in the member passed by reference. Switching criteria
  // toggles two buttons, one off and one on; only the one going on calls CriterionClick. That
  // handler captures just this, as the local references end with the method.
  const auto radio = [&](QRadioButton *&b, const char *name, const char *text, int row) {
    b = new QRadioButton(QString::fromLatin1(text), criteria);
    b->setObjectName(QLatin1String(name));
    g->addWidget(b, row, 0);
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) CriterionClick();
    });
  };
  // Grid rows 1 and 3 stay free for the name fields, which span all three columns.
  radio(RBbyColumn, "RBbyColumn", "BF_by Column", 0);
  radio(RBbyRow, "RBbyRow", "BF_by Row", 2);
  radio(RBbyClassNumber, "RBbyClassNumber", "BF_by Class Numbers", 4);
  radio(RBSortRowName, "RBSortRowName", "BF_by Object Names", 5);
  radio(RBSortColName, "RBSortColName", "BF_by Variable Names", 6);
  NIOCol = KeyInput(criteria, "NIOCol");
  NIORow = KeyInput(criteria, "NIORow");
  SButSelCol = Button(criteria, "SButSelCol", "...");
  SButSelRow = Button(criteria, "SButSelRow", "...");
  EdColName = new QLineEdit(criteria);
  EdColName->setObjectName(QStringLiteral("EdColName"));
  EdRowName = new QLineEdit(criteria);
  EdRowName->setObjectName(QStringLiteral("EdRowName"));
  for (QLineEdit *e : {EdColName, EdRowName}) e->setReadOnly(true);
  g->addWidget(NIOCol, 0, 1);
  g->addWidget(SButSelCol, 0, 2);
  g->addWidget(EdColName, 1, 0, 1, 3);
  g->addWidget(NIORow, 2, 1);
  g->addWidget(SButSelRow, 2, 2);
  g->addWidget(EdRowName, 3, 0, 1, 3);
  layout->addWidget(criteria);
  NIOCol->OnChange = [this](QObject *) { KeyChanged(); };
  NIORow->OnChange = [this](QObject *) { KeyChanged(); };
  connect(SButSelCol, &QToolButton::clicked, this, [this] { SelectKey(true); });
  connect(SButSelRow, &QToolButton::clicked, this, [this] { SelectKey(false); });
  return box;
}

QWidget *TFrmSort::BuildRange() {
  auto *box = new QWidget(this);
  auto *g = new QGridLayout(box);
  g->setContentsMargins(0, 0, 0, 0);
  TBCol1 = TrackBar(box, "TBCol1", Qt::Horizontal);
  TBCol2 = TrackBar(box, "TBCol2", Qt::Horizontal);
  TBRow1 = TrackBar(box, "TBRow1", Qt::Vertical);
  TBRow2 = TrackBar(box, "TBRow2", Qt::Vertical);
  // A vertical slider has its minimum at the bottom; inverted, row 1 is at the top as in the
  // picture.
  for (QSlider *t : {TBRow1, TBRow2}) t->setInvertedAppearance(true);
  RcSelRange = new TSortPicture(this);
  LblRange = new QLabel(box);
  LblRange->setObjectName(QStringLiteral("LblRange"));
  SBSRAll = Button(box, "SBSRAll", "BF_Entire Matrix");
  SBSRCrit = Button(box, "SBSRCrit", "BF_Sort Criterion Only");
  g->addWidget(TBCol1, 0, 1);
  g->addWidget(TBRow1, 1, 0);
  g->addWidget(RcSelRange, 1, 1);
  g->addWidget(TBRow2, 1, 2);
  g->addWidget(TBCol2, 2, 1);
  g->addWidget(LblRange, 3, 1);
  auto *presets = new QHBoxLayout;
  presets->addWidget(SBSRAll);
  presets->addWidget(SBSRCrit);
  presets->addStretch();
  g->addLayout(presets, 4, 1);
  g->setColumnStretch(1, 1);
  g->setRowStretch(1, 1);
  // The sliders run from 0 to n + 1 to match the picture's scale, but the two end positions are no
  // table lines. With 10 columns a drag to 11 is set back to 10. The correction enters this
  // handler once more, with a valid value, and stops there.
  for (QSlider *t : {TBCol1, TBCol2, TBRow1, TBRow2})
    connect(t, &QSlider::valueChanged, this, [this, t](int v) {
      if (v < 1 || v > t->maximum() - 1) t->setValue(std::clamp(v, 1, t->maximum() - 1));
      UpdatePicture();
    });
  connect(SBSRAll, &QToolButton::clicked, this, [this] { SBSRAllClick(); });
  connect(SBSRCrit, &QToolButton::clicked, this, [this] { SBSRCritClick(); });
  return box;
}

void TFrmSort::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window. Skipping them keeps the range the user has chosen.
  if (!event->spontaneous()) FormShow();
}

void TFrmSort::FormShow() {
  const TDataTable &data = CurrentDataTable();
  // An empty table counts as one line each way, so the slider limits stay in order and std::clamp
  // gets a valid interval.
  const int nc = std::max(data.NrOfColumns(), 1), nr = std::max(data.NrOfRows(), 1);
  for (QSlider *t : {TBCol1, TBCol2, TBRow1, TBRow2}) {
    // Blocked because the handler would redraw from sliders that are only partly set; KeyChanged
    // at the end updates the picture once.
    const QSignalBlocker quiet(t);
    const int n = (t == TBCol1 || t == TBCol2) ? nc : nr;
    // The limits come before the value, which the slider would otherwise cut to its old range.
    t->setRange(0, n + 1);
    t->setValue(t == TBCol1 || t == TBRow1 ? 1 : n);
  }
  RcSelRange->Cols = nc, RcSelRange->Rows = nr;
  NIOCol->SetRangeLow(1);
  NIOCol->SetRangeHigh(nc);
  NIORow->SetRangeLow(1);
  NIORow->SetRangeHigh(nr);
  KeyChanged();
}

void TFrmSort::CriterionClick() {
  const bool byCol = RBbyColumn->isChecked(), byRow = RBbyRow->isChecked();
  for (QWidget *w : std::initializer_list<QWidget *>{NIOCol, SButSelCol, EdColName})
    Shade(w, byCol);
  for (QWidget *w : std::initializer_list<QWidget *>{NIORow, SButSelRow, EdRowName})
    Shade(w, byRow);
  // Class numbers and names are not a line of the matrix, so there is no criterion line to which
  // the range could be narrowed.
  SBSRCrit->setEnabled(byCol || byRow);
  UpdatePicture();
}

void TFrmSort::KeyChanged() {
  const TDataTable &data = CurrentDataTable();
  const int c = static_cast<int>(std::nearbyint(NIOCol->Value()));
  const int r = static_cast<int>(std::nearbyint(NIORow->Value()));
  // The number is checked against the real table, not the input's limits: with no columns the
  // input still allows 1, and the field then shows the invalid note instead of asking for a name.
  EdColName->setText(c >= 1 && c <= data.NrOfColumns()
                         ? u' ' + data.ColName(c)
                         : Tr(QStringLiteral("(invalid column no.)")));
  EdRowName->setText(r >= 1 && r <= data.NrOfRows() ? u' ' + data.RowName(r)
                                                    : Tr(QStringLiteral("(invalid row no.)")));
  UpdatePicture();
}

void TFrmSort::SelectKey(bool Column) {
  TDataTable *data = &CurrentDataTable();
  const QString caption = Tr(QStringLiteral("Sorting the Data - selecting the sorting criterion"));
  if (Column) {
    TFrmSelVar *dialog = FrmSelVar();
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->InitSelVar(data, false, caption);
    dialog->PrepareSelectVars(static_cast<int>(std::nearbyint(NIOCol->Value())));
    // The key changes only after OK with a selection, and the first selected entry is used. The
    // row branch works in the same way.
    if (dialog->exec() == QDialog::Accepted && dialog->SelColCount() > 0)
      NIOCol->SetValue(dialog->GetSelCol(1));
  } else {
    TFrmSelObj *dialog = FrmSelObj();
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->InitSelObj(data, false, caption);
    dialog->PrepareSelectObjs(static_cast<int>(std::nearbyint(NIORow->Value())));
    if (dialog->exec() == QDialog::Accepted && dialog->SelRowCount() > 0)
      NIORow->SetValue(dialog->GetSelRow(1));
  }
  KeyChanged();
}

void TFrmSort::SBSRAllClick() {
  TBCol1->setValue(1);
  // The maximum is one past the last column, so the last valid position is one less.
  TBCol2->setValue(TBCol2->maximum() - 1);
  TBRow1->setValue(1);
  TBRow2->setValue(TBRow2->maximum() - 1);
}

void TFrmSort::SBSRCritClick() {
  // Starts from the whole matrix and then narrows one direction only: key column 4 in a table of
  // 10 columns and 50 rows gives columns 4 to 4 and rows 1 to 50.
  SBSRAllClick();
  if (RBbyColumn->isChecked()) {
    const int c = static_cast<int>(std::nearbyint(NIOCol->Value()));
    TBCol1->setValue(c);
    TBCol2->setValue(c);
  } else if (RBbyRow->isChecked()) {
    const int r = static_cast<int>(std::nearbyint(NIORow->Value()));
    TBRow1->setValue(r);
    TBRow2->setValue(r);
  }
}

void TFrmSort::RcSelRangeMouse(double Col, double Row, bool Pressed) {
  LastValidMousePosX = std::clamp(static_cast<int>(std::nearbyint(Col)), 1, RcSelRange->Cols);
  LastValidMousePosY = std::clamp(static_cast<int>(std::nearbyint(Row)), 1, RcSelRange->Rows);
  if (!Pressed) return;
  if (RBbyColumn->isChecked()) NIOCol->SetValue(LastValidMousePosX);
  if (RBbyRow->isChecked()) NIORow->SetValue(LastValidMousePosY);
  KeyChanged();
}

void TFrmSort::UpdatePicture() {
  // BuildCriteria runs before BuildRange, so a change of a key input or a criterion could arrive
  // before picture and label exist.
  if (!RcSelRange || !LblRange) return;
  RcSelRange->C1 = TBCol1->value(), RcSelRange->C2 = TBCol2->value();
  RcSelRange->R1 = TBRow1->value(), RcSelRange->R2 = TBRow2->value();
  // The key line is shown only for the matching criterion; 0 hides it.
  RcSelRange->KeyCol =
      RBbyColumn->isChecked() ? static_cast<int>(std::nearbyint(NIOCol->Value())) : 0;
  RcSelRange->KeyRow = RBbyRow->isChecked() ? static_cast<int>(std::nearbyint(NIORow->Value())) : 0;
  LblRange->setText(QStringLiteral("[%1/%2]...[%3/%4]")
                        .arg(TBCol1->value())
                        .arg(TBRow1->value())
                        .arg(TBCol2->value())
                        .arg(TBRow2->value()));
  RcSelRange->update();
}

void TFrmSort::BButDoitClick() {
  if (RefusedWhileBusy()) return;
  TDataTable &data = CurrentDataTable();
  TSortCriterion criterion = scByColumn;
  // Stays 0 for classes and names, which need no key line.
  int key = 0;
  if (RBbyColumn->isChecked())
    key = static_cast<int>(std::nearbyint(NIOCol->Value()));
  else if (RBbyRow->isChecked())
    criterion = scByRow, key = static_cast<int>(std::nearbyint(NIORow->Value()));
  else if (RBbyClassNumber->isChecked())
    criterion = scByClass;
  else if (RBSortRowName->isChecked())
    criterion = scByRowName;
  else
    criterion = scByColName;
  int result;
  {
    // The pause ends with this block, so the grid is active again before a message opens and
    // before the broadcast.
    const TPausedDataGrid paused;
    // The corners are passed as column, row, column, row, the same order as in the range label.
    result = SortDataBlock(data, criterion, key, !RBDescending->isChecked(), TBCol1->value(),
                           TBRow1->value(), TBCol2->value(), TBRow2->value());
  }
  if (result == srBadColumn)
    MsgDialog(Tr(QStringLiteral("MSG_INVALID_COLUMNNO"),
                 {QStringLiteral("1"), QString::number(data.NrOfColumns())}),
              mtError, {mbOK}, 0);
  if (result == srBadRow)
    MsgDialog(Tr(QStringLiteral("MSG_INVALID_ROWNO"),
                 {QStringLiteral("1"), QString::number(data.NrOfRows())}),
              mtError, {mbOK}, 0);
  BroadcastToForms(this, bcValues, 0);
}

void TFrmSort::BroadcastReceived(int, int NewData) {
  if (NewData == 1) return CloseFramedWindow(this);
  // The table may have changed in size, so limits and names are read again; this also sets the
  // range back to the whole matrix.
  FormShow();
}
