// Translator look-ups in tables of growing size: the time per look-up must not grow with the table.
#include "controls/translator.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace {

// The key looked up is the last one loaded, the worst case for a scan from the front: with n = 100
// it ends in 99. Its letter case differs from the file's, so a match also needs case to be
// ignored. Loading is done before the timed loop.
void BM_TranslateLookup(benchmark::State &state) {
  const int n = int(state.range(0));
  QByteArray file;
  for (int i = 0; i < n; ++i)
    file += "[BF_Caption number " + QByteArray::number(i) + "]=Beschriftung|$$\r\n";
  ROdezovedi2000 tr("Varelo");
  QBuffer buffer(&file);
  buffer.open(QIODevice::ReadOnly);
  tr.LoadFromStream(buffer);
  const QString last = QStringLiteral("bf_caption NUMBER ") + QString::number(n - 1);
  for (auto _ : state) benchmark::DoNotOptimize(tr.Translate(last));
}
BENCHMARK(BM_TranslateLookup)->Arg(100)->Arg(10000)->Arg(100000);

void BM_LoadLanguageFile(benchmark::State &state) {
  QByteArray file;
  for (int i = 0; i < 20000; ++i)
    file += "[MSG_message_" + QByteArray::number(i) + "]=A text with <%1%> in it|$$\r\n";
  ROdezovedi2000 tr("Varelo");
  // A new buffer starts each load at the first byte, while the translator is kept, so later
  // iterations load the same keys again.
  for (auto _ : state) {
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(tr.LoadFromStream(buffer));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * file.size());
}
BENCHMARK(BM_LoadLanguageFile);

}  // namespace
