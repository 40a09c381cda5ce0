// The command-script interpreter: the run over the lines of a file and the main commands.
#include "shell/cmdscript.h"

#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "datatable/sortblock.h"
#include "foundation/errors.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "foundation/tokenizers.h"
#include "matrix/matrix.h"
#include "shell/broadcast.h"
#include "shell/cmdscriptsub.h"
#include "shell/commdata.h"
#include "shell/csvchoices.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/datafilepin.h"
#include "shell/idtfile_dataset.h"
#include "shell/matrixscaling.h"
#include "shell/progdirs.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// Runs a command script line by line: Execute reads the file and hands its lines to a TScriptRun,
// whose Run finds the keyword of a line and passes the rest to Command, which picks the method for
// it. Those methods parse their arguments, then change the table or ask the host for charts and
// windows. They share FRange, FCoeffs and the line position, so an earlier line can influence a
// later one. The numbers here are 1-based positions in ScriptKeywords(), so both lists must change
// together.
enum TKeyword : int {
  kwComment = 1,
  kwNewChart,
  kwWinArrange,
  kwCloseAllCharts,
  kwChart,
  kwImportAscFile,
  kwCorrelFunc,
  kwMLRCalc,
  kwLoadIdtFile,
  kwStatTests,
  kwMarkData,
  kwUnmarkData,
  kwDavedor,
  kwFill,
  kwResize,
  kwDefaultWinSize,
  kwMath,
  kwInitialize,
  kwSummary,
  kwZoomNorm,
  kwRot3D,
  kwMinVers,
  kwData,
  kwScaleCols,
  kwScaleRows,
  kwSort,
  kwFilter,
  kwFilterCoeffs,
  kwRRCalc
};

const QStringList ScalingModes = {QStringLiteral("meancenter"), QStringLiteral("standardize"),
                                  QStringLiteral("sum"), QStringLiteral("max"),
                                  QStringLiteral("range")};
// Runs parallel to ScalingModes and turns a mode's 1-based position into the type that
// TransformMatrixData takes: "sum" is found at 3 and gives ScalingTypes[2], which is 2, while
// "max" at 4 gives 4.
constexpr int ScalingTypes[] = {0, 1, 2, 4, 5};
// A name's index, counted from 0, becomes FiltMode and is compared with fltSavgol, so the order
// has to agree with the filter constants.
const QStringList FilterKinds = {QStringLiteral("fir"),    QStringLiteral("iir"),
                                 QStringLiteral("mavg"),   QStringLiteral("wavg"),
                                 QStringLiteral("median"), QStringLiteral("savgol"),
                                 QStringLiteral("deriv1"), QStringLiteral("deriv2")};

// Without a Translator the key itself is the text and Params are dropped.
QString Translated(const char *Key, const QStringList &Params = {}) {
  const QString key = QString::fromLatin1(Key);
  return Translator ? Translator->Translate(key, Params) : key;
}

// Keeps the data grid's painting off while it lives.
class TPaintOff {
 public:
  // Painting comes back on in the destructor, so also when an exception leaves Run. Copying is
  // barred because the destructor of a copy would switch it on too early.
  explicit TPaintOff(TCommandScriptHost &Host) : FHost(Host) { FHost.SuppressDataPaint(true); }
  ~TPaintOff() { FHost.SuppressDataPaint(false); }
  TPaintOff(const TPaintOff &) = delete;
  TPaintOff &operator=(const TPaintOff &) = delete;

 private:
  TCommandScriptHost &FHost;
};

// The most columns a script may resize the data table to.
constexpr int MaxScriptColumns = 1'000'000;

// State of one script run. Execute builds a new one for each call, so neither the range nor the
// coefficients outlive a script. T, H and FMessage are references, so what they refer to must
// outlive the object.
class TScriptRun {
 public:
  TScriptRun(TDataTable &Table, TCommandScriptHost &Host,
             const std::function<void(const QString &)> &Message, QStringList Lines, QString Folder,
             int64_t MaxCells)
      : T(Table),
        H(Host),
        FMessage(Message),
        FLines(std::move(Lines)),
        FFolder(Folder),
        FMaxCells(MaxCells) {}

  int Run(int &LineCnt, QString &ErrMsg);

 private:
  int Command(int Keyword, const QString &Rest, const QString &Line);
  void Message(const QString &Text) const {
    if (FMessage) FMessage(Text);
  }
  int NCol() const { return T.NrOfColumns(); }
  int NRow() const { return T.NrOfRows(); }
  QString DataFileName(const QString &Line) const;
  void DataFileLoaded(const QString &Name);
  int NewChart(const QString &Rest);
  int Chart(const QString &Rest);
  int ImportAscFile(const QString &Rest, const QString &Line);
  int LoadIdtFile(const QString &Rest, const QString &Line);
  int CorrelFunc(const QString &Rest);
  int MarkData(const QString &Rest, bool Set);
  int Davedor(const QString &Rest);
  int Fill(const QString &Rest);
  int Resize(const QString &Rest);
  int DefaultWinSize(const QString &Rest);
  int Math();
  int Initialize();
  int ZoomNorm(const QString &Rest);
  int Rot3D(const QString &Rest);
  int MinVers(const QString &Rest);
  int Scale(const QString &Rest, bool Columns);
  int Sort(const QString &Rest);
  int Filter(const QString &Rest);
  int FilterCoeffs(const QString &Rest);
  int RRCalc(const QString &Rest);

  TDataTable &T;
  TCommandScriptHost &H;
  const std::function<void(const QString &)> &FMessage;
  QStringList FLines;
  QString FFolder;
  const int64_t FMaxCells;
  // Index from 0 of the next line to read, while FLineCnt counts the lines read. Both are handed
  // to CollectScriptBlock, so a command can take a whole block of lines.
  int FNext = 0;
  int FLineCnt = 0;
  // Filled by filtercoeffs and handed to the host by a later filter line.
  TDataTable FCoeffs;
  bool FDavedor = false;
  // The last range or group of numbers read. Several commands start their scan from it, and
  // defaultwinsize and rot3d use its fields for sizes and column numbers.
  TScriptRange FRange;
  QString FFormulaError;
};

// Hides the Davedor window, runs commands until one answers something other than seOK, and shows
// the window again only if a davedor line ran. The inner block ends before that, so painting is
// already back on.
int TScriptRun::Run(int &LineCnt, QString &ErrMsg) {
  H.ShowDavedor(false);
  int error = seOK;
  {
    TPaintOff paintOff(H);
    while (error == seOK && FNext < FLines.size()) {
      const QString line = FLines[FNext++];
      ++FLineCnt;
      // Keywords are looked up with the blanks removed, so "new chart (2)" works like
      // "newchart(2)". The untouched line is passed along as well, because a file name may contain
      // blanks.
      const QString work = RemoveCharInString(line, u' ');
      if (work.isEmpty()) continue;
      int pos = 1;
      const int keyword = FindScriptKeyword(work, ScriptKeywords(), pos);
      if (keyword == 0) {
        error = seUnknownCommand;
        break;
      }
      // An EQKTError or a failed allocation ends the script with seInvalidParameter instead of
      // leaving Run.
      try {
        // One announcement per command, however many cells it changed.
        TTableUpdate once(T);
        // pos is 1-based and stands just after the keyword, so mid(pos - 1) is what follows it:
        // for "chart[2]" pos is 6 and the rest is "[2]".
        error = Command(keyword, work.mid(pos - 1), line);
      } catch (const EQKTError &) {
        error = seInvalidParameter;
      } catch (const std::bad_alloc &) {
        error = seInvalidParameter;
      }
    }
  }
  if (FDavedor) H.ShowDavedor(true);
  LineCnt = FLineCnt;
  // Positive codes have a fixed text; negative ones come from a formula, whose message was kept in
  // FFormulaError.
  ErrMsg = error > 0 ? ScriptErrorText(error) : error < 0 ? FFormulaError : QString();
  return error;
}

int TScriptRun::Command(int Keyword, const QString &Rest, const QString &Line) {
  switch (Keyword) {
    case kwComment:
    case kwSummary:
      return seOK;
    case kwNewChart:
      return NewChart(Rest);
    case kwWinArrange:
      H.ArrangeWindows();
      return seOK;
    case kwCloseAllCharts:
      H.FreeAllCharts();
      H.Broadcast(0, 1);
      return seOK;
    case kwChart:
      return Chart(Rest);
    case kwImportAscFile:
      return ImportAscFile(Rest, Line);
    case kwCorrelFunc:
      return CorrelFunc(Rest);
    case kwMLRCalc:
      return H.OpenMLR() ? seOK : seUnknownCommand;
    case kwLoadIdtFile:
      return LoadIdtFile(Rest, Line);
    case kwStatTests:
      return H.OpenStatTests() ? seOK : seUnknownCommand;
    case kwMarkData:
    case kwUnmarkData:
      return MarkData(Rest, Keyword == kwMarkData);
    case kwDavedor:
      return Davedor(Rest);
    case kwFill:
      return Fill(Rest);
    case kwResize:
      return Resize(Rest);
    case kwDefaultWinSize:
      return DefaultWinSize(Rest);
    case kwMath:
      return Math();
    case kwInitialize:
      return Initialize();
    case kwZoomNorm:
      return ZoomNorm(Rest);
    case kwRot3D:
      return Rot3D(Rest);
    case kwMinVers:
      return MinVers(Rest);
    case kwData:
      // The dot after "data" is required and is dropped before the subcommand is read.
      if (!Rest.startsWith(u'.')) return seMissingIndex;
      return ExecDataCommand(Rest.mid(1), Line, T, FRange);
    case kwScaleCols:
    case kwScaleRows:
      return Scale(Rest, Keyword == kwScaleCols);
    case kwSort:
      return Sort(Rest);
    case kwFilter:
      return Filter(Rest);
    case kwFilterCoeffs:
      return FilterCoeffs(Rest);
    // kwRRCalc lands here. A keyword added without a case of its own would run as rrcalc.
    default:
      return RRCalc(Rest);
  }
}

int TScriptRun::NewChart(const QString &Rest) {
  if (!H.PlotWindowsAvailable()) return seUnknownCommand;
  // Slot 0 tells the host that the script named none; "(3)" asks for slot 3.
  int slot = 0;
  if (Rest.startsWith(u'(') && Rest.size() > 1 && IsDigitChar(Rest[1])) slot = Rest[1].digitValue();
  return H.NewChart(slot) > 0 ? seOK : seTooManyCharts;
}

int TScriptRun::Chart(const QString &Rest) {
  int pos = 2, slot = 0;
  if (!Rest.startsWith(u'[') || !ReadDigitsAt(Rest, pos, slot)) return seMissingIndex;
  if (pos > Rest.size() || Rest[pos - 1] != u']') return seBrackets;
  // A slot outside 1 to 9, or one without an open chart, is no error: the line is skipped and the
  // script goes on.
  if (slot < 1 || slot > 9 || !H.ChartOpen(slot)) return seOK;
  TChartChanges changes;
  // For "[3].x" ReadDigitsAt leaves pos at 3, the closing bracket. As pos is 1-based, mid(pos + 1)
  // skips the bracket and the character after it and starts at the x.
  const int error = ExecChartCommand(Rest.mid(pos + 1), NCol(), NRow(), changes);
  if (!H.ApplyChart(slot, changes)) return seUnknownCommand;
  return error;
}

// The name between the parentheses of the line as written, trimmed, looked up in the script
// folder, then in the work folder; empty when the line has none.
QString TScriptRun::DataFileName(const QString &Line) const {
  QString name;
  ExtractDelimited(Line, 1, u'(', u')', name);
  name = name.trimmed();
  // A name with a slash is taken as a path and not searched for. An empty name goes back as it is,
  // and the callers report a missing argument.
  if (name.isEmpty() || name.contains(u'/')) return name;
  // Folder and name are simply joined, so both folders must end with a slash; Execute adds it to
  // the script's. The script folder wins when both hold the file.
  for (const QString &folder : {FFolder, WorkDir})
    if (!folder.isEmpty() && QFileInfo(folder + name).isFile()) return folder + name;
  return name;
}

// Called only after a successful load, so a failed one leaves file name, caption and revert state
// as they were. The revert name is made absolute, so it stays valid if the working directory
// changes.
void TScriptRun::DataFileLoaded(const QString &Name) {
  CurrentDataFile = Name;
  // No one chose this file: it widens no later run of a VrloPascal script.
  PinScriptDataFile();
  RevertFileName = QFileInfo(Name).absoluteFilePath();
  CSVRevert = {};
  H.EnableRevert(true);
  H.ShowDataComment();
  H.StartNewReport();
  StoreDataChecksums();
  PCAValid = false;
  // A new data set: the windows of the old one close.
  H.Broadcast(bcEverything, 1);
  H.SetCaption(QStringLiteral("Varelo - ") + Name);
}

int TScriptRun::ImportAscFile(const QString &Rest, const QString &Line) {
  const QString name = DataFileName(Line);
  if (!Rest.startsWith(u'(') || name.isEmpty()) return seMissingArgument;
  // The question comes up only when the file exists. Otherwise the load fails with seDataFile and
  // no one is asked about data that stays in place.
  if (QFileInfo(name).isFile() && !H.ConfirmReplaceData()) return seStopped;
  bool cut = false;
  // The table reads the pinned path, while the name from the script is what DataFileLoaded
  // records. The object lives until the return, so past the whole import.
  const TPinnedRead pinned(name);
  if (!pinned.Ok() || T.ImportASC(pinned.Path(), MaxDataCells, cut) != ascOK) return seDataFile;
  if (cut)
    Message(Translated("MSG_VRLOLIMIT", {QString::number(MaxDataCells)}) +
            Translated("MSG_VrloRowsChanged"));
  // Has to come before DataFileLoaded, which makes the host show CurrentDataComment.
  CurrentDataComment = T.Comment();
  DataFileLoaded(name);
  return seOK;
}

// Keeps the order of ImportAscFile: question, load, message about cut data, then DataFileLoaded.
int TScriptRun::LoadIdtFile(const QString &Rest, const QString &Line) {
  const QString name = DataFileName(Line);
  if (!Rest.startsWith(u'(') || name.isEmpty()) return seMissingArgument;
  if (QFileInfo(name).isFile() && !H.ConfirmReplaceData()) return seStopped;
  int version = 0;
  bool cut = false;
  if (LoadVrloFile(name, version, false, &cut) != idtOk) return seDataFile;
  if (cut)
    Message(Translated("MSG_VRLOLIMIT", {QString::number(MaxDataCells)}) +
            Translated("MSG_VrloRowsChanged"));
  DataFileLoaded(name);
  return seOK;
}

// Takes up to five arguments by position, two column numbers and three switches. One that
// NextToken does not find leaves its field unset.
int TScriptRun::CorrelFunc(const QString &Rest) {
  if (!Rest.startsWith(u'(')) return seMissingArgument;
  TCorrFuncRequest request;
  int pos = 2;
  for (int i = 0; i < 5; ++i) {
    QString token;
    QChar end;
    if (!NextToken(Rest, pos, QString(i < 4 ? u',' : u')'), token, end)) continue;
    int index = 0;
    // In a table of 5 columns, 9 becomes 5 and 0 becomes 1. std::max keeps the upper bound from
    // falling below the lower one in an empty table, which std::clamp does not allow. Text that is
    // no integer leaves the field unset.
    if (i < 2 && StrictInt(token, index)) {
      (i == 0 ? request.F1Ix : request.F2Ix) = std::clamp(index, 1, std::max(NCol(), 1));
    } else if (i >= 2) {
      // Only "true", in any case, switches on; another word switches off.
      const bool on = SameTextAscii(token, u"true");
      (i == 2 ? request.ShowF1 : i == 3 ? request.ShowF2 : request.ShowScatter) = on;
    }
  }
  return H.OpenCorrFunc(request) ? seOK : seUnknownCommand;
}

int TScriptRun::MarkData(const QString &Rest, bool Set) {
  if (!Rest.startsWith(u'(')) return seMissingArgument;
  // The scan starts from the whole table here, not from the range an earlier command left.
  FRange = {1, 1, NCol(), NRow()};
  int pos = 2;
  ScanCellRange(Rest, pos, FRange, NCol(), NRow());
  // What the scan did not consume, up to the closing parenthesis, is the mark text.
  const QString after = Rest.mid(pos - 1);
  const qsizetype close = after.indexOf(u')');
  if (close < 0) return seParentheses;
  const QString marks = AsciiLowerCase(after.left(close));
  if (marks.isEmpty()) return seMissingArgument;
  uint8_t bits = 0;
  // Looks at two letters at most: "a" sets csMarkA, "ab" both bits. A wrong letter returns before
  // the table is touched.
  for (qsizetype i = 0; i < std::min<qsizetype>(marks.size(), 2); ++i) {
    if (marks[i] == u'a')
      bits |= csMarkA;
    else if (marks[i] == u'b')
      bits |= csMarkB;
    else
      return seInvalidParameter;
  }
  ChangeStatesOfBlock(T, FRange.FirstCol, FRange.FirstRow, FRange.LastCol, FRange.LastRow, bits,
                      Set);
  return seOK;
}

int TScriptRun::Davedor(const QString &Rest) {
  // Without parentheses side stays empty and size 0, and the window keeps its default place.
  QString side;
  int size = 0;
  if (Rest.startsWith(u'(')) {
    QString inner, sizeText;
    ExtractDelimited(Rest, 1, u'(', u')', inner);
    const qsizetype comma = inner.indexOf(u',');
    if (comma < 0) return seMissingArgument;
    if (!StrictInt(inner.mid(comma + 1), size)) return seInvalidParameter;
    side = AsciiLowerCase(inner.left(comma));
  }
  H.PumpMessages();
  H.PlaceDavedor(side, size);
  // Reading the block here keeps Run from taking the hints for commands. The text is set after
  // PlaceDavedor because that call clears it.
  const QStringList hints = CollectScriptBlock(FLines, FNext, FLineCnt, QStringLiteral("/davedor"));
  H.SetDavedorHtml(hints.join(u'\n'));
  FDavedor = true;
  return seOK;
}

int TScriptRun::Fill(const QString &Rest) {
  if (!Rest.startsWith(u'(')) return seMissingArgument;
  int pos = 2;
  // The scan works on a copy, so FRange keeps its old value when no comma follows the range.
  TScriptRange range = FRange;
  if (ScanCellRange(Rest, pos, range, NCol(), NRow()) != u',') return seMissingArgument;
  FRange = range;
  QString text = Rest.mid(pos - 1);
  // Without a closing parenthesis the text runs to the end of the line and must still be a number.
  if (const qsizetype close = text.indexOf(u')'); close >= 0) text.truncate(close);
  double value = 0;
  if (!StrictReal(text, dsDot, true, value)) return seInvalidParameter;
  FillBlock(T, range.FirstCol, range.FirstRow, range.LastCol, range.LastRow, value);
  return seOK;
}

int TScriptRun::Resize(const QString &Rest) {
  if (!Rest.startsWith(u'(')) return seMissingArgument;
  int pos = 2;
  TScriptRange range = FRange;
  ScanTwoValues(Rest, pos, range, NCol(), NRow());
  // The first number arrives in FirstCol and the second in FirstRow; here they are the new column
  // and row counts. Their product is formed in 64 bits, since 70,000 x 70,000 is 4,900,000,000 and
  // overflows a 32-bit int.
  const int cols = range.FirstCol, rows = range.FirstRow;
  // A side of 0 holds no cells but still its names: the heap is bounded as well, by that of
  // the values and states of the most cells.
  if (cols < 0 || rows < 0 || cols > MaxScriptColumns || rows > FMaxCells ||
      int64_t(cols) * rows > FMaxCells ||
      TableStorage(cols, rows).Bytes() > FMaxCells * int64_t(sizeof(double) + 1))
    return seInvalidParameter;
  // Kept only once the size has been accepted.
  FRange = range;
  T.Resize(cols, rows);
  return seOK;
}

int TScriptRun::DefaultWinSize(const QString &Rest) {
  if (!Rest.startsWith(u'(')) return seMissingArgument;
  int pos = 2;
  // Width and height land in the shared range, so a later command that starts from FRange starts
  // from these numbers.
  ScanTwoValues(Rest, pos, FRange, NCol(), NRow());
  if (FRange.FirstCol < 1 || FRange.FirstRow < 1) return seInvalidParameter;
  DefWinWidth = FRange.FirstCol;
  DefWinHeight = FRange.FirstRow;
  return seOK;
}

int TScriptRun::Math() {
  // Saved before the block is read, because CollectScriptBlock moves FLineCnt past it.
  const int mathLine = FLineCnt;
  const QStringList block = CollectScriptBlock(FLines, FNext, FLineCnt, QStringLiteral("/math"));
  if (!H.BeginFormulas()) return seUnknownCommand;
  int result = seOK;
  bool done = false;
  for (qsizetype k = 0; k < block.size(); ++k) {
    const QString formula = block[k].trimmed();
    if (formula.isEmpty() || formula.startsWith(u';')) continue;
    const int code = H.ExecuteFormula(formula, FFormulaError);
    if (code != 0) {
      result = code;
      FLineCnt = mathLine + int(k) + 1;
      break;
    }
    done = true;
  }
  // One announcement serves the whole block. It is sent after a failure too, if an earlier formula
  // has run.
  if (done) H.Broadcast(bcValues, 0);
  H.EndFormulas();
  return result;
}

// Brings back the start state: a cleared table of 5 columns and 100 rows, no charts, no file to
// revert to. The checksums are stored after Clear, once the table has its new content.
int TScriptRun::Initialize() {
  T.Resize(5, 100);
  T.Clear();
  H.FreeAllCharts();
  CurrentDataFile = NoNameDataFile;
  CurrentDataComment.clear();
  H.ShowDataComment();
  H.SetCaption(QStringLiteral("Varelo - Version ") + ProgramVersionText());
  PCAValid = false;
  StoreDataChecksums();
  RevertFileName.clear();
  H.EnableRevert(false);
  return seOK;
}

int TScriptRun::ZoomNorm(const QString &Rest) {
  // The length is tested first because Rest[1] is read next. Anything but a slot digit from 1 to 9
  // is ignored without an error, and so is a slot with no open chart.
  if (Rest.size() < 2 || !Rest.startsWith(u'(') || Rest[1] < u'1' || Rest[1] > u'9') return seOK;
  const int slot = Rest[1].digitValue();
  if (!H.ChartOpen(slot)) return seOK;
  return H.ZoomChart(slot) ? seOK : seUnknownCommand;
}

int TScriptRun::Rot3D(const QString &Rest) {
  if (!Rest.startsWith(u'(')) return seMissingArgument;
  int pos = 2;
  ScanThreeValues(Rest, pos, FRange, NCol(), NRow());
  // All three values are column numbers here, whatever the range fields are called, so each is
  // tested against NCol().
  const int v[] = {FRange.FirstCol, FRange.FirstRow, FRange.LastCol};
  for (int c : v)
    if (c < 1 || c > NCol()) return seInvalidParameter;
  return H.OpenRot3D(v[0], v[1], v[2]) ? seOK : seUnknownCommand;
}

int TScriptRun::MinVers(const QString &Rest) {
  if (!Rest.startsWith(u'(')) return seMissingArgument;
  QString text = Rest.mid(1);
  if (const qsizetype close = text.indexOf(u')'); close >= 0) text.truncate(close);
  double version = 0;
  if (!StrictReal(text, dsDot, false, version)) return seInvalidParameter;
  // The margin of 0.0005 absorbs rounding: if the program were at 2.5, a script asking for 2.5004
  // would pass quietly and one asking for 2.501 would give the message. The script runs on in both
  // cases.
  if (version - 0.0005 > ProgramVersion)
    Message(
        Translated("MSG_MINVERSION_REQUIRED", {strff(ProgramVersion, 1, 3), strff(version, 1, 3)}));
  return seOK;
}

int TScriptRun::Scale(const QString &Rest, bool Columns) {
  QString inner;
  if (!ExtractParenArgument(Rest, inner)) return seMissingArgument;
  // The first comma ends the mode and starts the index list: "max=100,1,3" gives mode 4, a = 100
  // and the list "1,3".
  const qsizetype comma = inner.indexOf(u',');
  const QString modeText = comma < 0 ? inner : inner.left(comma);
  int pos = 1;
  const int mode = FindScriptKeyword(modeText, ScalingModes, pos);
  if (mode == 0) return seInvalidParameter;
  double a = 0, b = 0;
  const QString param = modeText.mid(pos - 1);
  // "sum" and "max" need "=" and a number, while "range" needs both limits: "range(0:1)" gives a =
  // 0 and b = 1. For the first two modes a and b stay 0.
  if (mode == 3 || mode == 4) {
    if (!param.startsWith(u'=') || !StrictReal(param.mid(1), dsBoth, true, a))
      return seMissingArgument;
  } else if (mode == 5) {
    QString limits;
    if (!ExtractParenArgument(param, limits)) return seMissingArgument;
    const qsizetype colon = limits.indexOf(u':');
    if (colon < 0 || !StrictReal(limits.left(colon), dsBoth, true, a) ||
        !StrictReal(limits.mid(colon + 1), dsBoth, true, b))
      return seMissingArgument;
  }
  const QString list = comma < 0 ? QString() : inner.mid(comma + 1);
  // The list may name columns or rows, so the larger side of the table is its limit.
  const TIntArray items = ParseIndexList(list, u',', std::max(NCol(), NRow()));
  TransformMatrixData(Columns ? sgColumns : sgRows, ScalingTypes[mode - 1], items, a, b, T);
  return seOK;
}

int TScriptRun::Sort(const QString &Rest) {
  QString inner;
  if (!ExtractParenArgument(Rest, inner)) return seMissingArgument;
  // The parts are order, key, then first column, first row, last column and last row of the block.
  const QStringList parts = inner.split(u',');
  if (parts.size() != 6) return seInvalidParameter;
  const QString order = AsciiLowerCase(parts[0]), key = AsciiLowerCase(parts[1]);
  if (order != u"asc" && order != u"desc") return seInvalidParameter;
  const bool ascending = order == u"asc";
  int index = 0;
  // "c3" sorts by column 3. "class" and "colname" also begin with c, but the text after it is no
  // integer, so they are not taken for columns; the same holds for "rowname" and r.
  const bool byColumn = key.startsWith(u'c') && StrictInt(key.mid(1), index);
  const bool byRow = key.startsWith(u'r') && StrictInt(key.mid(1), index);
  if (key != u"colname" && key != u"rowname" && key != u"class" && !byColumn && !byRow)
    return seInvalidParameter;
  int b[4];
  for (int i = 0; i < 4; ++i)
    if (!StrictInt(parts[i + 2], b[i])) return seInvalidParameter;
  // References into b, so the replacements below and the later checks work on the same four
  // numbers.
  int &c1 = b[0], &r1 = b[1], &c2 = b[2], &r2 = b[3];
  // Two -1 stand for the full extent: with 8 columns they become 1 and 8. A single -1 stays and
  // fails the range test.
  if (c1 == -1 && c2 == -1) c1 = 1, c2 = NCol();
  if (r1 == -1 && r2 == -1) r1 = 1, r2 = NRow();
  const auto inside = [](int v, int n) { return v >= 1 && v <= n; };
  if (!inside(c1, NCol()) || !inside(c2, NCol()) || !inside(r1, NRow()) || !inside(r2, NRow()))
    return seSortRange;
  // The key column or row must lie in the table, but not necessarily in the block being sorted.
  if (byColumn || byRow) {
    if (!inside(index, byColumn ? NCol() : NRow())) return seSortCriterion;
    // names and classes move only with whole rows (columns), as in the sorting window
    SortDataBlock(T, byColumn ? scByColumn : scByRow, index, ascending, c1, r1, c2, r2);
  } else if (key == u"colname") {
    T.SortColNames(ascending, c1, r1, c2, r2);
  } else if (key == u"rowname") {
    T.SortRowNames(ascending, c1, r1, c2, r2);
  } else {
    T.SortRowAttributes(ascending, c1, r1, c2, r2);
  }
  return seOK;
}

// "name=[...]" of the filter line: the word before "=" and the text in the brackets.
int NamedBracket(const QString &Part, QString &Name, QString &Inner) {
  const qsizetype eq = Part.indexOf(u'=');
  if (eq < 0) return seInvalidParameter;
  Name = AsciiLowerCase(Part.left(eq));
  return ExtractBracketed(Part.mid(eq + 1), Inner) ? seOK : seMissingArgument;
}

int TScriptRun::Filter(const QString &Rest) {
  QString inner;
  if (!ExtractParenArgument(Rest, inner)) return seMissingArgument;
  // Commas in brackets are masked before the split, so a list or range stays one part. The index
  // list is therefore read with ";" as its separator.
  const QStringList parts = MaskCommasInBrackets(inner).split(u',');
  if (parts.size() != 5) return seParameterCount;
  TFilterRequest request;
  // indexOf gives -1 for an unknown name, which the next line rejects.
  request.FiltMode = int(FilterKinds.indexOf(AsciiLowerCase(parts[0])));
  if (request.FiltMode < 0) return seInvalidParameter;
  int &n = request.FiltLeng;
  if (!StrictInt(parts[1], n)) return seInvalidParameter;
  // From fltSavgol on the length must be odd and from 5 to 25, so 7 passes and 8 does not; the
  // kinds before it take 1 to 100.
  const bool polynomial = request.FiltMode >= fltSavgol;
  if (polynomial ? (n < 5 || n > 25 || n % 2 == 0) : (n < 1 || n > 100)) return seInvalidParameter;
  QString name, list;
  if (const int e = NamedBracket(parts[2], name, list); e != seOK) return e;
  if (name != u"cols" && name != u"rows") return seInvalidParameter;
  request.ColNotRow = name == u"cols";
  request.VarList = ParseIndexList(list, u';', std::max(NCol(), NRow()));
  const QString target = AsciiLowerCase(parts[3]);
  // Mode 0 overwrites, 1 appends, and 2 writes to an auxiliary matrix: "auxmat=3" is cut after its
  // 7 leading characters and gives ClipSlot 3.
  if (target == u"overwrite" || target == u"append") {
    request.OverWriteMode = target == u"overwrite" ? 0 : 1;
  } else {
    if (!target.startsWith(u"auxmat=") || !StrictInt(target.mid(7), request.ClipSlot) ||
        request.ClipSlot < 1 || request.ClipSlot > 8)
      return seInvalidParameter;
    request.OverWriteMode = 2;
  }
  QString span;
  if (const int e = NamedBracket(parts[4], name, span); e != seOK) return e;
  const qsizetype colon = span.indexOf(u':');
  if (name != u"range" || colon < 0 || !StrictInt(span.left(colon), request.First) ||
      !StrictInt(span.mid(colon + 1), request.Last))
    return seInvalidParameter;
  // A 0 stands for the open end. Filtering columns runs along the rows, so with 200 rows
  // "range=[0:0]" becomes 1 to 200.
  if (request.First == 0) request.First = 1;
  if (request.Last == 0) request.Last = request.ColNotRow ? NRow() : NCol();
  return H.Filter(request, FCoeffs) ? seOK : seUnknownCommand;
}

// The numbers of a bracketed coefficient list separated by ";"; false for any other text.
bool CoefficientList(const QString &Part, TDoubleArray &Values) {
  QString inner;
  if (!ExtractBracketed(Part, inner)) return false;
  Values.clear();
  // Empty brackets are a valid list without values. Splitting the empty text would yield one empty
  // item and send it through the number test.
  if (inner.isEmpty()) return true;
  for (const QString &item : inner.split(u';')) {
    double v = 0;
    if (!StrictReal(item, dsDot, true, v)) return false;
    Values.push_back(v);
  }
  return true;
}

int TScriptRun::FilterCoeffs(const QString &Rest) {
  QString inner;
  if (!ExtractParenArgument(Rest, inner)) return seMissingArgument;
  const QStringList parts = MaskCommasInBrackets(inner).split(u',');
  if (parts.size() != 3) return seParameterCount;
  int n = 0;
  if (!StrictInt(parts[0], n) || n < 1 || n > 100) return seInvalidParameter;
  TDoubleArray lists[2];
  // Both lists are parsed before FCoeffs is touched, so a bad line leaves the earlier coefficients
  // in place. Missing brackets and bad numbers get different codes.
  for (int i = 0; i < 2; ++i) {
    if (!parts[i + 1].startsWith(u'[') || !parts[i + 1].endsWith(u']')) return seMissingArgument;
    if (!CoefficientList(parts[i + 1], lists[i])) return seInvalidParameter;
  }
  FCoeffs.Resize(2, n);
  FCoeffs.Clear();
  // Zeros fill up a short list, and values beyond n are ignored: "(3,[0.5;0.3],[1])" gives the
  // columns 0.5, 0.3, 0 and 1, 0, 0.
  FCoeffs.NumericData()->Fill(0);
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < std::min(n, int(lists[c].size())); ++r)
      FCoeffs.SetElem(c + 1, r + 1, lists[c][size_t(r)]);
  return seOK;
}

int TScriptRun::RRCalc(const QString &Rest) {
  // A bare "rrcalc" opens the window without a request; with parentheses, only the items given are
  // set in it.
  if (Rest.isEmpty()) return H.OpenRidgeReg(nullptr) ? seOK : seUnknownCommand;
  QString inner;
  if (!ExtractParenArgument(Rest, inner)) return seMissingArgument;
  // Items have the form name=value and are separated by ";", which leaves the comma free for the
  // column list of "ivar".
  const auto item = [&inner](const char *name) {
    return ExtractParamValue(QString::fromLatin1(name), 1, u'=', u';', inner);
  };
  TRidgeRequest request;
  if (const QString v = item("ivar"); !v.isEmpty()) {
    TIntArray columns = ParseIndexList(v, u',', NCol());
    // Columns count from 1, so a 0 in the parsed list names none and is removed.
    std::erase(columns, 0);
    request.IVar = columns;
  }
  if (const QString v = item("dvar"); !v.isEmpty()) {
    int col = 0;
    if (!StrictInt(v, col) || col < 1 || col > NCol()) return seInvalidParameter;
    request.DVar = col;
  }
  if (const QString v = item("lambda"); !v.isEmpty()) {
    double lambda = 0;
    if (!StrictReal(v, dsBoth, true, lambda)) return seInvalidParameter;
    request.Lambda = lambda;
  }
  return H.OpenRidgeReg(&request) ? seOK : seUnknownCommand;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. A new keyword goes in at the same place as in TKeyword.
const QStringList &ScriptKeywords() {
  static const QStringList table = {QStringLiteral(";"),           QStringLiteral("newchart"),
                                    QStringLiteral("winarrange"),  QStringLiteral("closeallcharts"),
                                    QStringLiteral("chart"),       QStringLiteral("importascfile"),
                                    QStringLiteral("correlfunc"),  QStringLiteral("mlrcalc"),
                                    QStringLiteral("loadidtfile"), QStringLiteral("stattests"),
                                    QStringLiteral("markdata"),    QStringLiteral("unmarkdata"),
                                    QStringLiteral("davedor"),     QStringLiteral("fill"),
                                    QStringLiteral("resize"),      QStringLiteral("defaultwinsize"),
                                    QStringLiteral("math"),        QStringLiteral("initialize"),
                                    QStringLiteral("summary"),     QStringLiteral("zoomnorm"),
                                    QStringLiteral("rot3d"),       QStringLiteral("minvers"),
                                    QStringLiteral("data"),        QStringLiteral("scalecols"),
                                    QStringLiteral("scalerows"),   QStringLiteral("sort"),
                                    QStringLiteral("filter"),      QStringLiteral("filtercoeffs"),
                                    QStringLiteral("rrcalc")};
  return table;
}

TCommandScript::TCommandScript(TDataTable &Table, TCommandScriptHost &Host)
    : FTable(Table), FHost(Host) {}

int TCommandScript::Execute(const QString &FName, int &LineCnt, QString &ErrMsg) {
  LineCnt = 0;
  ErrMsg.clear();
  QFile file(FName);
  if (!file.open(QIODevice::ReadOnly)) {
    ErrMsg = ScriptErrorText(seCannotOpenScript);
    return seCannotOpenScript;
  }
  // The whole file is read and closed before the first command runs, so a change to it during the
  // run has no effect.
  const QByteArray bytes = file.readAll();
  file.close();
  // The slash is needed because DataFileName joins folder and name directly.
  const QString folder = QFileInfo(FName).absolutePath() + u'/';
  TScriptRun run(FTable, FHost, OnMessage, SplitScriptText(bytes), folder, MaxCells);
  return run.Run(LineCnt, ErrMsg);
}

QString ReadDavedorHints(const QString &FName) {
  QFile file(FName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QStringList lines = SplitScriptText(file.readAll());
  int next = 0;
  // Only the ends of a line are trimmed here, whereas Run removes the inner blanks as well.
  while (next < lines.size() && !AsciiLowerCase(lines[next].trimmed()).startsWith(u"davedor"))
    ++next;
  if (next == lines.size()) return QString();
  ++next;
  // CollectScriptBlock needs a line counter; its value is not used here.
  int count = 0;
  QString html;
  for (const QString &line : CollectScriptBlock(lines, next, count, QStringLiteral("/davedor")))
    html += line + u'\n';
  return html;
}
