// What the two dendrogram windows share: the tool buttons of zoom, pan and cut, help and MDI, the
// list of what is clustered, the dendrogram's set-up, names and pop-up menu, the program's class
// colours, the cut and its crosshair, and saving the picture through the save-image dialog.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

#include <functional>

// The dendrogram windows' headers take these declarations from here.
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPoint;
class QProgressBar;
class QToolButton;
class QWidget;
class TDendrogram;
class TDendrogramModel;
class TReportListView;

// The zoom 1:1 button and the three mouse-mode buttons of a dendrogram window.
struct TDendroMouseButtons {
  QToolButton *Zoom11 = nullptr, *Pan = nullptr, *ZoomWind = nullptr, *ZoomDrag = nullptr;
  // Presses the button of Mode (maPan, maZoomWind, maZoomDrag), releases the others.
  void Press(TMouseActMode Mode) const;
  void ReleaseAll() const;
  // Model's mouse action becomes Mode, the cut crosshair goes off and Mode's button is pressed.
  void Use(TDendrogramModel &Model, TMouseActMode Mode) const;
};
// The four buttons, checkable in one group with the cut buttons, all of which may be up.
TDendroMouseButtons NewDendroMouseButtons(QWidget *Parent);

// A checkable tool button with Text, Hint and object name Name.
QToolButton *NewDendroButton(QWidget *Parent, const char *Name, const QString &Text,
                             const QString &Hint);

// The help button (topic of the cluster analysis) and the MDI toggle of Window, both on Parent.
void NewDendroHelpButtons(QWidget *Window, QWidget *Parent, QToolButton *&Help, QToolButton *&MDI);

// The list of what is clustered: "##", a column whose caption the window sets, and the names.
TReportListView *NewDendroList(QWidget *Parent);
// With Headings, the list's names are renamed: column 3 gets Name of the number in column IdColumn.
// The class colours are set anew either way.
void RefreshDendroNames(TDendrogramModel &Model, TReportListView &List, int IdColumn,
                        bool Headings, const std::function<QString(int Item)> &Name);

// A framed group of radio buttons (ids 0..) named Name, item Checked chosen; Box receives the
// frame to lay out.
QButtonGroup *NewRadioGroup(QWidget *Parent, const char *Name, const QString &Caption,
                            const QStringList &Items, int Checked, QGroupBox *&Box);

// Ward's method on Euclidean distances, leftward, class colours, a margin of 80 (moveable or not),
// the dotted crosshair off and Mode as the mouse action.
void SetUpDendrogram(TDendrogramModel &Model, TMouseActMode Mode, bool MoveableMargin);
// The labels get Name of their item (the marked one in its colour); moving the mouse without
// buttons and Shift marks the item under it and shows its name on NameLabel.
void ShowDendroNames(TDendrogram *Dendrogram, QLabel *NameLabel,
                     const std::function<QString(int Item)> &Name);
// Zoom 1:1 and the mouse-mode buttons, and the pop-up menu, act on Dendrogram through SetMode.
void ConnectDendroControls(const TDendroMouseButtons &Buttons, TDendrogram *Dendrogram,
                           const std::function<void(TMouseActMode Mode)> &SetMode);
// Cuts the tree at Distance; false after "MSG_INVALID_CLUSTDISTANCE" when too many classes result.
bool CutDendrogramAt(TDendrogramModel &Model, double Distance);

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
