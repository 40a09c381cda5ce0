// Reading workbooks into sheet stores: an .xlsx of 10^6 numeric cells and an .xls of 65,536 x 10
// cells, both made by bench/workbook_bench.py, which prints openpyxl's read-only time beside ours.
#include "dataedit/workbook.h"

#include "benchcsv.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

void ReadBook(benchmark::State &state, const char *name) {
  const QString path = BenchDir() + u'/' + QString::fromLatin1(name);
  if (!QFile::exists(path)) {
    state.SkipWithError("run bench/workbook_bench.py first");
    return;
  }
  for (auto _ : state) {
    TWorkbook book;
    QString reason;
    if (!ReadWorkbook(path, book, reason)) state.SkipWithError(reason.toStdString().c_str());
    benchmark::DoNotOptimize(book.Sheets.data());
  }
}

void BM_ReadXlsxMillionCells(benchmark::State &state) {
  ReadBook(state, "varelo_bench_cells.xlsx");
}
BENCHMARK(BM_ReadXlsxMillionCells)->Unit(benchmark::kMillisecond);

void BM_ReadXls65536x10(benchmark::State &state) {
  ReadBook(state, "varelo_bench_cells.xls");
}
BENCHMARK(BM_ReadXls65536x10)->Unit(benchmark::kMillisecond);

}  // namespace
