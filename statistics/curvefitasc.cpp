// TCurveFit exchange of its pairs as a two-column ASC table.
#include "statistics/curvefit.h"

#include "foundation/codepage1252.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "foundation/scanning.h"
#include "foundation/textfile.h"
#include "foundation/tokenizers.h"
#include "matrix/matrix.h"

#include <QSaveFile>

namespace {

// Blank-separated tokens, optionally in double quotes, across line ends.
class TTokenReader {
 public:
  // Keeps a reference, so the file must outlive the reader, and each token read moves the position
  // the caller sees through Pos().
  explicit TTokenReader(TTextFile &file) : FFile(file) {}

  // Feeds characters to the tokenizer until it reports a finished token. A last token with no
  // blank behind it still counts, because the state has then left vsStart.
  bool Next(QString &token) {
    token.clear();
    TQuotedStrState state = vsStart;
    QChar c;
    while (FFile.ReadChar(c))
      if (TokenizeByCharClass(c, u'"', token, state)) return true;
    return state != vsStart;
  }

  bool NextNumber(double &value) {
    QString token;
    if (!Next(token)) return false;
    // The scan position counts from 1 and must end just past the token: "12" ends at 3 = 2 + 1 and
    // passes, "12a" stops at 3 instead of 4 and is rejected.
    int idx = 1;
    value = ScanNumberAt(token, true, dsDot, idx);
    return idx == token.size() + 1;
  }

 private:
  TTextFile &FFile;
};

}  // namespace

QString TCurveFit::ExportAsASC(const QString &FName, const QString &Comment, int Precision) const {
  // Line feeds in the comment become blanks because it must stay on one line: ImportASC steps over
  // exactly four header lines.
  QString text = Comment.isEmpty() ? QStringLiteral("Exported by QKT TCurveFit component: ") +
                                         FileNameOfPath(FName)
                                   : QString(Comment).replace(u'\n', u' ');
  text += QStringLiteral("\r\n2\t;nr. of columns\r\n");
  text += QString::number(FNumData) + QStringLiteral("\t;nr. of rows\r\n");
  text += QStringLiteral("FALSE TRUE FALSE\t;row attributes, column names, row names\r\n");
  text += QStringLiteral("x   y\r\n");
  for (int i = 0; i < FNumData; ++i)
    text += strff(FData->Mat[0][i], 1, Precision) + u'\t' + strff(FData->Mat[1][i], 1, Precision) +
            QStringLiteral("\r\n");
  // QSaveFile replaces the target on commit, so an error leaves an existing file as it was. Commit
  // also fails after a failed write, so the write needs no test of its own.
  QSaveFile file(FName);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  file.write(EncodeWin1252(text));
  if (!file.commit()) return file.errorString();
  return QString();
}

// Reports the column count as a code instead of raising, as every reader does.
int TCurveFit::ImportASC(const QString &FName) {
  FReadFailure.Clear();
  QString comment;
  int nFeat = 0, nObj = 0;
  bool clInf = false, namFeat = false, namObj = false, nominal = false;
  const int rc =
      ReadHeaderOfASC(FName, comment, nFeat, nObj, clInf, namFeat, namObj, nominal, &FReadFailure);
  if (rc != ascOK) return rc;
  if (nominal) {
    FReadFailure = TextReadFailure(4, 4,
                                   QStringLiteral("the file has nominal variables, a "
                                                  "curve fit reads two numeric columns"));
    return pfNominal;
  }
  if (nFeat != 2) {
    FReadFailure =
        TextReadFailure(2, 1, QStringLiteral("the header says %1 columns, expected 2").arg(nFeat));
    return pfNotTwoColumns;
  }
  TTextFile file;
  if (!file.Open(FName)) {
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("the file cannot be opened"));
    return ascNotOpened;
  }
  // The header was read through the file name, so this newly opened file still has to pass its
  // four lines: comment, columns, rows and attributes.
  for (int i = 0; i < 4; ++i) file.ReadLine();
  TTokenReader reader(file);
  QString skipped;
  qint64 at = file.Pos();
  if (namFeat && !(reader.Next(skipped) && reader.Next(skipped))) {
    FReadFailure = FileReadFailureAt(FName, at, QStringLiteral("the file ends in the names"));
    return pfBadRow;
  }
  const qint64 bodyStart = file.Pos();
  TDoubleArray x, y;
  int row = 0;
  // Captures by reference, so the report uses the row and token position current at the moment of
  // failure.
  const auto bad = [&] {
    FReadFailure =
        ASCValueFailure(FName, bodyStart, at, (clInf ? 1 : 0) + (namObj ? 1 : 0), 2, row + 1, nObj,
                        QStringLiteral("a value"), QStringLiteral("a number"));
    return pfBadRow;
  };
  for (; row < nObj; ++row) {
    at = file.Pos();
    if (clInf && !reader.Next(skipped)) return bad();
    if (namObj && !reader.Next(skipped)) return bad();
    double vx = 0, vy = 0;
    at = file.Pos();
    if (!reader.NextNumber(vx)) return bad();
    at = file.Pos();
    if (!reader.NextNumber(vy)) return bad();
    x.push_back(vx);
    y.push_back(vy);
  }
  // Reached once the last row has parsed, so a bad file leaves the stored pairs untouched.
  ReplacePairs(x, y);
  return pfOK;
}
