// The report frame that every statistical test shares: heading, overlap warning, block headers,
// labelled lines and the tables of critical values, as lines for the report window.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TStatBlocks;

// Translation of a key with its parameters; without one a key stands for itself.
using TTranslate = std::function<QString(const QString &Key, const QStringList &Params)>;

// A statistic of whole and half values (U, a sum of ranks) as it is: "55", "55.5".
QString RankSumText(double Value);

class TTestReport {
 public:
  explicit TTestReport(TTranslate Translate = {});

  QString Tr(const QString &Key, const QStringList &Params = {}) const;
  // A new report: the picture (the translation of PictureKey; empty: none), the heading and,
  // unless told otherwise, an empty line.
  void Begin(const QString &PictureKey, const QString &HeadingKey, bool EmptyLine = true);
  // The warning on cells that carry both marks; nothing when there are none.
  void AddOverlapWarning(int Count);
  void AddBlockHeader(int Block);
  // The translated label right-justified in Width characters (cut when longer; as it is for a
  // Width of 0), ": ", Value.
  void Labelled(const QString &Label, int Width, const QString &Value);
  // "No. of Data", the cells left out, "Mean" and "Std. Dev." of a block with the decimals of
  // its mean and deviation, labels right-justified in Width characters.
  void BlockLines(const TStatBlocks &Blocks, int Block, int Decimals = 5, int Width = 20);
  // For A and then B: the block header, BlockLines (5 decimals) and an empty line.
  void BlockSections(const TStatBlocks &Blocks, int Width = 20);
  // "MSG_DATABELOWLIMIT" with the least count, then (unless told otherwise) an empty line.
  void BelowLimit(int Least, bool EmptyLine = true);
  // The number of pairs left out because a cell of the pair is empty; nothing when none are.
  void PairsLeftOut(int Count);
  // The marked cells of a block left out for being empty; nothing when none are.
  void CellsLeftOut(const TStatBlocks &Blocks, int Block);
  void Add(const QString &Line = {});
  void Dashes(int Count, const QString &Indent = {});
  // "***** " + translation of Key + " *****".
  void Stars(const QString &Key);
  // Eight rows "  0.001: " .. "  0.1  : ", each followed by Cell(alpha).
  void LevelRows(const std::function<QString(double Alpha)> &Cell);
  // The t quantiles at 1 - alpha for the eight levels.
  void AddCriticalValueTable(double df);
  // The critical U values of samples of nA and nB values at the eight levels (lower tail).
  void AddCriticalUTable(int nA, int nB);

  bool Started() const { return FStarted; }
  const QString &Picture() const { return FPicture; }
  QStringList Lines;

 private:
  TTranslate FTranslate;
  QString FPicture;
  bool FStarted = false;
};
