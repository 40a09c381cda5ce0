// Buttons, menu, colours and picture saving of the dendrogram windows.
#include "exploration/frmdendrotools.h"

#include "charts/dendrogram.h"
#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "exploration/hcareport.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "shell/frmsaveimg.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/imageexport.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Without a translator the key comes back as it is, prefix included. Otherwise a leading "BF_" is
// cut off, so "BF_Name" is looked up as "Name", while a key such as "MSG_INVALID_CLUSTDISTANCE" is
// passed on whole.
QString Tr(const QString &Key, const QStringList &Params = {}) {
  if (!Translator) return Key;
  return Translator->Translate(Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key, Params);
}

constexpr TColor Grey = 0x808080;
// TColor keeps red in the lowest byte, so this is pure red, not blue.
constexpr TColor MarkedLabel = 0x0000FF;

}  // namespace

// Text and Hint are stored as given, "BF_" keys included; nothing is translated here. The button
// starts checkable, so a caller that wants a plain push button has to switch that off, as for
// Zoom11 and Help.
QToolButton *NewDendroButton(QWidget *Parent, const char *Name, const QString &Text,
                             const QString &Hint) {
  auto *b = new QToolButton(Parent);
  b->setObjectName(QLatin1String(Name));
  b->setText(Text);
  b->setToolTip(Hint);
  b->setCheckable(true);
  b->setAutoRaise(true);
  return b;
}

// No button group is made here, so a click toggles just the clicked button. Press has to bring the
// three mode buttons back in line with the mode.
TDendroMouseButtons NewDendroMouseButtons(QWidget *Parent) {
  TDendroMouseButtons b;
  b.Zoom11 = NewDendroButton(Parent, "SButZoom11", QStringLiteral("1:1"), {});
  b.Zoom11->setCheckable(false);
  b.Pan = NewDendroButton(Parent, "SBPan", QStringLiteral("\u2725"),
                          QStringLiteral("BF_mouse action: panning the diagram"));
  b.ZoomWind = NewDendroButton(Parent, "SBZoomWind", QStringLiteral("\u2B1A"),
                               QStringLiteral("BF_mouse action: zoom window"));
  b.ZoomDrag = NewDendroButton(Parent, "SBZoomDrag", QStringLiteral("\u2195"),
                               QStringLiteral("BF_mouse action: drag to zoom"));
  return b;
}

// Comparing each button with Mode leaves at most one down, and a mode without a button here, such
// as maNone, releases the three. setChecked does not emit clicked, so the handlers of
// ConnectDendroControls are not started again from here.
void TDendroMouseButtons::Press(TMouseActMode Mode) const {
  Pan->setChecked(Mode == maPan);
  ZoomWind->setChecked(Mode == maZoomWind);
  ZoomDrag->setChecked(Mode == maZoomDrag);
}

void TDendroMouseButtons::ReleaseAll() const {
  Press(maNone);
}

// A zoom or pan mode replaces a cut in progress, so the cut's crosshair is taken away along with
// the change of the mouse action.
void TDendroMouseButtons::Use(TDendrogramModel &Model, TMouseActMode Mode) const {
  Model.SetMouseAction(Mode);
  SetCutCrossHair(Model, false);
  Press(Mode);
}

void NewDendroHelpButtons(QWidget *Window, QWidget *Parent, QToolButton *&Help,
                          QToolButton *&MDI) {
  Help = NewDendroButton(Parent, "SBHelp", QStringLiteral("?"), QStringLiteral("BF_Help"));
  Help->setCheckable(false);
  QObject::connect(Help, &QToolButton::clicked, Window,
                   [] { ShowHelpTopic(QStringLiteral("cluster_analysis")); });
  // The toggle is created for Window and then moved to Parent. setParent hides a widget, so it
  // appears once it is shown again or Parent is.
  MDI = NewMDIToggle(Window);
  MDI->setParent(Parent);
  MDI->setText(QStringLiteral("BF_MDI Form"));
}

TReportListView *NewDendroList(QWidget *Parent) {
  auto *list = new TReportListView(Parent);
  list->setObjectName(QStringLiteral("RLInVars"));
  list->SetNrOfColumns(3);
  list->SetNrOfRows(0);
  list->SetColName(1, QStringLiteral("##"));
  list->SetColName(3, Tr(QStringLiteral("BF_Name")));
  list->SetCommonHeaderVisible(true);
  return list;
}

// SetProgramClassColors restores the suppression it finds, so painting stays held through the
// renaming. At the end painting is switched on whatever it was before; a caller that holds it must
// do so again.
void RefreshDendroNames(TDendrogramModel &Model, TReportListView &List, int IdColumn,
                        bool Headings, const std::function<QString(int Item)> &Name) {
  Model.SetSuppressPaint(true);
  SetProgramClassColors(Model);
  // The item number is read from the row itself, not taken from the row's position, so the names
  // stay right in any row order.
  if (Headings)
    for (int r = 1; r <= List.NrOfRows(); ++r)
      List.SetElem(3, r, Name(int(List.GetAsNumber(IdColumn, r))));
  Model.SetSuppressPaint(false);
}

// The id of a button is its index in Items, so the group's checkedId() is the position of the
// choice. A Checked outside 0..size-1, such as -1, leaves no button chosen. Box owns the buttons
// and the group, which go when it is deleted.
QButtonGroup *NewRadioGroup(QWidget *Parent, const char *Name, const QString &Caption,
                            const QStringList &Items, int Checked, QGroupBox *&Box) {
  Box = new QGroupBox(Caption, Parent);
  Box->setObjectName(QLatin1String(Name));
  auto *v = new QVBoxLayout(Box);
  v->setContentsMargins(6, 2, 6, 2);
  v->setSpacing(0);
  auto *group = new QButtonGroup(Box);
  group->setObjectName(QLatin1String(Name) + QStringLiteral("Group"));
  for (int i = 0; i < Items.size(); ++i) {
    auto *b = new QRadioButton(Items[i], Box);
    b->setChecked(i == Checked);
    group->addButton(b, i);
    v->addWidget(b);
  }
  return group;
}

void SetUpDendrogram(TDendrogramModel &Model, TMouseActMode Mode, bool MoveableMargin) {
  // Clustering is held off while the method and the distance measure change, and it is still held
  // off on return. The caller has to lift this once the data are ready.
  Model.SetSuppressClustAnal(true);
  Model.SetClusterMethod(cmWard);
  Model.SetDistMeasure(dmEuclid);
  Model.SetOrientation(dirLeftward);
  Model.SetMouseAction(Mode);
  Model.SetShowClassColors(true);
  Model.SetMargin(80);
  Model.SetMarginIsMoveable(MoveableMargin);
  // Colour and line type are laid down once here; SetCutCrossHair later changes just the mode and
  // keeps them.
  TCrossHair cross;
  cross.SetColor(0x0000FF);
  cross.SetLineType(psDot);
  cross.SetMode(chOff);
  Model.SetCrossHair(cross);
  SetProgramClassColors(Model);
}

// Both handlers stay in the model and hold a copy of Name and the bare NameLabel pointer, so the
// label and whatever Name refers to must live as long as the handlers can be called.
void ShowDendroNames(TDendrogram *Dendrogram, QLabel *NameLabel,
                     const std::function<QString(int Item)> &Name) {
  TDendrogramModel &m = Dendrogram->Model();
  m.OnBeforeShowObjLabel = [&m, Name](QObject *, int Obj, QString &Text, TColor &Color) {
    Text = Name(Obj);
    if (Obj == m.MarkedObject()) Color = MarkedLabel;
  };
  m.OnMouseMove = [&m, NameLabel, Name](QObject *, Qt::MouseButtons Buttons, int, int) {
    // With a button down the mouse is zooming or panning, and Shift freezes the mark, so the
    // marked item and its name stay.
    if (Buttons != Qt::NoButton || (QApplication::keyboardModifiers() & Qt::ShiftModifier)) return;
    // The position along the object axis is rounded to the nearest place, 3.4 to 3, and FindObject
    // turns it into an item number. A result of 0 or less counts as no item and shows "(none)".
    const int obj = m.FindObject(int(std::lround(m.MousePosObj())));
    m.SetMarkedObject(obj);
    NameLabel->setText(obj > 0 ? Name(obj) : QStringLiteral("(none)"));
  };
}

// The handlers hang on clicked, not toggled, so SetMode may call Press without being called again.
// Dendrogram is the context object, so the connections end when it is destroyed.
void ConnectDendroControls(const TDendroMouseButtons &Buttons, TDendrogram *Dendrogram,
                           const std::function<void(TMouseActMode Mode)> &SetMode) {
  QObject::connect(Buttons.Zoom11, &QToolButton::clicked, Dendrogram,
                   [Dendrogram] { Dendrogram->Model().AutoRange(); });
  // The init capture m = mode is needed because a structured binding cannot be captured by name
  // before C++20.
  for (auto [b, mode] : {std::pair{Buttons.Pan, maPan},
                         {Buttons.ZoomWind, maZoomWind},
                         {Buttons.ZoomDrag, maZoomDrag}})
    QObject::connect(b, &QToolButton::clicked, Dendrogram, [SetMode, m = mode] { SetMode(m); });
  Dendrogram->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(Dendrogram, &QWidget::customContextMenuRequested, Dendrogram,
                   [Dendrogram, SetMode](const QPoint &At) {
                     ShowDendrogramMenu(Dendrogram, At, SetMode);
                   });
}

// The classes are counted before CalcClasses runs, so a refused distance leaves the present
// classes as they are. Exactly MaxCutClusters classes are still accepted.
bool CutDendrogramAt(TDendrogramModel &Model, double Distance) {
  if (ClustersAtCut(Model.ClustDist(), Model.Data->NrOfRows(), Distance) > MaxCutClusters) {
    MsgDialog(Tr(QStringLiteral("MSG_INVALID_CLUSTDISTANCE"), {strff(Distance, 1, 2)}), mtError,
              {mbOK}, 0);
    return false;
  }
  Model.CalcClasses(Distance);
  return true;
}

// The former suppression is put back instead of being switched off, so this can be called while a
// caller holds painting, as RefreshDendroNames does. ClassColors must reach index 127; its entry 0
// is not used here.
void SetProgramClassColors(TDendrogramModel &Model) {
  const bool saved = Model.SuppressPaint();
  Model.SetSuppressPaint(true);
  Model.SetClassColor(0, Grey);
  for (int cl = 1; cl < 128; ++cl) Model.SetClassColor(cl, ClassColors[cl]);
  Model.SetSuppressPaint(saved);
}

// The present crosshair is copied first, so its colour and line type survive the change of mode.
// Upward and downward trees have a vertical distance axis and need a horizontal line; the leftward
// tree of SetUpDendrogram gets a vertical one.
void SetCutCrossHair(TDendrogramModel &Model, bool On) {
  TCrossHair cross;
  cross.Assign(Model.CrossHair());
  const bool vertical = Model.Orientation() == dirUpward || Model.Orientation() == dirDownward;
  cross.SetMode(!On ? chOff : vertical ? chHoriz : chVert);
  Model.SetCrossHair(cross);
}

void ShowDendrogramMenu(TDendrogram *Dendrogram, const QPoint &At,
                        const std::function<void(TMouseActMode Mode)> &SetMode) {
  QMenu menu(Dendrogram);
  QAction *zoom11 = menu.addAction(Tr(QStringLiteral("BF_Zoom 1:1")));
  const std::pair<const char *, TMouseActMode> modes[] = {
      {"BF_Zoom Window", maZoomWind}, {"BF_Zoom Drag", maZoomDrag}, {"BF_Pan", maPan}};
  // These actions do their work through triggered while the menu is open, so their result needs no
  // test after exec. The check mark is read from the model, not from the tool buttons.
  for (const auto &[key, mode] : modes) {
    QAction *a = menu.addAction(Tr(QLatin1String(key)));
    a->setCheckable(true);
    a->setChecked(Dendrogram->Model().MouseAction() == mode);
    QObject::connect(a, &QAction::triggered, Dendrogram, [SetMode, m = mode] { SetMode(m); });
  }
  menu.addSeparator();
  QAction *copy = menu.addAction(Tr(QStringLiteral("BF_Copy to Clipboard")));
  QAction *save = menu.addAction(Tr(QStringLiteral("BF_Save as File")));
  // exec returns null when the menu is dismissed, which matches none of the three actions below.
  // Zoom 1:1 resets the range directly and leaves the mouse mode alone.
  QAction *chosen = menu.exec(Dendrogram->mapToGlobal(At));
  if (chosen == zoom11) Dendrogram->Model().AutoRange();
  if (chosen == copy) Dendrogram->Model().CopyToClipboard(false);
  if (chosen == save) SaveDendrogramWithDialog(Dendrogram->Model());
}

void SaveDendrogramWithDialog(TDendrogramModel &Model) {
  TFrmSaveImg *dialog = FrmSaveImg();
  if (!dialog) return;
  // These controls are disabled because their settings are not passed on: the picture takes just
  // the file name, background and resolution from the dialog.
  dialog->LblCaption->setEnabled(false);
  dialog->EdCaption->setEnabled(false);
  dialog->CBoxBlackWhite->setEnabled(false);
  dialog->CBoxInclCrossH->setEnabled(false);
  if (!dialog->Execute(QString())) return;
  const int code = SaveDendrogramImage(dialog->FullFileName(), Model, dialog->BackgroundColor(),
                                       dialog->AdjustBackground(), dialog->Resolution());
  // A code of 0 is success; another code is shown to the user as it is.
  if (code != 0)
    MsgDialog(
        Translator->Translate(QStringLiteral("MSG_IMGSAVETOFILE_PROBLEM"), {QString::number(code)}),
        mtError, {mbOK}, 0);
}
