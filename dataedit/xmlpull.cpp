// Incremental XML parsing over a zip entry.
#include "dataedit/xmlpull.h"

#include "dataedit/zippackage.h"

namespace {

constexpr qsizetype ChunkBytes = 256 * 1024;

}  // namespace

TXmlPull::TXmlPull(TZipEntry &Entry, std::function<bool(int64_t)> Progress)
    : FEntry(Entry), FProgress(std::move(Progress)) {
  FChunk.resize(ChunkBytes);
}

// The first reason stays. ElementText and SkipElement call this again after Next has failed, and
// their general text must not replace the cause Next recorded.
bool TXmlPull::Fail(const QString &Why) {
  if (Reason.isEmpty()) Reason = Why;
  FDone = true;
  return false;
}

bool TXmlPull::Next() {
  if (FDone) return false;
  for (;;) {
    const QXmlStreamReader::TokenType token = X.readNext();
    // QXmlStreamReader treats running out of data as a recoverable error: after addData the next
    // readNext resumes where it stopped. With no data at the start, the first call takes this path
    // to load the first chunk. The test must precede hasError, which is also true here.
    if (X.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
      const int64_t got = FEntry.Read(FChunk.data(), FChunk.size());
      if (got < 0) return Fail(FEntry.Reason);
      if (got == 0) return Fail(QStringLiteral("the XML ends early"));
      if (FProgress && !FProgress(FEntry.BytesRead())) {
        Stopped = true;
        return Fail(QStringLiteral("stopped"));
      }
      // This QByteArray constructor copies the bytes, so FChunk can be overwritten by the next
      // Read.
      X.addData(QByteArray(FChunk.constData(), qsizetype(got)));
      continue;
    }
    if (X.hasError())
      return Fail(
          QStringLiteral("bad XML at line %1: %2").arg(X.lineNumber()).arg(X.errorString()));
    if (token == QXmlStreamReader::EndDocument) {
      // The rest of the entry still has to inflate cleanly to the size it claims.
      for (int64_t got = 1; got > 0;) {
        got = FEntry.Read(FChunk.data(), FChunk.size());
        if (got < 0) return Fail(FEntry.Reason);
      }
      FDone = true;
      return false;
    }
    return true;
  }
}

bool TXmlPull::ElementText(QString &Out) {
  Out.resize(0);  // keeps the buffer for the next cell
  // The caller stands on a start element, hence depth 1. For <a><b>x</b></a> the depth goes 1, 2,
  // 1, 0, and the reader is left on the end tag of a.
  for (int depth = 1; depth > 0;) {
    if (!Next()) return Fail(QStringLiteral("the XML ends inside an element"));
    if (X.isStartElement())
      ++depth;
    else if (X.isEndElement())
      --depth;
    else if (X.isCharacters())
      Out += X.text();
  }
  return true;
}

bool TXmlPull::SkipElement() {
  for (int depth = 1; depth > 0;) {
    if (!Next()) return Fail(QStringLiteral("the XML ends inside an element"));
    if (X.isStartElement())
      ++depth;
    else if (X.isEndElement())
      --depth;
  }
  return true;
}
