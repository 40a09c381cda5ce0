// A QXmlStreamReader fed from a zip entry chunk by chunk, so that a large sheet is parsed while
// it inflates and never held whole in memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <functional>

class TZipEntry;

class TXmlPull {
 public:
  // Progress gets the bytes inflated so far after each chunk; false from it stops the parse.
  TXmlPull(TZipEntry &Entry, std::function<bool(int64_t)> Progress = {});

  // Moves to the next token; false at the end of the document or after a failure (Reason set).
  bool Next();
  // The text of the current element and of the elements inside it, up to its end.
  bool ElementText(QString &Out);
  // Passes over the current element and everything inside it.
  bool SkipElement();
  bool IsStart(QLatin1StringView Name) const {
    return X.tokenType() == QXmlStreamReader::StartElement && X.name() == Name;
  }
  bool IsEnd(QLatin1StringView Name) const {
    return X.tokenType() == QXmlStreamReader::EndElement && X.name() == Name;
  }
  QStringView Attribute(QLatin1StringView Name) const { return X.attributes().value(Name); }

  QXmlStreamReader X;
  QString Reason;
  bool Stopped = false;  // Progress asked to stop

 private:
  bool Fail(const QString &Why);
  TZipEntry &FEntry;
  std::function<bool(int64_t)> FProgress;
  QByteArray FChunk;
  bool FDone = false;
};
