// What the two dendrogram windows share: the tool buttons of zoom, pan and cut, the dendrogram's
// pop-up menu, the program's class colours, the cut crosshair of an orientation and saving the
// picture through the save-image dialog.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QGroupBox;
class QPoint;
class QToolButton;
class QWidget;
class TDendrogram;
class TDendrogramModel;

// The zoom 1:1 button and the three mouse-mode buttons of a dendrogram window.
struct TDendroMouseButtons {
  QToolButton *Zoom11 = nullptr, *Pan = nullptr, *ZoomWind = nullptr, *ZoomDrag = nullptr;
  // Presses the button of Mode (maPan, maZoomWind, maZoomDrag), releases the others.
  void Press(TMouseActMode Mode) const;
  void ReleaseAll() const;
};
// The four buttons, checkable in one group with the cut buttons, all of which may be up.
TDendroMouseButtons NewDendroMouseButtons(QWidget *Parent);

// A checkable tool button with Text, Hint and object name Name.
QToolButton *NewDendroButton(QWidget *Parent, const char *Name, const QString &Text,
                             const QString &Hint);

// A framed group of radio buttons (ids 0..) named Name, item Checked chosen; Box receives the
// frame to lay out.
QButtonGroup *NewRadioGroup(QWidget *Parent, const char *Name, const QString &Caption,
                            const QStringList &Items, int Checked, QGroupBox *&Box);

// Class 0 grey, classes 1..127 the program's class colours.
void SetProgramClassColors(TDendrogramModel &Model);
// The crosshair of a cut: a line across the distance axis for the orientation, or off.
void SetCutCrossHair(TDendrogramModel &Model, bool On);

// The pop-up menu: zoom 1:1, zoom window, zoom drag, pan (each through SetMode, maNone for 1:1),
// copy to the clipboard without frame, save as file.
void ShowDendrogramMenu(TDendrogram *Dendrogram, const QPoint &At,
                        const std::function<void(TMouseActMode Mode)> &SetMode);
// The save-image dialog without its black-and-white and crosshair options, then the picture;
// "MSG_IMGSAVETOFILE_PROBLEM" with the code when it fails.
void SaveDendrogramWithDialog(TDendrogramModel &Model);
