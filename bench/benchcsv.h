// The generated CSV files of the import benchmarks and their Python twins: a header line of
// column names c1..cN, then rows of numbers (Random() - 0.3) * 1000 of Digits significant
// digits, made once in the folder of VARELO_BENCH_DIR, or when it is not set in a folder of this
// run's own under the temporary folder, removed at the end (a folder of its own, so that the
// data-file browser's scan of the work folder meets only these files, and two runs at once never
// share a file).
#pragma once

#include "foundation/random.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <charconv>
#include <cstdlib>

inline QString BenchDir() {
  if (const char *dir = std::getenv("VARELO_BENCH_DIR"); dir && *dir) {
    const QString folder = QString::fromLocal8Bit(dir);
    QDir().mkpath(folder);
    return folder;
  }
  static const QTemporaryDir own(QDir::temp().filePath(QStringLiteral("varelo_bench-XXXXXX")));
  return own.path();
}

// varelo_bench_<Rows>x<Cols>.csv, or the name given.
inline QString BenchCSV(int Rows, int Cols, int Digits, const QString &Name = {}) {
  const QString path =
      BenchDir() + u'/' +
      (Name.isEmpty() ? QStringLiteral("varelo_bench_%1x%2.csv").arg(Rows).arg(Cols) : Name);
  if (QFileInfo::exists(path)) return path;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return path;
  SetRandSeed(4711);
  QByteArray line;
  for (int c = 1; c <= Cols; ++c) line += 'c' + QByteArray::number(c) + (c < Cols ? ',' : '\n');
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Cols; ++c) {
      char buf[32];
      const double v = (Random() - 0.3) * 1000.0;
      line.append(
          buf,
          std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, Digits).ptr - buf);
      line += c + 1 < Cols ? ',' : '\n';
    }
    if (line.size() > (1 << 20)) {
      f.write(line);
      line.clear();
    }
  }
  f.write(line);
  return path;
}
