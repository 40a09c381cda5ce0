// The class colour editor.
#include "dataedit/frmclcol.h"

#include "charts/deridi.h"
#include "controls/colsel.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "dataedit/frmparts.h"
#include "foundation/colors.h"
#include "foundation/filesys.h"
#include "foundation/widgets/univsavedialog.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"
#include "shell/recentfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows the 128 class colours as a table of 16 by 8 tiles and edits the shared ClassColors
// directly, not a copy. A click on a tile either recolours that class or, after one of the pivot
// buttons, makes it the pivot the button stands for; WaitForColor holds which of the two applies.
// SetColorsClick then fills in colours between the three pivots. ColBak, copied when the window is
// shown, is put back by Undo and by any closing other than OK.
constexpr TColor Black = 0x000000, Silver = 0xC0C0C0, Grey = 0x808080, White = 0xFFFFFF;

// One row per pivot: the object name of its button, the button text, and the prompt shown as
// window title while a tile is awaited.
const char *const PivotButtons[3][3] = {
    {"SButFirst", "BF_Select First Color", "Please select the first color"},
    {"SButMiddle", "BF_Select Middle Color", "Please select the middle color"},
    {"SButLast", "BF_Select Last Color", "Please select the last color"}};

}  // namespace

TFrmClCol::TFrmClCol(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmClCol"));
  setWindowTitle(QStringLiteral("BF_Class Color Definition"));
  // The questions for a colour and for a file go through these two members. ClickAt and
  // SButLoadClick treat an empty one like a cancelled choice.
  ChooseColor = DialogColorChooser(this);
  ChooseLoadFile = [this] {
    return QFileDialog::getOpenFileName(
        this, QString(), WorkDir + QStringLiteral("*.clcol"),
        TranslatedCaption(QStringLiteral("Class Colors")) + QStringLiteral(" (*.clcol);;") +
            TranslatedCaption(QStringLiteral("All Data")) + QStringLiteral(" (*)"));
  };
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  QToolButton *ok = NewToolButton(this, "SBOK", "OK", "BF_take over color setup");
  QToolButton *help = NewToolButton(this, "SBHelp", "?", "BF_Help");
  SButUndo = NewToolButton(this, "SButUndo", "BF_Undo", "BF_undo any changes");
  SButUndo->setEnabled(false);
  QToolButton *load =
      NewToolButton(this, "SButLoad", "BF_Load", "BF_load another class color definition");
  QToolButton *save =
      NewToolButton(this, "SButSave", "BF_Save", "BF_save the current class colors");
  CBSetDefault = new QCheckBox(QStringLiteral("BF_Set as Default Colors"), this);
  CBSetDefault->setObjectName(QStringLiteral("CBSetDefault"));
  CBSetDefault->setToolTip(QStringLiteral("BF_make the current class colors your default setup"));
  for (QWidget *w : std::initializer_list<QWidget *>{ok, help, SButUndo, load, save, CBSetDefault})
    tools->addWidget(w);
  tools->addStretch();
  layout->addLayout(tools);
  DEridi1 = new TDEridi(this);
  DEridi1->setObjectName(QStringLiteral("DEridi1"));
  // At 34 pixels per tile the table takes at least 544 by 272.
  DEridi1->setMinimumSize(16 * 34, 8 * 34);
  DEridi1->ScalePropsX(1)->SetVisible(false);
  DEridi1->ScalePropsY(1)->SetVisible(false);
  DEridi1->SetGridStyle(gsNone);
  DEridi1->SetMouseAction(maNone);
  DEridi1->OnMouseUp = [this](QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X,
                              int Y) {
    if (Button != Qt::LeftButton) return;
    double x = 0, y = 0;
    // Turns pixels into chart coordinates, in which the tile centres are whole numbers. ClickAt
    // expects these.
    DEridi1->M2R(1, X, Y, x, y);
    ClickAt(x, y);
  };
  layout->addWidget(DEridi1, 1);
  layout->addWidget(BuildInterpolation());
  connect(ok, &QToolButton::clicked, this, &QDialog::accept);
  connect(help, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("class_colors")); });
  connect(SButUndo, &QToolButton::clicked, this, &TFrmClCol::UndoClick);
  connect(load, &QToolButton::clicked, this, &TFrmClCol::SButLoadClick);
  connect(save, &QToolButton::clicked, this, &TFrmClCol::SButSaveClick);
  Translate();
}

QWidget *TFrmClCol::BuildInterpolation() {
  auto *box = new QGroupBox(QStringLiteral("BF_Interpolation of Colors"), this);
  box->setObjectName(QStringLiteral("GBInterpolation"));
  auto *grid = new QGridLayout(box);
  const TColor start[3] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < 3; ++i) {
    SButPivot[i] = NewToolButton(box, PivotButtons[i][0], PivotButtons[i][1], "");
    SButPivot[i]->setCheckable(true);
    LblPivot[i] = new QLabel(QString::number(ClassColPivot[i]), box);
    LblPivot[i]->setObjectName(QStringLiteral("LblPivot%1").arg(i + 1));
    grid->addWidget(SButPivot[i], i, 0);
    grid->addWidget(LblPivot[i], i, 1);
    grid->addWidget(
        NewColorChooserRow(box, QStringLiteral("CSelC%1").arg(i + 1).toLatin1().constData(),
                           CSelC[i], &ChooseColor),
        i, 2);
    CSelC[i]->SetSelColor(start[i]);
    // Pivots are passed on as 1 to 3, because 0 in WaitForColor means that no pivot is awaited.
    connect(SButPivot[i], &QToolButton::clicked, this, [this, i] { SelectPivotClick(i + 1); });
  }
  QToolButton *set = NewToolButton(box, "SButSetColors", "BF_Set Colors", "");
  QToolButton *standard = NewToolButton(box, "SButStandard", "BF_Standard Colors", "");
  grid->addWidget(set, 0, 3);
  grid->addWidget(standard, 1, 3);
  connect(set, &QToolButton::clicked, this, &TFrmClCol::SetColorsClick);
  connect(standard, &QToolButton::clicked, this, &TFrmClCol::StandardColorsClick);
  return box;
}

void TFrmClCol::showEvent(QShowEvent *event) {
  // Must be copied before the user can change anything, as UndoClick and done restore from it.
  ColBak = ClassColors;
  WaitForColor = 0;
  CBSetDefault->setChecked(false);
  DrawClassColorTable();
  TSmallDialog::showEvent(event);
}

// Tiles are centred on whole numbers, so the range reaches half a unit beyond the first and last
// ones. The y limits are given as 7.5 to -0.5, which turns the axis round and puts class 0 in the
// top row.
void TFrmClCol::DrawClassColorTable() {
  DEridi1->SetSuppressPaint(true);
  DEridi1->SetRange(1, -0.5, 7.5, 15.5, -0.5);
  DEridi1->ClearGraf();
  DEridi1->SetTextAlignment(taCenter);
  for (int i = 0; i < 128; ++i) {
    // The remainder gives the column and the whole-number quotient the row: class 37 stands in
    // column 5 of row 2, both counted from 0.
    const double x = i % 16, y = i / 16;
    const bool pivot = i == ClassColPivot[0] || i == ClassColPivot[1] || i == ClassColPivot[2];
    // Drawn before the tile and 0.05 wider on each side, so that a silver rim stays visible around
    // a pivot's tile.
    if (pivot) {
      DEridi1->SetDataColor(Black);
      DEridi1->SetFillColor(Silver);
      DEridi1->Rectangle(x - 0.45, y - 0.45, x + 0.45, y + 0.45);
    }
    DEridi1->SetDataColor(ClassColors[i]);
    DEridi1->SetFillColor(ClassColors[i]);
    DEridi1->Rectangle(x - 0.4, y - 0.4, x + 0.4, y + 0.4);
    DEridi1->RectFrame(x - 0.4, y - 0.4, x + 0.4, y + 0.4, pivot ? fsRaised : fsLowered, Grey,
                       White);
    // Keeps the number readable: black on light tiles, white on dark ones. A grey value of exactly
    // 128 gets white.
    DEridi1->SetDataColor(ColorToGrayValue(ClassColors[i]) > 128 ? Black : White);
    DEridi1->Text(x, y, 0, QString::number(i));
  }
  DEridi1->SetSuppressPaint(false);
  DEridi1->ShowGraf();
}

// Takes chart coordinates. The table is drawn again in either mode, because a moved pivot changes
// the rim and frame of two tiles even though no colour changes.
void TFrmClCol::ClickAt(double x, double y) {
  const int cls = ClassTileAt(x, y);
  if (WaitForColor == 0) {
    // The chooser works on a copy, so a cancelled choice leaves the class colour as it was.
    TColor c = ClassColors[cls];
    if (ChooseColor && ChooseColor(c)) {
      ClassColors[cls] = c;
      SButUndo->setEnabled(true);
    }
  } else {
    // Only the pivot's place is set here, whatever its order relative to the others;
    // SetColorsClick reports pivots that do not fit. Afterwards the button, the title and
    // WaitForColor go back to normal, so one press of a button covers one tile.
    const int p = WaitForColor - 1;
    ClassColPivot[p] = cls;
    LblPivot[p]->setText(QString::number(cls));
    SButPivot[p]->setChecked(false);
    WaitForColor = 0;
    setWindowTitle(TranslatedCaption(QStringLiteral("Class Color Definition")));
  }
  DrawClassColorTable();
  BroadcastToForms(this, bcColors, 0);
}

// Only prepares the next click on a tile. Pressing another pivot button before that click replaces
// the awaited pivot.
void TFrmClCol::SelectPivotClick(int Pivot) {
  setWindowTitle(TranslatedCaption(QLatin1String(PivotButtons[Pivot - 1][2])));
  WaitForColor = Pivot;
}

// The common end of a change to the whole colour table, called after ClassColors has its new
// values. Announce decides whether the other windows are told to repaint.
void TFrmClCol::Changed(bool Announce) {
  DrawClassColorTable();
  SButUndo->setEnabled(true);
  if (Announce) BroadcastToForms(this, bcColors, 0);
}

void TFrmClCol::SetColorsClick() {
  // On false the method ends after the message, without a redraw and without enabling Undo.
  if (!InterpolateClassColors(ClassColors, ClassColPivot[0], ClassColPivot[1], ClassColPivot[2],
                              CSelC[0]->SelColor(), CSelC[1]->SelColor(), CSelC[2]->SelColor())) {
    MsgDialog(TranslatedCaption(QStringLiteral("MSG_colorpivots_donotincrease")), mtError, {mbOK},
              0);
    return;
  }
  Changed(false);
}

void TFrmClCol::StandardColorsClick() {
  ResetClassColors();
  Changed(true);
}

// Goes back in one step to the colours from when the window was shown, however many changes were
// made since. The pivots keep their places.
void TFrmClCol::UndoClick() {
  ClassColors = ColBak;
  DrawClassColorTable();
  SButUndo->setEnabled(false);
  BroadcastToForms(this, bcColors, 0);
}

void TFrmClCol::LoadFrom(const QString &FName) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int badLine = 0;
  const int code = LoadClassColorFile(FName, ClassColors, badLine);
  // Restored before any message box opens, so that the wait cursor does not stay over it.
  QApplication::restoreOverrideCursor();
  // -1 reports a file that could not be accessed and -2 a line that could not be read, whose
  // number comes back in badLine. Any other code counts as loaded.
  if (code == -1)
    MsgDialog(TranslatedCaption(QStringLiteral("MSG_fileaccess_error")), mtError, {mbOK}, 0);
  else if (code == -2)
    MsgDialog(Translator ? Translator->Translate(QStringLiteral("MSG_CLCOL_BADLINE"),
                                                 {QString::number(badLine), FName})
                         : QStringLiteral("MSG_CLCOL_BADLINE"),
              mtError, {mbOK}, 0);
  else
    Changed(true);
}

void TFrmClCol::SaveTo(const QString &FName) {
  if (!SaveClassColorFile(FName, ClassColors))
    MsgDialog(TranslatedCaption(QStringLiteral("MSG_fileaccess_error")), mtError, {mbOK}, 0);
}

void TFrmClCol::SButLoadClick() {
  const QString name = ChooseLoadFile ? ChooseLoadFile() : QString();
  // An empty name stands for a cancelled file dialog as well as for no chooser at all.
  if (!name.isEmpty()) LoadFrom(name);
}

void TFrmClCol::SButSaveClick() {
  TUnivSaveDialog dialog(this);
  dialog.SetParentWnd(this);
  dialog.SetParameters(QStringLiteral("filter=\"Class Color Files|*.clcol\" initialdir=\"") +
                       WorkDir + QStringLiteral("\" caption=\"") +
                       TranslatedCaption(QStringLiteral("Save the current class colors")) +
                       QStringLiteral("\" ext=\"clcol\""));
  // Suggests the name of the current data file with the new ending, so data.asc would give
  // data.clcol.
  dialog.SetFileName(StripFileExt(CurrentDataFile) + QStringLiteral(".clcol"));
  dialog.SetForbiddenDir(ScratchDir);
  if (dialog.Execute()) SaveTo(dialog.FileName());
}

// QDialog's accept and reject both pass through done, which makes it the one place to settle the
// colours. On OK they are already in ClassColors and only the default setting may need storing;
// any other result brings back ColBak.
void TFrmClCol::done(int Result) {
  if (Result == QDialog::Accepted) {
    if (CBSetDefault->isChecked()) StoreDefaultClassColors();
  } else {
    ClassColors = ColBak;
  }
  TSmallDialog::done(Result);
}
