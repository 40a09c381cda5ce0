// The shared report steps of the statistical tests.
#include "exploration/stattestreport.h"

#include "exploration/stattestblocks.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "statistics/continuousdistributions.h"
#include "statistics/ranktests.h"

#include <array>
#include <cmath>

namespace {

// Builds a test report as a list of text lines, which the tests fill step by step. Begin has to
// come first, since it empties Lines; the other steps append to it through Add. Message keys and
// labels pass through Tr, which uses the caller's translation function if there is one. The levels
// below, with labels of equal width, make the rows of every table written by LevelRows, to which
// the caller supplies only the value for each alpha.
constexpr std::array<std::pair<double, const char *>, 8> Levels = {{{0.001, "  0.001: "},
                                                                    {0.002, "  0.002: "},
                                                                    {0.005, "  0.005: "},
                                                                    {0.01, "  0.01 : "},
                                                                    {0.02, "  0.02 : "},
                                                                    {0.025, "  0.025: "},
                                                                    {0.05, "  0.05 : "},
                                                                    {0.1, "  0.1  : "}}};

}  // namespace

// Ties give rank sums in halves, so a whole value prints without decimals and any other with one:
// 12 reads "12" and 12.5 reads "12.5".
QString RankSumText(double Value) {
  return strff(Value, 1, Value == std::floor(Value) ? 0 : 1);
}

TTestReport::TTestReport(TTranslate Translate) : FTranslate(std::move(Translate)) {}

QString TTestReport::Tr(const QString &Key, const QStringList &Params) const {
  if (FTranslate) return FTranslate(Key, Params);
  QString text = Key;
  // Without a translator the key itself is the text. Placeholders count from 1 and the list from
  // 0, so Params[0] replaces <%1%>.
  for (int i = 0; i < Params.size(); ++i)
    text.replace(QStringLiteral("<%") + QString::number(i + 1) + QStringLiteral("%>"), Params[i]);
  return text;
}

void TTestReport::Begin(const QString &PictureKey, const QString &HeadingKey, bool EmptyLine) {
  FStarted = true;
  FPicture = PictureKey.isEmpty() ? QString() : Tr(PictureKey);
  Lines.clear();
  Add(Tr(HeadingKey));
  if (EmptyLine) Add();
}

void TTestReport::AddOverlapWarning(int Count) {
  if (Count <= 0) return;
  Stars(QStringLiteral("WARNING"));
  Add(Tr(QStringLiteral("MSG_MARKED_BOTHAB"), {QString::number(Count)}));
  Add();
}

void TTestReport::AddBlockHeader(int Block) {
  // Any number other than 1 is shown as block B.
  const bool a = Block == 1;
  Add(Tr(QStringLiteral("Data of Block")) + u' ' + (a ? u'A' : u'B') + QStringLiteral(" (") +
      Tr(a ? QStringLiteral("red") : QStringLiteral("blue")) + QStringLiteral("):"));
}

void TTestReport::Labelled(const QString &Label, int Width, const QString &Value) {
  // Padding follows translation, so the colons align in whatever language the label ends up. Width
  // 0 leaves the label as it is; the cast keeps one byte, so widths must not exceed 255.
  const QString label = Width > 0 ? RightString(Tr(Label), static_cast<uint8_t>(Width)) : Tr(Label);
  Add(label + QStringLiteral(": ") + Value);
}

void TTestReport::BlockLines(const TStatBlocks &Blocks, int Block, int Decimals, int Width) {
  const TBlockStats &s = Blocks.StatsOf(Block);
  Labelled(QStringLiteral("No. of Data"), Width, QString::number(s.Count));
  CellsLeftOut(Blocks, Block);
  Labelled(QStringLiteral("Mean"), Width, ReportNumber(s.Mean, Decimals));
  Labelled(QStringLiteral("Std. Dev."), Width, ReportNumber(s.StdDev, Decimals));
}

void TTestReport::BlockSections(const TStatBlocks &Blocks, int Width) {
  // Writes both sections even for an empty block, unlike the tests that skip blocks without
  // values.
  for (int block : {1, 2}) {
    AddBlockHeader(block);
    BlockLines(Blocks, block, 5, Width);
    Add();
  }
}

void TTestReport::BelowLimit(int Least, bool EmptyLine) {
  Add(Tr(QStringLiteral("MSG_DATABELOWLIMIT"), {QString::number(Least)}));
  if (EmptyLine) Add();
}

void TTestReport::PairsLeftOut(int Count) {
  if (Count > 0) Add(Tr(QStringLiteral("MSG_PAIRS_LEFT_OUT"), {QString::number(Count)}));
}

void TTestReport::CellsLeftOut(const TStatBlocks &Blocks, int Block) {
  // Blocks count from 1 but LeftOut from 0; nothing is written if no cell was left out.
  if (const int n = Blocks.LeftOut[Block - 1]; n > 0)
    Add(Tr(QStringLiteral("MSG_CELLS_LEFT_OUT"), {QString::number(n)}));
}

void TTestReport::Add(const QString &Line) {
  Lines << Line;
}

void TTestReport::Dashes(int Count, const QString &Indent) {
  Add(Indent + QString(Count, u'-'));
}

void TTestReport::Stars(const QString &Key) {
  Add(QStringLiteral("***** ") + Tr(Key) + QStringLiteral(" *****"));
}

void TTestReport::LevelRows(const std::function<QString(double Alpha)> &Cell) {
  for (const auto &[alpha, label] : Levels) Add(QLatin1String(label) + Cell(alpha));
}

void TTestReport::AddCriticalUTable(int nA, int nB) {
  Add(Tr(QStringLiteral("critical U-values")) + u':');
  Add(QStringLiteral("  alpha  U(a)"));
  LevelRows([=](double alpha) { return QString::number(UDistriQuantile(nA, nB, alpha)); });
}

void TTestReport::AddCriticalValueTable(double df) {
  Add(Tr(QStringLiteral("critical t-values:")));
  Add(QStringLiteral("  alpha  t(alpha)"));
  // One-sided, with the whole alpha in the upper tail: 0.05 asks for the quantile at 0.95, about
  // 1.81 for df = 10. A two-sided test at 0.05 has to be read from the row for 0.025.
  LevelRows([df](double alpha) { return ReportNumber(tDistriQuantileReal(1 - alpha, df), 4); });
}
