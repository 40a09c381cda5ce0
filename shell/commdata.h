// The shared program state: types many windows exchange, program-wide settings with their start
// values, the state of the current run, class colours and plot symbols, and constant tables.
#pragma once

#include "foundation/arraystack.h"
#include "foundation/basetypes.h"
#include "foundation/datenames.h"
#include "foundation/errors.h"
#include "matrix/intvector.h"
#include "shell/custguiprops.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class EVrloError : public EQKTError {
  using EQKTError::EQKTError;
};

using TInt4Array = std::array<int, 4>;
using TColor8Array = std::array<TColor, 8>;
using TClColors = std::array<TColor, 128>;
using TClSymbols = std::array<uint8_t, 128>;

// Ordinals are stored in settings and files: never reorder.
enum THistoBinMode : int { hbmFixBinNum, hbmOpti, hbmExact };
enum TDataRange : int { hrColumn, hrRow, hrAll, hrMarkedData };
enum TModeDisp : int { mdLines, mdSymbols, mdLinSpec, mdReserved1, mdClassLines, mdReserved2 };
enum TCorrMode : int { cmScatter, cmCovar, cmCorr, cmDeter, cmPress, cmRankCorr };
enum TLZIFilterMode : int {
  fltFIR,
  fltIIR,
  fltMavg,
  fltWavg,
  fltMedian,
  fltSavgol,
  fltDeriv1,
  fltDeriv2
};
enum TGuiComponent : int {
  gcEdit,
  gcNumio,
  gcCheckbox,
  gcLabel,
  gcRadiobox,
  gcDropDown,
  gcNTabEd,
  gcColorSel
};
using TGCArray = std::vector<TGuiComponent>;
enum TKindOfDisp : int {
  kdColIdx,
  kdRowIdx,
  kdColCol,
  kdRowRow,
  kdHisto,
  kdCumuFq,
  kdNProbPlt,
  kdPareto
};

// The program's version as it is written into the registry and captions: "5.200".
inline constexpr double ProgramVersion = 5.2;
QString ProgramVersionText();

inline const QString MainRegKey = QStringLiteral("Software\\Korvel\\Varelo");
inline const QString NoNameDataFile = QStringLiteral("noname.idt");

// Settings (start values; the main window and the preferences replace them from the registry).
inline int SSDecPlaces = 3;
inline int ExportPrecision = 6;
inline bool ClipbdFullPrecis = true;
inline uint8_t CSVSeparator = 2;
inline int DefWinWidth = 420;
inline int DefWinHeight = 360;
inline double IndefValue = 0;
inline bool CloseOnEscape = true;
inline bool AutoDDWndList = false;
inline bool UseTabsForCopy = false;
inline bool WordstarEdit = false;
inline bool UnivDenseEst = false;
// Mark A, mark B, both marks, no mark.
inline const TInt4Array DefaultMarkedDataColors = {0x0000FF, 0xFF0000, 0xCC00BB, 0x808080};
inline TInt4Array MarkedDataColors = DefaultMarkedDataColors;
inline int ScriptMetaLines = 25;
inline int PLSMaxCrossValCount = 10000;

// Font of report and chart printouts.
struct TPrinterFont {
  QString Name;
  int Size = 0;
  bool Bold = false;
  bool Italic = false;
};
inline TPrinterFont PrinterFont;

// State of the current run.
inline QString CurrentDataFile = NoNameDataFile;
inline QString RevertFileName;
inline QString StartFile;
inline bool PCAValid = false;
inline bool AbortCalculation = false;
inline bool CalculationRunning = false;
inline int ProgressTotal = 0;

// Ring of the last 16 formulas; FormulaHistoryIndex (1..16) is the newest entry.
inline constexpr int FormulaHistorySize = 16;
inline std::array<QString, FormulaHistorySize + 1> FormulaHistory;  // index 0 unused
inline int FormulaHistoryIndex = 1;

inline std::array<QString, 10> UserScriptFiles;  // buttons 1..9, index 0 unused

inline constexpr int MaxRecentFiles = 24;
inline constexpr int MaxFavorites = 200;
inline QStringList RecentFiles;
inline QStringList Favorites;
inline QStringList VarSetList;

inline TClColors ClassColors{};
inline TClSymbols ClassSymbols{};

// 1 English, 2 German, 3 French, 4 Spanish.
inline int LanguageIndex = 1;

// The Python found at start and the packages the script host found importable.
inline QString PythonDir;
inline QString PythonVersion;
inline int PythonVersionCode = 0;
inline bool PythonIs64Bit = false;
inline bool PythonEngineLoaded = false;
inline bool NumpyPresent = false;
inline bool SklearnPresent = false;
inline bool SkopsPresent = false;

inline int PCAScaling = 0;
inline int PCANumVars = 0;
inline std::unique_ptr<TIntVector> PCAVarCols;

inline int UseCount = 0;

inline std::unique_ptr<TCustGUIProps> CustGUIProps;
// The program's stack of named 2-D arrays.
inline std::unique_ptr<T2DArrayStack> MatrixStack;

// Default colours of classes 0..15 and plot symbols of classes 0..57.
extern const std::array<TColor, 16> DefaultClassColors;
extern const std::array<uint8_t, 58> DefaultClassSymbols;

// Texts of the ASC reader's error codes 1..8 (index = absolute value of the code).
QString ASCErrorText(int code);

inline constexpr int64_t MaxDataCells = 500'000'000;
// The name of the class-number block; copying a column into the class numbers renames it.
inline QString ClassInfoClipName = QStringLiteral("CLASSINFO");

// Classes 0..15 from the table, 16..127 from hues in steps of 22.5 degrees.
void ResetClassColors();
// Classes 0..57 from the table, class i >= 58 symbol i.
void InitClassSymbols();

// IndefValue, SSDecPlaces, ExportPrecision, the PLS cross-validation cap, DefWinHeight and
// DefWinWidth, ClipbdFullPrecis, CSVSeparator, PCAValid, CloseOnEscape and CalculationRunning
// back at their start values.
void SetSettingsStartValues();

// Frees the program-wide objects at program end.
void ReleaseProgramState();
