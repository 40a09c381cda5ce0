// A report list of 100,000 rows: filling, sorting by a header click, painting while scrolling,
// and its XML form; every step must feel immediate.
#include "benchapp.h"
#include "controls/reportlistview.h"

#include <QApplication>
#include <QBuffer>

#include <benchmark/benchmark.h>

namespace {

// Times the big-list operations of TReportListView: filling, sorting, painting at new scroll
// positions, filtering, and writing to and reading from XML. FillList sets the cells for both
// uses: the fill benchmark builds a new view in each pass, while the others share the one view of
// BigList. Sorting and filtering therefore act on a view that later benchmarks see again.
constexpr int Rows = 100000;

void FillList(TReportListView &v) {
  v.SetSuppressPaint(true);
  v.SetNrOfColumns(4);
  v.SetNrOfRows(Rows);
  for (int r = 1; r <= Rows; ++r) {
    v.SetElem(1, r, QStringLiteral("object %1").arg(int64_t(r) * 7919 % Rows));
    // The product needs 64 bits: row 100000 gives 100000 * 104729, about 1.05e10, beyond a 32-bit
    // int.
    v.SetElem(2, r, QString::number(int64_t(r) * 104729 % 1000003));
    v.SetElem(3, r, QStringLiteral("group %1").arg(r % 13));
    v.SetElem(4, r, QStringLiteral("x"));
  }
  v.SetSuppressPaint(false);
}

TReportListView &BigList() {
  BenchApp();
  // Built on the first call and kept by pointer without a delete, so no widget destructor runs
  // during static destruction.
  static TReportListView *view = [] {
    auto *v = new TReportListView;
    v->resize(800, 600);
    FillList(*v);
    return v;
  }();
  return *view;
}

void BM_ReportListFill(benchmark::State &state) {
  BenchApp();
  for (auto _ : state) {
    TReportListView v;
    v.resize(800, 600);
    FillList(v);
    benchmark::DoNotOptimize(v.NrOfRows());
  }
}

void BM_ReportListSort(benchmark::State &state) {
  TReportListView &v = BigList();
  bool ascending = true;
  for (auto _ : state) {
    v.Sort(1, 3, ascending);
    // Reversing the direction keeps the next pass from sorting rows that are already in the wanted
    // order.
    ascending = !ascending;
  }
}

void BM_ReportListScrollPaint(benchmark::State &state) {
  TReportListView &v = BigList();
  int top = 1;
  for (auto _ : state) {
    // Steps 997 rows a pass (1, 998, 1995, ...) until the remainder wraps.
    top = top % (Rows - 50) + 997;
    v.SetTopRow(top);
    benchmark::DoNotOptimize(v.Picture().bits());
  }
}

void BM_ReportListFilter(benchmark::State &state) {
  TReportListView &v = BigList();
  for (auto _ : state) v.FilterAndSort(QStringLiteral("group 7"), {3}, true, fmSimple, -1, true);
  // The view is shared, so the filter must not stay on for its next user.
  v.EnableAllRows();
}

void BM_ReportListXMLRoundTrip(benchmark::State &state) {
  TReportListView &v = BigList();
  for (auto _ : state) {
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    v.WriteToXMLStream(buf, true, QString());
    // Writing leaves the position at the end of the buffer; without the rewind the reader would
    // start there.
    buf.seek(0);
    TRLData back;
    benchmark::DoNotOptimize(back.ReadFromXMLStream(buf, QString()));
  }
}

BENCHMARK(BM_ReportListFill)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReportListSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportListScrollPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportListFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportListXMLRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
