// The native data file (.idt): fixed-size records holding the data set, class colours and
// symbols, the state of up to nine chart windows and the HTML comment. All generations read,
// the newest one writes.
#pragma once

#include "foundation/readfailure.h"
#include "foundation/readprogress.h"
#include "shell/commdata.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QFile;
class TDataTable;

inline constexpr int IdtRecordSize = 11801;
inline constexpr int IdtRecordSizeGen1 = 7841;
inline constexpr int IdtVersion = 5200;
inline constexpr int IdtMinVersion = 511;
inline constexpr int IdtChartSlots = 9;
inline constexpr int IdtChartBlockSize = 1284;
inline constexpr int IdtFreeItemsSize = 8 * 76 + 8 * 37;
inline const QString IdtSignature = QStringLiteral("$(IDT-Varelo)$");
// Plot colour 8 stored as 0 reads as the button face colour.
inline constexpr TColor IdtButtonFaceColor = 0x00F0F0F0;

// Results of ReadIdtFile and LoadVrloFile.
enum TIdtResult : int {
  idtOk = 0,
  idtMissing = -1,       // no such file
  idtTooOld = -2,        // a version below 511: nothing read
  idtTooNew = -3,        // a version above 5200
  idtBadSignature = -4,  // not a native data file
  idtDamaged = -5,       // cut short, inconsistent, or more than memory holds
  idtAborted = -6,       // the progress report stopped the read
  idtRefused = -7        // a link or no plain file at the name: nothing read
};

// The stored state of one chart window.
struct TIdtChartBlock {
  bool Used = false;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  double XLow = 0, YLow = 0, XHigh = 0, YHigh = 0;
  std::array<TColor, 9> Colors{};  // 1..8, index 0 unused
  int ModeDisp = 0, ModeIx = 0, Ident = 0, IdentIx = 0, KindOfDisp = 0;
  std::array<int, 5> DispIx{};  // 1..4
  QString Caption;
  std::array<double, 5> IsoHyScale{};  // 1..4
  int IsoDispMode = 0, IsoHResol = 0;
  bool LogX = false, DTimeX = false, LogY = false, DTimeY = false;
  QString XCaption, YCaption;
  int HistBinMode = hbmFixBinNum;
  int HistNumCh = 0;
  double HistAnchor = 0, HistDist = 0;
  // FrTxt 1..8 then FrLin 1..8, opaque; empty for a window that never came from a file.
  QByteArray FreeItems;
  bool GridVisible = false, CrossHair = false;
  int LabelMode = 0, DataRange = hrColumn;
  // Set only by readers of generations 3 to 5.
  bool FixLabels = false;
};

// Everything of a file beside the data table.
struct TIdtExtras {
  TClColors ClassColors{};
  TClSymbols ClassSymbols{};
  QString ShortComment;
  QString Comment;                                         // the full HTML comment
  int FocusedChart = 0;                                    // 1..9, 0 none
  std::array<TIdtChartBlock, IdtChartSlots + 1> Charts{};  // 1..9
};

// Copies Text without its tags; an unclosed "<" drops the rest.
QString StripHtmlTags(const QString &Text);

// Reads FileName into Table (resized; its events are the caller's business) and Extras.
// Version is the stored version (0 when none). A file over 5200 is read as the newest
// generation only with AcceptNewer and still gives idtTooNew. Rows are cut to MaxCells div
// columns, then RowsCut is set. A list of records that the file does not hold leaves its
// defaults (class 1, state 0, no names, interval scale, no identifiers, no comment); a list that
// begins but breaks off makes the file damaged. On any result but idtOk (and idtTooNew with
// AcceptNewer) the contents of Table and Extras are undefined: read into scratch objects.
// Failure (when given) is cleared, and for every result but idtOk tells the byte offset and the
// reason. Progress (when set) hears the bytes read as the records come; false from it stops the
// read with idtAborted. Never throws.
TIdtResult ReadIdtFile(const QString &FileName, TDataTable &Table, TIdtExtras &Extras, int &Version,
                       bool AcceptNewer, int64_t MaxCells, bool &RowsCut,
                       TReadFailure *Failure = nullptr, const TReadProgressEvent &Progress = {});

// The two steps of ReadIdtFile: opening the file (nullptr, with Result and Failure, when it does
// not exist or cannot be opened) and reading the open file from its start.
std::unique_ptr<QFile> OpenIdtFile(const QString &FileName, TIdtResult &Result,
                                   TReadFailure &Failure);
TIdtResult ReadOpenIdtFile(QFile &File, TDataTable &Table, TIdtExtras &Extras, int &Version,
                           bool AcceptNewer, int64_t MaxCells, bool &RowsCut,
                           TReadFailure *Failure = nullptr,
                           const TReadProgressEvent &Progress = {});

// Writes the newest generation through a temporary file; false with Error on failure, the
// previous file then untouched. WhileSyncing (when set) runs on the calling thread while the
// written file goes to the disk, before it takes the name.
bool WriteIdtFile(const QString &FileName, const TDataTable &Table, const TIdtExtras &Extras,
                  QString &Error, const std::function<void()> &WhileSyncing = {});
