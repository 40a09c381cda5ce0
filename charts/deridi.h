// The 2D chart window: TCustomDEridi puts the chart core into a widget. It keeps the last
// rendered picture of the whole control and of the plot area; a change of the lists or settings
// re-renders in the next paint, a plain expose only copies the picture and draws the crosshairs.
// TDEridi is the chart placed on windows.
#pragma once

#include "charts/deridicore.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QEventLoop;
class QPrinter;

// Sender, Canvas, Top, Left: Top and Left are subtracted from control pixels to draw on Canvas.
using TRenderEvent = std::function<void(QObject *Sender, QPainter &Canvas, int Top, int Left)>;
using TBeforeRenderCItemEvent =
    std::function<void(QObject *Sender, TrcChartItem &ChartItem, int Index, bool IsAnnotation)>;
using TBeforeRenderTextEvent =
    std::function<void(QObject *Sender, QString &Text, int Index, bool IsAnnotation)>;

// The chart's movable text label.
using TTextLabel = TCustomTextLabel;

class TCustomDEridi : public QWidget, public TDEridiCore {
 public:
  explicit TCustomDEridi(QWidget *parent = nullptr);
  ~TCustomDEridi() override;

  void ResetComp() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  int Left() const override { return x(); }
  int Top() const override { return y(); }
  // Copies settings, lists, layers, labels, crosshairs and events of Source; this chart keeps its
  // own data-sharing links.
  void Assign(const TCustomDEridi &Source);
  void AssignTo(TCustomDEridi &Dest) const { Dest.Assign(*this); }

  // Shows Source's data list from now on (nullptr ends sharing); a refusal is shown in an
  // information box and changes nothing.
  void SetUseDataOf(TCustomDEridi *Source);

  // Label ix (1..50); EQKTDEridiError outside. The setter copies Label's settings (Assign).
  TTextLabel &TextLabels(int ix) const;
  void SetTextLabels(int ix, const TTextLabel &Label);
  // The crosshairs by number; the setters copy the given settings (Assign).
  TCrossHair &CrossHair1() const { return CrossHair(1); }
  TCrossHair &CrossHair2() const { return CrossHair(2); }
  TCrossHair &CrossHair3() const { return CrossHair(3); }
  TCrossHair &CrossHair4() const { return CrossHair(4); }
  void SetCrossHair1(const TCrossHair &value) { SetCrossHairN(1, value); }
  void SetCrossHair2(const TCrossHair &value) { SetCrossHairN(2, value); }
  void SetCrossHair3(const TCrossHair &value) { SetCrossHairN(3, value); }
  void SetCrossHair4(const TCrossHair &value) { SetCrossHairN(4, value); }

  // The plot area's picture as the last showing left it.
  const QImage &PlotAreaImage();
  // The whole control rendered now, crosshairs included.
  QImage ToImage();
  // The whole control drawn on Canvas at the control's size (BlackWhite: black items on white).
  void RenderChart(QPainter &Canvas, bool BlackWhite, bool IncludeCrossHairs = true);
  // The plot area alone: background, items and, when asked, the crosshairs.
  void RenderPlotOnly(QPainter &Canvas, bool BlackWhite, bool IncludeCrossHairs);

  // Lets the user draw a box with the mouse (the right button aborts); true with its corners in
  // world units of the active layer, ordered. False when aborted, or when the chart is hidden,
  // closed or destroyed meanwhile; a second call while one runs answers false at once.
  bool MouseBox(double &xLo, double &yLo, double &xHi, double &yHi);

  // --- pictures. BlkWhite: white window and plot, black frame, scales and items for the
  // duration. After each, painting is on (SuppressPaint false). Files go through a temporary
  // file; EQKTFileSysError when one cannot be written, EQKTDEridiError when a printer fails.
  // The whole chart; nothing for a null ABitmap.
  void CopyToBitmap(QImage *ABitmap, bool BlkWhite, bool IncludeCrossHairs = false);
  // The plot area alone, at its size.
  void CopyToBitmapDAOnly(QImage *ABitmap, bool BlkWhite, bool IncludeCrossHairs = false);
  void CopyToClipboard(bool BlkWhite, bool IncludeCrossHairs = false);
  void CopyToClipboardDAOnly(bool BlkWhite, bool IncludeCrossHairs = false);
  // FName with its name cut at the first "." and ".bmp" appended.
  void CopyToBMP(const QString &FName, bool BlkWhite);
  // The chart as SVG beside its bitmap on the clipboard.
  void CopyToClipboardWMF(bool BlkWhite);
  // The chart as SVG: FName with its name cut at the first "." and ".svg" appended.
  void CopyToWMF(const QString &FName, bool BlkWhite);
  // The whole chart at Dpi (drawn at that resolution) as Format ("PNG", "JPEG", "BMP") to FName.
  void CopyToImageFile(const QString &FName, const char *Format, double Dpi, bool BlkWhite);
  // The whole chart as a one-page PDF of its physical screen size.
  void CopyToPDF(const QString &FName, bool BlkWhite);
  // A print job of its own on the system's default printer, or on Printer: the chart centred
  // across the page, half an inch from the top, ScaleF = 1 its physical screen size.
  void PrintIt(double ScaleF, bool BlkWhite);
  void PrintIt(QPrinter &Printer, double ScaleF, bool BlkWhite);
  // Draws the chart on the caller's open print job at device position (x, y) and advances x and
  // y by the printed width and height.
  void CopyToOpenPrinter(QPainter &Canvas, int &x, int &y, double ScaleF, bool BlkWhite);

  // Background, shadow, frame, caption and visible scales of the whole control.
  void RendedEridiFrame(QPainter &Canvas);
  // The plot background: colour, background image (loaded once per name) or area band.
  virtual void DrawDataBackground(QPainter &Canvas, int Left, int Top, int Width, int Height);
  // Grid (when KeepGrid is 0), data and annotation items, text labels and the plot frame, with
  // the plot's top-left corner at the offset.
  virtual void RenderData(QPainter &Canvas, int OffsetX, int OffsetY, bool BlackWhite,
                          int KeepGrid);
  void RenderDataToBitmap(QImage &Bitmap, int OffsetX, int OffsetY, bool BlackWhite, int KeepGrid);
  // The mouse trace onto a painter whose origin is control pixel (LRim - dx, TRim - dy).
  void DrawMouseTrace(int dx, int dy, QPainter &Canvas);
  // The crosshairs 4..1 onto a painter whose origin is control pixel (dx, dy).
  void DrawCrossHairs(int dx, int dy, QPainter &Canvas);

  TRenderEvent OnScalesRendered;
  TRenderEvent OnBeforeRenderData;
  TRenderEvent OnDataRendered;
  TBeforeRenderCItemEvent OnBeforeRendedEridiItem;
  TBeforeRenderTextEvent OnBeforeRenderText;
  TScaleTickDrawnEvent OnScaleTickDrawn;
  TBeforeTickLabelEvent OnBeforeTickLabel;

 protected:
  bool ChartVisible() const override;
  void Repaint() override;
  void CrossHairsChanged() override { update(); }
  void PictureChanged() override { FNeedFull = true; }
  void FilterItemText(QString &Text, int Index, bool IsAnnotation) override;
  void ShowPlotArea(int first, bool clear) override;
  void ClearPlotArea() override;
  // Brings the cached pictures up to date.
  void RenderPending();

  QObject *EventSender() override { return this; }
  void MouseOverlayChanged() override { update(); }
  void SetChartCursor(TChartCursor Cursor) override;
  void MouseBoxEnded() override;
  // The rubber band, zoom window, mouse box and trace over the cached picture.
  void DrawMouseOverlays(QPainter &Canvas);

  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool focusNextPrevChild(bool) override { return false; }
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void SetCrossHairN(int n, const TCrossHair &value);
  void SizePlotBmp();
  void RenderPlotArea(int keepGrid, bool clear);
  void RenderAll();
  void DrawCaption(QPainter &Canvas);
  void DrawShadow(QPainter &Canvas);
  void DrawBackgroundImage(QPainter &Canvas, int Width, int Height);
  void WireScaleEvents();

  QImage FChartBmp;
  QImage FPlotBmp;
  QImage FBkgImage;
  QString FBkgImageName;
  bool FNeedFull = true;
  bool FPlotPending = false;
  bool FPlotClear = false;
  int FPlotKeepGrid = 0;
  bool FSettingBounds = false;
  QEventLoop *FMouseBoxLoop = nullptr;
};

class TDEridi : public TCustomDEridi {
 public:
  using TCustomDEridi::TCustomDEridi;
};
