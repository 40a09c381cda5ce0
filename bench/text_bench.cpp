// Tokenizing and scanning a 50 MB text: every routine here must stay linear in its input.
#include "foundation/htmlsupport.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "foundation/tokenizers.h"
#include "foundation/xmltags.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace {

// Counted in QChars of two bytes each, so the text takes about 100 MB in memory.
constexpr qsizetype TextSize = 50 * 1024 * 1024;

// Lines such as: 17.25;-3.5e2;"name 17";a\;b;x &amp; y
const QString &BigText() {
  // Built once and shared by the benchmarks. Whole lines are added until the size is reached, so
  // the text can run past TextSize by part of a line; the 100 spare characters keep that last line
  // from forcing a reallocation.
  static const QString text = [] {
    QString s;
    s.reserve(TextSize + 100);
    for (int i = 0; s.size() < TextSize; ++i)
      s += QStringLiteral("%1.25;-%2.5e2;\"name %1\";a\\;b;x &amp; y\r\n").arg(i).arg(i % 97);
    return s;
  }();
  return text;
}

// The factor 2 turns QChars into bytes of UTF-16.
void Report(benchmark::State &state) {
  state.SetBytesProcessed(int64_t(state.iterations()) * BigText().size() * 2);
}

void BM_Tokenize(benchmark::State &state) {
  TOpenStringArray tokens;
  for (auto _ : state) benchmark::DoNotOptimize(Tokenize(BigText(), QStringLiteral(";"), tokens));
  Report(state);
}

void BM_SplitToStrArrayEsc(benchmark::State &state) {
  TOpenStringArray parts;
  for (auto _ : state)
    benchmark::DoNotOptimize(SplitToStrArrayEsc(BigText(), QStringLiteral(";"), u'\\', parts));
  Report(state);
}

void BM_ReadLineFromString(benchmark::State &state) {
  for (auto _ : state) {
    // Positions count from 1. pos and eot carry the progress from call to call, so both start
    // afresh in each iteration.
    int pos = 1, lines = 0;
    bool eot = false;
    while (!eot) {
      benchmark::DoNotOptimize(ReadLineFromString(BigText(), pos, eot, 4));
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  Report(state);
}

void BM_TokenizeByCharClass(benchmark::State &state) {
  for (auto _ : state) {
    QString token;
    // The quote state has to survive from character to character and across tokens; only the token
    // text is cleared once one is complete.
    TQuotedStrState qs = vsStart;
    int n = 0;
    for (QChar c : BigText())
      if (TokenizeByCharClass(c, u'"', token, qs)) {
        ++n;
        token.clear();
      }
    benchmark::DoNotOptimize(n);
  }
  Report(state);
}

void BM_ScanNumberAt(benchmark::State &state) {
  const QString &text = BigText();
  for (auto _ : state) {
    double sum = 0;
    // idx counts from 1, hence text[idx - 1]. After a number the character that stopped the scan
    // is skipped, unless it is a minus, which may start the next number. In 17.25;-3.5e2 the scan
    // stops at the semicolon, position 6, and goes on from the minus at 7. Each pass moves at
    // least one character forward, so the loop ends.
    for (int idx = 1; idx <= text.size();) {
      const int start = idx;
      sum += ScanNumberAt(text, true, dsDot, idx);
      if (idx == start)
        ++idx;  // refused character: step over it
      else if (idx <= text.size() && text[idx - 1] != u'-')
        ++idx;
    }
    benchmark::DoNotOptimize(sum);
  }
  Report(state);
}

void BM_FindTextInStream(benchmark::State &state) {
  QByteArray bytes = BigText().toLatin1();
  // The marker stands at the very end, so finding it takes a pass over the whole stream. The
  // search text is in lower case and matches only if case is ignored.
  bytes += "<EndOfData>";
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  for (auto _ : state) {
    // The search moves the stream position, so each iteration rewinds first.
    buf.seek(0);
    int status = -1;
    benchmark::DoNotOptimize(FindTextInStream(buf, QStringLiteral("<endofdata>"), status));
  }
  Report(state);
}

void BM_ParseXMLTag(benchmark::State &state) {
  // The whole text becomes the content of a single tag, so the closing tag is found only after
  // passing all of it.
  const QString xml = QStringLiteral("<data>") + BigText() + QStringLiteral("</data>");
  const TStrArray tags = {"data", "$invalidtag$"};
  for (auto _ : state) {
    int pos = 1;
    QString attrs, content;
    benchmark::DoNotOptimize(ParseXMLTag(xml, pos, tags, attrs, content));
  }
  Report(state);
}

void BM_DecodeHTMLEntities(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(DecodeHTMLEntities(BigText()));
  Report(state);
}

}  // namespace

BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitToStrArrayEsc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLineFromString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizeByCharClass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanNumberAt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTextInStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseXMLTag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeHTMLEntities)->Unit(benchmark::kMillisecond);
