// Shared vocabulary of the whole program: enumerations, small records, dynamic-array aliases, event types.
#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QObject;

// 0x00BBGGRR, as stored in settings and files.
using TColor = uint32_t;

// Ordinals are part of stored settings and scripts: never reorder.
enum TBkgFill : int { bfSimple = 0, bfStretch = 1, bfTile = 2 };
enum TBoundingBox : int { bbNone = 0, bbFrame = 1, bbFaces = 2 };
enum TColorScheme : int { csBWG = 0, csSystem = 1 };
enum TDecPSep : int { dsSystem = 0, dsDot = 1, dsComma = 2, dsBoth = 3 };
enum TFigType : int { ftNoFigs = 0, ftNum = 1, ftTime = 2, ftDateTime = 3, ftUserText = 4 };
enum TScaleType : int { sctXB = 0, sctXT = 1, sctYL = 2, sctYR = 3 };
enum TVerticalAlignment : int { vaTop = 0, vaCenter = 1, vaBottom = 2 };
enum TYearLength : int { ylNone = 0, ylYY = 1, ylYYYY = 2 };
enum TDateOrder : int { doMMDDYY = 0, doDDMMYY = 1, doYYMMDD = 2 };
enum TDateForTime : int { dtNone = 0, dtOnePedEridi = 1, dtOnePerDay = 2, dtAllTicks = 3 };
enum TShadowStyle : int { ssFlying = 0, ssBox = 1 };
enum TFrameStyle : int {
  fsNone = 0, fsSimple = 1, fsLowered = 2, fsRaised = 3, fsEmbossed = 4, fsEngraved = 5
};
enum TDistMode : int {
  dmJaccard = 0, dmManhattan = 1, dmEuclid = 2, dmEuclidSqr = 3, dmDice = 4, dmUserDef = 5
};
enum TTimeFormat : int { tfHHMMSS = 0, tfHHhMM = 1, tfAMPM = 2 };
enum TDirection : int { dirUpward = 0, dirDownward = 1, dirLeftward = 2, dirRightward = 3 };
enum TOrientation : int { orVert = 0, orHoriz = 1 };
enum TApplyColRow : int { apColumns = 0, apRows = 1 };
enum TEdgeOp : int { eopMin = 0, eopMax = 1, eopSum = 2, eopMean = 3, eopStdDev = 4 };
enum TAxis : int { atXAxis = 0, atYAxis = 1, atZAxis = 2 };
enum TDims : int { dimX = 0, dimY = 1, dimL = 2, dimT = 3 };
enum TTriState : int { tsFalse = 0, tsTrue = 1, tsUndefined = 2 };
enum TCrossHMode : int {
  chOff = 0, chHoriz = 1, chVert = 2, chBoth = 3, chCrossBox = 4, chBox = 5
};
enum TTxtLblAttachMode : int { tlamNone = 0, tlamXOnly = 1, tlamYOnly = 2, tlamBoth = 3 };
enum TTxtLblMode : int { tlOff = 0, tlsimple = 1, tlBox = 2, tlUnderline = 3, tlShadow = 4 };
enum TCSVDelimiters : int {
  csvUnknown = 0, csvBlank = 1, csvSemicolon = 2, csvComma = 3, csvColon = 4, csvTab = 5
};
enum TZoomPanMode : int { zpmPan = 0, zpmColZoomLeft = 1, zpmColZoomRight = 2 };
enum TLanguage : int { lgUnknown = 0, lgEnglish = 1, lgGerman = 2, lgFrench = 3, lgSpanish = 4 };
enum TMouseBoxState : int { msNormal = 0, msFirstCorner = 1, msRectDraw = 2, msFinished = 3 };
enum TMouseActMode : int {
  maNone = 0, maPan = 1, maPanHoriz = 2, maPanVert = 3, maPanGrid = 4, maRubberBand = 5,
  maZoom = 6, maZoomWind = 7, maZoomWindPos = 8, maZoomDrag = 9, maDragCrossH = 10,
  maDragLabel = 11, maRotate = 12, maRotAndZoom = 13, maRotXOnly = 14, maRotZOnly = 15,
  maSelectRect = 16, maDrawMTrace = 17, maZoomPanColors = 18
};
enum TZoomState : int { zsNormal = 0, zsDrawWin = 1 };
// Platform enumerations kept with the platform's ordinals, which settings and scripts store.
enum TPenStyle : int {
  psSolid = 0, psDash = 1, psDot = 2, psDashDot = 3, psDashDotDot = 4, psClear = 5,
  psInsideFrame = 6, psUserStyle = 7, psAlternate = 8
};
enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// Modal results of dialogs and their buttons; 0 keeps a dialog open.
using TModalResult = int;
inline constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                     mrYes = 6, mrNo = 7, mrClose = 8, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;

struct TPointDouble {
  double X = 0;
  double Y = 0;
};

// TopLeft and BottomRight are views of (Left, Top) and (Right, Bottom), not further fields.
struct TRectDouble {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;

  TPointDouble TopLeft() const { return {Left, Top}; }
  TPointDouble BottomRight() const { return {Right, Bottom}; }
  void SetTopLeft(TPointDouble p) { Left = p.X; Top = p.Y; }
  void SetBottomRight(TPointDouble p) { Right = p.X; Bottom = p.Y; }
};

struct TColoredPoint {
  double X = 0;
  double Y = 0;
  uint16_t Flag = 0;
  TColor Color = 0;
};

// Zero-based dynamic arrays; nested arrays may be ragged.
using TDoubleArray = std::vector<double>;
using TDouble2DArray = std::vector<TDoubleArray>;
using TDouble3DArray = std::vector<TDouble2DArray>;
using TDouble4DArray = std::vector<TDouble3DArray>;
using TIntArray = std::vector<int32_t>;
using TInt2DArray = std::vector<TIntArray>;
using TBoolArray = std::vector<bool>;
using TBool2DArray = std::vector<TBoolArray>;
using TStrArray = std::vector<QString>;
using TStr2DArray = std::vector<TStrArray>;
using TVariantArray = std::vector<QVariant>;
using TPDblArray = std::vector<TPointDouble>;
using TBytes = std::vector<uint8_t>;
using TQuad = std::array<QPoint, 4>;

// A name of fixed capacity; writers of the 8-bit short-string form cut it to this length.
using TNameStr = QString;
inline constexpr int NameStrCapacity = 50;

using TOnPercentDoneEvent = std::function<void(QObject *Sender, int PercentDone)>;
using TOnCheckAbortEvent = std::function<void(QObject *Sender, bool &Abort)>;
// ExchgWhat: 0 two vector elements, 1 two columns, 2 two rows; first..last is the range moved along.
using TSortExchgEvent = std::function<void(QObject *Sender, uint8_t ExchgWhat, int index1,
                                           int index2, int first, int last)>;
// mode 1: header line (index 0); mode 2: data row (index = row).
using TExportTextEvent = std::function<void(QObject *Sender, int mode, int index, QString &OutText)>;
using TNotifyEvent = std::function<void(QObject *Sender)>;
using TZoomPanEvent = std::function<void(QObject *Sender)>;
using TSelectRectEvent = std::function<void(QObject *Sender, int Layer, double LoX, double LoY,
                                            double HiX, double HiY)>;
