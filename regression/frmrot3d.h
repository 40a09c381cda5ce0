// TFrmRot3D, the three-dimensional rotation window: three columns of its own copy of the data set
// as a point cloud that the user rotates, zooms and pans, lets turn by itself, picks points of
// (info mode) and marks by drawing around them; axes, bounding box and class colours switch, and
// the picture goes to the clipboard or a file.
#pragma once

#include "regression/rot3ddata.h"
#include "shell/broadcast.h"

#include <QList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTimer;
class QToolButton;
class TDataTable;
class TRot3D;
class TRot3DControl;

class TFrmRot3D : public QWidget, public TBroadcastReceiver {
  Q_OBJECT
  Q_PROPERTY(QList<int> Varix READ VarixList WRITE SetVarixList)
  Q_PROPERTY(bool UseClassColors MEMBER UseClassColors)
  Q_PROPERTY(int Symbol READ Symbol WRITE SetSymbol)

 public:
  explicit TFrmRot3D(QWidget *parent = nullptr);
  ~TFrmRot3D() override;

  void BroadcastReceived(int ChangeBits, int NewData) override;

  // Rebuilds the display from RotaData and Varix.
  Q_INVOKABLE void ExtractData();
  // RotaData becomes a fresh copy of the current data set.
  Q_INVOKABLE void CloneDataSet();
  // The main window's launch: a fresh copy, the first three columns.
  void LaunchFromMainWindow();

  QList<int> VarixList() const { return {Varix[0], Varix[1], Varix[2]}; }
  void SetVarixList(const QList<int> &Columns);
  int Symbol() const { return FLook.Symbol; }
  void SetSymbol(int Value);
  TColor SymbolColor() const { return FLook.SymbolColor; }
  void SetSymbolColor(TColor Value);

  // The mouse modes, as the buttons and the pop-up menu choose them.
  void SetMouseMode(TMouseActMode Mode);
  // One tick of the auto rotation (the timer calls it every 20 ms).
  void AutoRotationTick();
  // Info mode: the point nearest to (X, Y) highlighted and described; release restores it.
  void PickPoint(int X, int Y);
  void ReleasePick();
  // Marking: the current trace's points marked in the data set.
  void MarkTracedPoints();
  Q_INVOKABLE void RemoveAllMarks();
  // The axis (1..3) of the axis list's entry: another column through the variable dialog.
  void ChangeAxis(int Axis);

  TRot3D &Display() const;

  TDataTable *RotaData = nullptr;
  TVarix Varix{1, 2, 3};
  bool UseClassColors = true;
  int MarkMode = 0;
  int LastItemFound = -1;
  TAutoRotation Rotation;

  TRot3DControl *Rot3D1 = nullptr;
  QToolButton *SBRotate = nullptr, *SBZoom = nullptr, *SBPan = nullptr, *SBInfo = nullptr,
              *SBMark = nullptr, *SBAutoRot = nullptr, *SBUnmark = nullptr, *SBCopy = nullptr,
              *SBCopyWMF = nullptr, *SBSave = nullptr, *SBHelp = nullptr;
  QRadioButton *RBbbNone = nullptr, *RBbbFrame = nullptr, *RBbbFaces = nullptr;
  QRadioButton *RBRot2D = nullptr, *RBRot3D = nullptr;
  QScrollBar *SBBBSize = nullptr, *SBAxSize = nullptr;
  QCheckBox *CBIsometric = nullptr, *CBAxesVisible = nullptr, *CBClassColors = nullptr;
  QListWidget *LBAxes = nullptr;
  QGroupBox *GBObjInfo = nullptr;
  QLabel *NLXCoord = nullptr, *NLYCoord = nullptr, *NLZCoord = nullptr, *LblObjName = nullptr;
  // Shown in place of the display while the data set has fewer than three columns.
  QLabel *LblTooFewColumns = nullptr;
  QSpinBox *NumIOdx = nullptr, *NumIOdy = nullptr;
  QTimer *TmAutoRot = nullptr;

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  QToolButton *NewButton(const char *Name, const QString &Text, const QString &Hint);
  QWidget *BuildControls();
  void SetupDisplay();
  void PopupMenu(const QPoint &At);
  void SaveAsFile();
  void ShowCoordinateNames();
  // Three axes need three columns.
  bool HasCube() const;
  void SetPlainAxisNames();

  TRot3DLook FLook;
  QString FModeSuffix;
  TColor FPickedColor = 0;
  uint8_t FPickedMark = 0;
  QButtonGroup *FModes = nullptr;
};
