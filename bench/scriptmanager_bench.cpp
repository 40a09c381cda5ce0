// The script manager: listing 2000 scripts in 50 package folders (target below 0.5 s), searching
// 2000 scripts of 500 lines (target below 1 s), and unpacking a 50 MB package (target within
// twice the time of copying a file of that size, ScriptPackageCopyFile50MB, for the package of
// random bytes; the script text shows what inflating adds).
#include "scripting/manager/scriptlist.h"
#include "scripting/manager/scriptpackage.h"
#include "scripting/manager/scriptsearch.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

namespace {

// Lines counts only the statements between begin and end: eight lines stand before them and one
// after, so 500 gives a script of 509 lines. Number varies the caption and program name and picks
// one of 17 authors, so script 20 gets Author 3.
QByteArray ScriptText(int Number, int Lines) {
  QByteArray text = "{\r\n#author Author " + QByteArray::number(Number % 17) +
                    "\r\n#caption Script number " + QByteArray::number(Number) +
                    "\r\n#version 1.0\r\n#datetime 2024-01-01 10-00-00\r\n}\r\nprogram P" +
                    QByteArray::number(Number) + ";\r\nbegin\r\n";
  // The argument differs by line and script: script 3 holds Sqrt(3), Sqrt(10), Sqrt(17) and so on,
  // which gives the search numbers to tell apart.
  for (int l = 0; l < Lines; ++l)
    text += "  x := Sqrt(" + QByteArray::number(l * 7 + Number) + ") + DataValue(1, 2);\r\n";
  return text + "end.\r\n";
}

// The folder must exist already, since opening a file does not create it. Existing content is
// replaced, and the QFile destructor closes the file before the caller goes on.
void Write(const QString &Path, const QByteArray &Bytes) {
  QFile f(Path);
  if (f.open(QIODevice::WriteOnly)) f.write(Bytes);
}

// Both script trees are written on the first call, and later calls only return the folder. It is
// static, so it lasts until the program ends and is then removed with the packages, copies and
// unpacked files put in it.
const QTemporaryDir &Trees() {
  static QTemporaryDir dir;
  // The initialiser of a static runs once, which keeps the writing from being repeated. It uses
  // dir, so dir has to be declared first.
  static const bool made = [] {
    QDir root(dir.path());
    // Numbers run on across the folders, p * 40 + s, so script 5 of package 3 is number 125 and no
    // two of the 2000 captions match.
    for (int p = 0; p < 50; ++p) {
      const QString folder = QStringLiteral("list/package%1").arg(p);
      root.mkpath(folder);
      for (int s = 0; s < 40; ++s)
        Write(root.filePath(folder + QStringLiteral("/script%1.iscr").arg(s)),
              ScriptText(p * 40 + s, 500));
    }
    root.mkpath(QStringLiteral("search"));
    for (int s = 0; s < 2000; ++s)
      Write(root.filePath(QStringLiteral("search/script%1.iscr").arg(s)), ScriptText(s, 500));
    return true;
  }();
  (void)made;
  return dir;
}

// 50 entries of 1 MB: random bytes that do not compress (pictures and data files behave so), or
// script text that deflates about tenfold.
QString MakePackage(const QString &Name, bool Text) {
  const QString f = Trees().filePath(Name);
  zip_t *z = zip_open(QFile::encodeName(f).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  // The fixed seed yields the same bytes in each run, which keeps timings comparable.
  QRandomGenerator random(7);
  for (int e = 0; e < 50; ++e) {
    // The bytes may start uninitialised because both branches set them all. A script line takes at
    // least 35 bytes, so 30000 lines exceed 1048576 and left() cuts to exactly 1 MB.
    QByteArray bytes(1 << 20, Qt::Uninitialized);
    if (Text)
      bytes = ScriptText(e, 30000).left(1 << 20);
    else
      random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    // libzip reads the buffer only in zip_close, after bytes is gone, and the final 1 passes
    // ownership so that libzip releases it with free(). Hence a malloc copy for each entry.
    void *copy = malloc(size_t(bytes.size()));
    memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
    zip_file_add(z, QStringLiteral("data/part%1.bin").arg(e).toUtf8().constData(), src, 0);
  }
  // Compressing and writing happen here; until then the entries are only queued.
  zip_close(z);
  return f;
}

// The first call builds both packages, whichever is asked for, so callers fetch the path before
// their timed loop.
const QString &Package50MB(bool Text) {
  static const QString random = MakePackage(QStringLiteral("random.ispk"), false);
  static const QString text = MakePackage(QStringLiteral("text.ispk"), true);
  return Text ? text : random;
}

void ScriptManagerList2000In50Packages(benchmark::State &state) {
  const QString dir = Trees().filePath(QStringLiteral("list"));
  TScriptList list;
  for (auto _ : state) list.Refresh(dir, plPascal);
  state.counters["scripts"] = double(list.Rows().size());
}
BENCHMARK(ScriptManagerList2000In50Packages)->Unit(benchmark::kMillisecond);

// The scripts spell it Sqrt, so the upper-case text is found only when case is ignored; the hits
// counter shows whether it was.
void ScriptSearch2000Scripts500Lines(benchmark::State &state) {
  const QString dir = Trees().filePath(QStringLiteral("search"));
  size_t hits = 0;
  for (auto _ : state) hits = SearchScripts(dir, smPascal, QStringLiteral("SQRT(7")).Hits.size();
  state.counters["hits"] = double(hits);
}
BENCHMARK(ScriptSearch2000Scripts500Lines)->Unit(benchmark::kMillisecond);

// Argument 0: the random package, 1: the script text (50 MB unpacked, about 5 MB packed).
void ScriptPackageUnpack50MB(benchmark::State &state) {
  const QString package = Package50MB(state.range(0) == 1);
  const QString folder = Trees().filePath(QStringLiteral("unpacked/big"));
  for (auto _ : state) {
    // Removing the previous result is not timed, and each iteration unpacks into a folder that
    // does not exist yet.
    state.PauseTiming();
    QDir(folder).removeRecursively();
    state.ResumeTiming();
    if (!UnpackScriptPackage(TPackageCopy(package), folder).OK)
      state.SkipWithError("the package was refused");
  }
}
BENCHMARK(ScriptPackageUnpack50MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ScriptPackageCopyFile50MB(benchmark::State &state) {
  const QString package = Package50MB(false);
  const QString copy = Trees().filePath(QStringLiteral("copy.bin"));
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(copy);
    state.ResumeTiming();
    // Both files are closed at the end of the iteration, inside the timed part, so flushing the
    // target's buffer counts too.
    QFile source(package), target(copy);
    source.open(QIODevice::ReadOnly);
    target.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, Qt::Uninitialized);
    // read() gives 0 at the end and -1 on an error; either ends the loop. The last block may be
    // short, so n bytes are written, not the block size.
    for (qint64 n; (n = source.read(block.data(), block.size())) > 0;)
      target.write(block.constData(), n);
  }
}
BENCHMARK(ScriptPackageCopyFile50MB)->Unit(benchmark::kMillisecond);

}  // namespace
