// TFrmDigitize, the curve digitizer: a chart image is loaded or pasted, calibrated with three or
// more points on linear or logarithmic axes, and its curves are clicked as segments that are
// stored in ".dig" files, copied into the data matrix and reported. The window is a view over
// the calibration (digicalibration.h) and the point store (digipoints.h).
#pragma once

#include "dataedit/digicalibration.h"
#include "dataedit/digipoints.h"
#include "shell/broadcast.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;
class QPainter;
class QScrollBar;
class QTabWidget;
class QToolButton;
class TColSel;
class TDigiImageView;
class TNTabEd;
struct TDigiViewMapping;

class TFrmDigitize : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmDigitize(QWidget *parent = nullptr);
  ~TFrmDigitize() override;

  TDigiCalibration Calib;
  TDigiPointStore Points;
  int SelectedPoint = 0, LastSelP = 0;
  bool NewLine = true;
  QString ImgFName;
  int MousePosX = 0, MousePosY = 0;
  int MouseAnchorX = 0, MouseAnchorY = 0;

  TDigiImageView *ImgScan = nullptr;
  TNTabEd *NTPointsRaw = nullptr, *NTPointsScaled = nullptr, *NTCalPoints = nullptr;
  QTabWidget *PCData = nullptr;
  QToolButton *SButLoadImage = nullptr, *SButPasteImage = nullptr, *SButLoadDigData = nullptr;
  QToolButton *SButStoreData = nullptr, *SButCalibrate = nullptr, *SButProtocol = nullptr;
  QToolButton *SButPan = nullptr, *SButNewLine = nullptr, *SButDigi = nullptr;
  QToolButton *SButMovePoint = nullptr, *SButInsert = nullptr, *SButDel = nullptr;
  QToolButton *SButClear = nullptr, *SButRotLeft = nullptr, *SButRotRight = nullptr;
  QToolButton *SBScale11 = nullptr, *SButPhotoFit = nullptr, *BButTransfer = nullptr;
  QScrollBar *SBarScale = nullptr;
  QLabel *NLabScale = nullptr, *NLabX = nullptr, *NLabY = nullptr;
  QLabel *NLabXScaled = nullptr, *NLabYScaled = nullptr, *NLabNp = nullptr;
  QLabel *LblQualX = nullptr, *LblQualY = nullptr;
  QCheckBox *CBoxLogX = nullptr, *CBoxLogY = nullptr, *CBoxLabelSegs = nullptr;
  TColSel *CSelLineColor = nullptr, *CSelPointColor = nullptr, *CSelActiveColor = nullptr;
  QMenu *ViewMenu = nullptr, *CalMenu = nullptr;

  // The image: loaded (false, after the message, when it cannot be read) or taken from the
  // clipboard after the confirmation.
  bool LoadImageFile(const QString &FName);
  void LoadImageClick();
  void PasteImageClick();
  void SetImage(const QImage &Image, const QString &CaptionName);

  // Mouse handling of the view in control coordinates.
  void ImgScanMouseDown(Qt::MouseButton Button, QPoint Pos);
  void ImgScanMouseMove(Qt::MouseButtons Buttons, QPoint Pos);
  bool ImgScanWheel(int Delta);

  void SetCalibrationMode(bool On);
  bool CalibrationMode() const;
  // Adds a calibration point at the bitmap position with the true values.
  void AddCalibrationPoint(double px, double py, double tx, double ty);
  void UpdateCalibration();
  void UpdateScaledPoints();
  // The click of either axis box: refuses a logarithmic axis with non-positive true values.
  void CBoxLogClick(QCheckBox *Box);
  void EditCalPoint(int Row);
  void DeleteCalPoint(int Row);
  void ResetCalibration();

  void NewLineClick();
  void AddPointAt(double px, double py);
  void InsertPointAtMouse();
  void DeletePointAtMouse();
  void DeleteSegmentClick();
  void ClearPointsClick();
  void ClearPoints();
  void SelectPoint(int Point);

  void SetZoomPosition(int Position);
  void FitPhotoToPage();
  void EnableImageTools(bool On);
  void DrawImgData();

  // ".dig" files: the whole file read before anything changes; false after the message.
  bool LoadDigFile(const QString &FName);
  void LoadDigDataClick();
  // Stores under FName (the ".dig" extension added); false after the message.
  bool StoreDigFile(const QString &FName);
  void StoreDataClick();
  void TransferClick();
  void ShowProtocolClick();

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  QWidget *BuildToolBar();
  QWidget *BuildSidePanel();
  void BuildPopups();
  void ConnectControls();
  QToolButton *Tool(const char *Name, const QString &Text, const char *Hint, bool Checkable);
  void PaintMarks(QPainter &Painter, const TDigiViewMapping &Map);
  void PaintCalibrationMarks(QPainter &Painter, const TDigiViewMapping &Map);
  void PaintCurves(QPainter &Painter, const TDigiViewMapping &Map);
  void FillRawTable();
  void FillCalTable();
  void ReadCalTable();
  void ShowPointCount();
  // The mouse position and its calibrated values in the labels.
  void ShowMousePosition();
  void EnableDataCommands();
  void ReadColors();
  void WriteColors() const;
  QString ImageCaption(const QString &Name) const;
  bool FFilling = false;
};
