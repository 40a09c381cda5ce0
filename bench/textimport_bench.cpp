// The text imports on a file of a million short lines (target: under 2 s each): the lines the
// import window lists, the extraction run's search for its trigger line, and the simple import's
// copy without its skipped lines read into the preview table.
#include "dataedit/simpletextimport.h"
#include "dataedit/textextraction.h"
#include "datatable/datatable.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 1'000'000;

const QString &ShortLinesFile() {
  static const QTemporaryDir folder;
  static const QString path = [] {
    const QString name = folder.filePath(QStringLiteral("lines.txt"));
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    QByteArray text;
    for (int i = 0; i < Lines; ++i) text += "12.5;" + QByteArray::number(i) + ";abc\r\n";
    f.write(text);
    return name;
  }();
  return path;
}

void BM_ReadTextLinesOfAMillionShortLines(benchmark::State &state) {
  QStringList lines;
  for (auto _ : state) benchmark::DoNotOptimize(ReadTextLines(ShortLinesFile(), lines));
  if (lines.size() != Lines) state.SkipWithError("lines lost");
}
BENCHMARK(BM_ReadTextLinesOfAMillionShortLines)->Unit(benchmark::kMillisecond);

void BM_ExtractionSearchesAMillionShortLines(benchmark::State &state) {
  TExtractionRun run;
  run.TextFile = ShortLinesFile();
  run.Filter.Trigger = QStringLiteral("no such line");
  run.Filter.VarNames = {QStringLiteral("x")};
  TDataTable preview;
  for (auto _ : state) benchmark::DoNotOptimize(RunTextExtraction(run, preview).Found);
}
BENCHMARK(BM_ExtractionSearchesAMillionShortLines)->Unit(benchmark::kMillisecond);

void BM_SimplePreviewOfAMillionShortLines(benchmark::State &state) {
  const QString aux = ShortLinesFile() + QStringLiteral(".aux");
  TDataTable preview;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        BuildSimplePreview(ShortLinesFile(), aux, {1}, csvSemicolon, 0, preview));
  if (preview.NrOfRows() != Lines - 1) state.SkipWithError("rows lost");
}
BENCHMARK(BM_SimplePreviewOfAMillionShortLines)->Unit(benchmark::kMillisecond);

}  // namespace
