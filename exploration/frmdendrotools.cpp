// Buttons, menu, colours and picture saving of the dendrogram windows.
#include "exploration/frmdendrotools.h"

#include "charts/dendrogram.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "shell/commdata.h"
#include "shell/frmsaveimg.h"
#include "shell/imageexport.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString Tr(const QString &Key) {
  if (!Translator) return Key;
  return Translator->Translate(Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key);
}

constexpr TColor Grey = 0x808080;

}  // namespace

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

void TDendroMouseButtons::Press(TMouseActMode Mode) const {
  Pan->setChecked(Mode == maPan);
  ZoomWind->setChecked(Mode == maZoomWind);
  ZoomDrag->setChecked(Mode == maZoomDrag);
}

void TDendroMouseButtons::ReleaseAll() const {
  Press(maNone);
}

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

void SetProgramClassColors(TDendrogramModel &Model) {
  const bool saved = Model.SuppressPaint();
  Model.SetSuppressPaint(true);
  Model.SetClassColor(0, Grey);
  for (int cl = 1; cl < 128; ++cl) Model.SetClassColor(cl, ClassColors[cl]);
  Model.SetSuppressPaint(saved);
}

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
  for (const auto &[key, mode] : modes) {
    QAction *a = menu.addAction(Tr(QLatin1String(key)));
    a->setCheckable(true);
    a->setChecked(Dendrogram->Model().MouseAction() == mode);
    QObject::connect(a, &QAction::triggered, Dendrogram, [SetMode, m = mode] { SetMode(m); });
  }
  menu.addSeparator();
  QAction *copy = menu.addAction(Tr(QStringLiteral("BF_Copy to Clipboard")));
  QAction *save = menu.addAction(Tr(QStringLiteral("BF_Save as File")));
  QAction *chosen = menu.exec(Dendrogram->mapToGlobal(At));
  if (chosen == zoom11) Dendrogram->Model().AutoRange();
  if (chosen == copy) Dendrogram->Model().CopyToClipboard(false);
  if (chosen == save) SaveDendrogramWithDialog(Dendrogram->Model());
}

void SaveDendrogramWithDialog(TDendrogramModel &Model) {
  TFrmSaveImg *dialog = FrmSaveImg();
  if (!dialog) return;
  dialog->LblCaption->setEnabled(false);
  dialog->EdCaption->setEnabled(false);
  dialog->CBoxBlackWhite->setEnabled(false);
  dialog->CBoxInclCrossH->setEnabled(false);
  if (!dialog->Execute(QString())) return;
  const int code = SaveDendrogramImage(dialog->FullFileName(), Model, dialog->BackgroundColor(),
                                       dialog->AdjustBackground(), dialog->Resolution());
  if (code != 0)
    MsgDialog(
        Translator->Translate(QStringLiteral("MSG_IMGSAVETOFILE_PROBLEM"), {QString::number(code)}),
        mtError, {mbOK}, 0);
}
