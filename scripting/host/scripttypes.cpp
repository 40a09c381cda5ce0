// The script types and constants of the program: the library's 87 types and its constants (with
// the limits and cell states of the general classes), the host's 10 types and MAXCLASSES. Their
// texts go to the compiler verbatim; enumerators keep their order, since scripts and the program
// exchange these types by ordinal value.
#include "scripting/host/hostapi.h"
#include "scripting/library/scriptapi.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Makes one real constant. The script sees the type extended, but the value travels as a double,
// so it has no more than double precision and range. Two entries of the list below can therefore
// coincide: 5.0E-324 rounds to the smallest positive double, so uc_MinDouble and uc_MinExtended
// hold the same number, while uc_MaxDouble (1.7E+308) stays a little below uc_MaxExtended.
TScriptConstant Extended(const char *name, double value) {
  return {QString::fromLatin1(name), QStringLiteral("extended"), TPsValue::Real(value)};
}

// Makes one whole-number constant with the script type integer. It differs from Byte only in the
// declared type name; both store the value in the same way through TPsValue::Int.
TScriptConstant Integer(const char *name, int value) {
  return {QString::fromLatin1(name), QStringLiteral("integer"), TPsValue::Int(value)};
}

// Makes one constant of the script type byte. Nothing checks the range here, so the value passed
// must lie in 0 to 255. The cell states built with it are single bits that can be joined with
// "or": 1 + 2 + 4 + 8 + 16 + 32 + 64 + 128 = 255, which is csAll, and csNone is 0. A further state
// would find no free bit in a byte.
TScriptConstant Byte(const char *name, int value) {
  return {QString::fromLatin1(name), QStringLiteral("byte"), TPsValue::Int(value)};
}

}  // namespace

// Fills two providers, one with the library's declarations and one with the host's, and hands each
// to AddScriptApiProvider. They are separate because a provider carries a single Stage for all it
// declares. Each call builds both lists anew and registers them again, with no check here for an
// earlier call. The constants are computed at that moment from C++ library values, for instance
// uc_PiH as pi / 2, so they are as exact as a double allows.
void AddScriptTypesAndConstants() {
  using std::numbers::e, std::numbers::pi;
  TScriptApiProvider lib;
  lib.Name = QStringLiteral("library types");
  // The stage holds for the whole provider. A type or constant that belongs to another stage has
  // to go into a provider of its own, as the host types do below.
  lib.Stage = isGeneral;
  // Reals are doubles here: the extended limits become the largest finite and the smallest
  // positive double, so scripts using them as bounds or divisor guards keep working.
  lib.Constants = {
      Extended("uc_MaxSingle", 3.4E+38),
      Extended("uc_MaxDouble", 1.7E+308),
      Extended("uc_MaxExtended", std::numeric_limits<double>::max()),
      Extended("uc_MinSingle", 1.5E-45),
      Extended("uc_MinDouble", 5.0E-324),
      Extended("uc_MinExtended", std::numeric_limits<double>::denorm_min()),
      Extended("uc_e", e),
      Extended("uc_etom1", 1 / e),
      Extended("uc_lg2", std::log10(2.0)),
      Extended("uc_lg5", std::log10(5.0)),
      Extended("uc_lge", std::numbers::log10e),
      Extended("uc_lgPi", std::log10(pi)),
      Extended("uc_ln10", std::numbers::ln10),
      Extended("uc_ln2", std::numbers::ln2),
      Extended("uc_lnPi", std::log(pi)),
      Extended("uc_PiH", pi / 2),
      Extended("uc_PiSqr", pi * pi),
      Extended("uc_Pitom1", std::numbers::inv_pi),
      Extended("uc_sqrt2", std::numbers::sqrt2),
      Extended("uc_sqrt2pi", std::sqrt(2 * pi)),
      Extended("uc_sqrt2pitom1", 1 / std::sqrt(2 * pi)),
      Integer("MAXPOLYFITORDER", 10),
      // the limits and cell states of the general classes
      Integer("MBLMaxNeighbors", 100),
      Integer("MaxNominalIDs", 150),
      Integer("MaxNomIDLength", 10),
      Integer("MaxNameDTWidth", 50),
      Byte("csNone", 0),
      Byte("csNAN", 1),
      Byte("csUndefined", 2),
      Byte("csUser1", 4),
      Byte("csUser2", 8),
      Byte("csReadOnly", 16),
      Byte("csImputed", 32),
      Byte("csMarkedA", 64),
      Byte("csMarkedB", 128),
      Byte("csAll", 255),
  };
  // Each pair is a type name and the Pascal text that follows the equals sign. Pascal wants a type
  // declared before it is used, so a text that names another type of this list stands after it:
  // TGridOptions after TGridOption, TMatlab5MatrixInfo after TIntArray and TMatlab5ArrayType, and
  // TGCArray, TMatlab5MatrixInfoArray, TPDblArray and TPeakParamsList at the end. TColor and
  // TPoint are used but not declared here, so they must already be known to the compiler. Pascal
  // enumerators share one scope with the constants, so a new enumerator needs a name not used
  // elsewhere in these lists.
  lib.Types = {
      {"ShortString", "string[255]"},
      {"TApplyColRow", "(apColumns, apRows)"},
      {"TAxisLayout",
       "(rcl_X1Bottom_Y1Left, rcl_X1Bottom_Y2Left, rcl_X1Bottom_Y3Left, rcl_X1Bottom_Y4Left, "
       "rcl_X1Bottom_Y2Both, rcl_X2Bottom_Y2Left, rcl_X2Both_Y2Both)"},
      {"TBool2DArray", "array of array of boolean"},
      {"TBoolArray", "array of boolean"},
      {"TBoundingBox", "(bbNone, bbFrame, bbFaces)"},
      {"TCheckMode", "(cmNone, cmBox, cmRadio)"},
      {"TColorPalette", "array[1..500] of TColor"},
      {"TCompareMode", "(cmLT, cmGT, cmLE, cmGE, cmEQ, cmNE, cmInRange, cmOutOfRange)"},
      {"TCrossHMode", "(chOff, chHoriz, chVert, chBoth, chCrossBox, chBox)"},
      {"TCSVDelimiters", "(csvUnknown, csvBlank, csvSemicolon, csvComma, csvColon, csvTab)"},
      {"TDataPoint", "record XPos: double; YPos: double; ClassIx: integer; end;"},
      {"TDateTime", "double"},
      {"TDims", "(dimX, dimY, dimL, dimT)"},
      {"TDirection", "(dirUpward, dirDownward, dirLeftward, dirRightward)"},
      {"TDistMode", "(dmJaccard, dmManhattan, dmEuclid, dmEuclidSqr, dmDice, dmUserDef)"},
      {"TDouble2DArray", "array of array of double"},
      {"TDouble3DArray", "array of array of array of double"},
      {"TDouble4DArray", "array of array of array of array of double"},
      {"TDoubleArray", "array of double"},
      {"TDXXUnits", "(xuInvCm, xuMicrons, xuNanom, xuSeconds, xuAmu, xuHz, xuUnknown)"},
      {"TDXYUnits", "(yuTmitt, yuReflect, yuAbsorb, yuKubMunk, yuArbit, yuUnknown)"},
      {"TEdgeOp", "(eopMin, eopMax, eopSum, eopMean, eopStdDev)"},
      {"TEndian", "(edWindows, edUnixMac)"},
      {"TFastFourierWgtWin",
       "(fwRectangle, fwTriangle, fwCos2, fwGauss, fwHamming, fwBlackman, fwBlkmHarris, "
       "fwBlkmNuttall, fwTukey, fwUserDef)"},
      {"TFeatKind", "(fkUndefined, fkInteger, fkDouble, fkString, fkTriState)"},
      {"TFFTPadding", "(ftpZero, ftpLevel, ftpMirror)"},
      {"TFFTResult", "(ftrReal, ftrImag, ftrMag, ftrPhase, ftrPower)"},
      {"TFigType", "(ftNoFigs, ftNum, ftTime, ftDateTime, ftUsertext)"},
      {"TFilterMode", "(fmSimple, fmBoolean, fmGrep)"},
      {"TFrameStyle", "(fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved)"},
      {"TGaussPeakParams", "array[1..3] of double"},
      {"TGridOption",
       "(goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, "
       "goDrawFocusSelected, goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, "
       "goTabs, goRowSelect, goAlwaysShowEditor, goThumbTracking)"},
      {"TGridOptions", "set of TGridOption"},
      {"TGridStyle",
       "(gsNone, gsPoints, gsVertLines, gsHorizLines, gsLines, gsHorizDotLines, gsVertDotLines, "
       "gsDotLines)"},
      {"TGuiComponent",
       "(gcEdit, gcNumio, gcCheckbox, gcLabel, gcRadioBox, gcDropDown, gcNTabEd, gcColorSel)"},
      {"TInFormat", "(itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic)"},
      {"TInt2DArray", "array of array of integer"},
      {"TIntArray", "array of integer"},
      {"TIntegMethod", "(imSimple, imTrapezoidal, imSimpson)"},
      {"TLanguage", "(lgUnknown, lgEnglish, lgGerman, lgFrench, lgSpanish)"},
      {"TLogicOp", "(loAND, loOR, loXOR, loANDNot, loORNot, loXORNot)"},
      {"TMaskCombination", "(mcAND, mcOR)"},
      {"TMaskOp", "(moCopy, moAdd, moRemove, moInvert)"},
      {"TMatlab4DatFormat",
       "(mtl4dfDouble, mtl4dfSingle, mtl4dfInt32, mtl4dfInt16, mtl4dfUInt16, mtl4dfUInt8)"},
      {"TMatlab4NumFormat",
       "(mtl4nfLittleEndian, mtl4nfBigEndian, mtl4nfVAXDFloat, mtl4nfVAXGFloat, mtl4nfCray)"},
      {"TMatlab5ArrayType",
       "(mtl5atUndefined, mtl5atCellArray, mtl5atStructure, mtl5atObject, mtl5atCharacterArray, "
       "mtl5atSparseArray, mtl5atDouble, mtl5atSingle, mtl5atInt8, mtl5atUInt8, "
       "mtl5atInt16,mtl5atUInt16, mtl5atInt32, mtl5atUInt32, mtl5atInt64, mtl5atUInt64, "
       "mtl5atFunction, mtl5atOpaque, mtl5atObjectFromMatrix)"},
      {"TMatlab5DatFormat",
       "(mtl5dtUndefined, mtl5dtInt8, mtl5dtUInt8, mtl5dtInt16, mtl5dtUInt16, mtl5dtInt32, "
       "mtl5dtUInt32, mtl5dtSinlge, mtl5dtReserved1, mtl5dtDouble, mtl5dtReserved2, "
       "mtl5dtReserved3,mtl5dtInt64, mtl5dtUInt64, mtl5dtMatrix, mtl5dtCompressed, mtl5dtUTF8, "
       "mtl5dtUTF16, mtl5dtUTF32)"},
      {"TMatlab5Header",
       "record DescriptiveText: string; Version: word; ByteSwapping: boolean; end;"},
      {"TMatlab5MatrixInfo",
       "record NrOfDims: integer; SizeOfDim: TIntArray; Imaginary: boolean; Global: boolean; "
       "Logical: boolean; ClassType: TMatlab5ArrayType; MatrixName: string; Offset: integer; "
       "SubElementLevel: integer; end;"},
      {"TMBLDistMode", "(mblDistEuclid, mblDistManhattan, mblDistMahalanobis)"},
      {"TMBLLocalModel", "(mblLMAverage, mblLMWgtGauss, mblLMMajority, mblLMRegress)"},
      {"TMBLScalingMode", "(mblUnscaled, mblStandardized)"},
      {"TMBLVarType", "(mblVarIgnore, mblVarIndep, mblVarTarget)"},
      {"TMorphKernelType", "(mktSquare, mktSpade, mktCircle)"},
      {"TMouseActMode",
       "(maNone, maPan, maPanHoriz, maPanVert, maPanGrid, maRubberBand, maZoom, maZoomWind, "
       "maZoomWindPos, maZoomDrag, maDragCrossH, maDragLabel, maRotate, maRotAndZoom, maRotXOnly, "
       "maRotZOnly, maSelectRect, maDrawMTrace, maZoomPanColors)"},
      {"TMScaleType", "(stUnknown, stNominal, stOrdinal, stInterval, stRatio)"},
      {"TNameStrType", "string[50]"},
      {"TNormType", "(ntColwise, ntRowwise, ntSpectral, ntFrobenius)"},
      {"TOrientation", "(orVert, orHoriz);"},
      {"TPIntArray", "array of TPoint"},
      {"TPlotMode", "(pmSurface, pmIsoLines, pmSurfIso)"},
      {"TPLSSclMode", "(scmCenter, scmStandardize)"},
      {"TPointDouble", "record X: double; Y: double; end;"},
      {"TPreDefColPals",
       "(cpRainbow, cpBW, cpCycRainbow, cpGeo, cpHighContrast, cpBipolar, cpFringes, "
       "cpBWThreshold, cpClassColors, cpMorgenStemning)"},
      {"TRegModel",
       "(rmNone, rmLinear, rmParabolic, rmGaussian, rmReciLin, rmHyperbolic, rmReciHyperbolic, "
       "rmLog, rmReciLog, rmPower, rmExpo, rmHoerl, rmCircle, rmPolynomial, rmCenteredPoly);"},
      {"TRegRootKey",
       "(hkeyClassesRoot, hkeyCurrentUser, hkeyLocalMachine, hkeyUsers, hkeyPerformanceData, "
       "hkeyCurrentConfig, hkeyDynData)"},
      {"TRFReport",
       "record RelClsError: Double; AvgCE: Double; RMSError: Double; AvgError: Double; "
       "AvgRelError: Double; OOBRelClsError: Double; OOBAvgCE: Double; OOBRMSError: Double; "
       "OOBAvgError: Double; OOBAvgRelError: Double; end;"},
      {"TScaleLocationHoriz", "(slTop, slBottom)"},
      {"TScaleLocationVert", "(slLeft, slRight)"},
      {"TScaleUnitAnchor", "(uaSclTopLft, uaSclCenter, uaSclBotRgt)"},
      {"TSHACode", "array [0..19] of byte"},
      {"TShapeKind", "(skRectangle, skEllipse, skCircle, skRing)"},
      {"TSignifLevelEx",
       "(Dot001, Dot002, Dot005, Dot010, Dot020, Dot050, Dot100, Dot200, Dot500)"},
      {"TSpecSmoothMode",
       "(spsmMovAvg, spsmWgtAvg, spsmPolynomial, spsmMovMed, spsmPenSpline, spsmSincLP, "
       "spsmSincHP, spsmSincBP, spsmSincBS, spsmChebychevLP)"},
      {"TStr2DArray", "array of array of string"},
      {"TStrArray", "array of string"},
      {"TTriState", "(tsFalse, tsTrue, tsUndefined)"},
      {"TtTestVersion", "(ttPaired, ttHomoScedastic, ttHeteroScedastic)"},
      {"TTxtLblAttachMode", "(tlamNone, tlamXOnly, tlamYOnly, tlamBoth)"},
      {"TTxtLblMode", "(tlOff, tlsimple, tlBox, tlUnderline, tlShadow)"},
      {"TVariantArray", "array of variant"},
      {"TVerticalAlignment", "(vaTop, vaCenter, vaBottom)"},
      {"TGCArray", "array of TGuiComponent"},
      {"TMatlab5MatrixInfoArray", "array of TMatlab5MatrixInfo;"},
      {"TPDblArray", "array of TPointDouble"},
      {"TPeakParamsList", "array of TGaussPeakParams"},
  };
  // The provider is moved, since its lists are long and not needed here again. Do not read lib
  // after this line; anything to be added to it has to be added before.
  AddScriptApiProvider(std::move(lib));

  // A second, fresh provider instead of more entries in the first, so that Name and Stage can
  // differ. Its types refer to no type of the library list, only to the built-in integer, so they
  // don't depend on the library provider being registered first.
  TScriptApiProvider host;
  host.Name = QStringLiteral("host types");
  host.Stage = isWindows;
  // Declared as integer, like the library's numeric limits, although the value would fit a byte.
  // Scripts can thus use it in integer expressions and as an array bound without a change of type.
  host.Constants = {Integer("MAXCLASSES", 127)};
  // The place in the text decides the number of an enumerator, counted from 0. In TModeDisp the
  // reserved names hold their places: mdLinSpec is 2, mdReserved1 is 3, and mdClassLines is
  // therefore 4. Removing a reserved name would shift those after it. Note the direction in
  // TSignifLevel as well: Dot20 is 0 and Dot01 is 4, so the numbers in the names fall as the
  // ordinal rises, while in the library's TSignifLevelEx they rise from Dot001 (0) to Dot500 (8).
  // The two can't be exchanged by ordinal. TInt4Array counts its elements from 1, unlike a dynamic
  // array, which starts at 0.
  host.Types = {
      {"TVrloDir", "(ddHome, ddWork, ddScript, ddScratch, ddColorPal, ddSysTemp)"},
      {"TSignifLevel", "(Dot20, Dot15, Dot10, Dot05, Dot01)"},
      {"TRescaleMode",
       "(sctMeanCenter, sctStandardize, sctConstSum, sctConstSquaredSum, sctMaxAbs, sctRange, "
       "sctQNormalize, sctSquash, sctUndefined)"},
      {"TBLCorrType", "(bcPolynomial, bcPenSpline, bcLieber, bcEilers)"},
      {"TModeDisp", "(mdLines, mdSymbols, mdLinSpec, mdReserved1, mdClassLines, mdReserved2)"},
      {"TDataRange", "(hrColumn, hrRow, hrAll, hrMarkedData)"},
      {"THistoBinMode", "(hbmFixBinNum, hbmOpti, hbmExact)"},
      {"TDataAttrib", "(daNone, daNumeric, daSymbols, daClassSymbols, daClassNumbers)"},
      {"TInt4Array", "array[1..4] of integer"},
      {"TKindOfDisp",
       "(kdColIdx, kdRowIdx, kdColCol, kdRowRow, kdHisto, kdCumuFq, kdNProbPlt, kdPareto)"},
  };
  // Moved for the same reason as lib, so host must not be used afterwards.
  AddScriptApiProvider(std::move(host));
}
