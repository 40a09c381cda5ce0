// TPLSModel: the binary coefficient file .plsm (10-byte reals) and the text export.
#include "statistics/plsmodel.h"

#include "foundation/errors.h"
#include "foundation/extended80.h"
#include "foundation/formatting.h"
#include "foundation/numtotext.h"
#include "foundation/safesave.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <QFile>

#include <cmath>

namespace {

// The loader compares the file's first line with this text exactly, so changing it makes it refuse
// every file saved before.
const QString kSignature = "#RIVEVIZEZIR";
// Goes into the binary header and the text export. The loader chooses by it which fields to
// expect: the factor count above 1, the discriminant flag and thresholds above 2.
constexpr int32_t kVersion = 3;
// Smallest bytes of one variable in the file: a line end and four reals.
constexpr int64_t kMinVariableBytes = 2 + 4 * 10;

struct TVarStats {
  double Min, Max, Mean, StdDev;
};

// Statistics over all rows of column col, counted from 1. MeanVar yields a variance, so the
// deviation is its square root.
TVarStats ColumnStats(const TMatrix *M, int col) {
  TVarStats s{};
  double var = 0.0;
  M->MinMax(col, 1, col, M->NrOfRows(), s.Min, s.Max);
  M->MeanVar(col, 1, col, M->NrOfRows(), s.Mean, var);
  s.StdDev = std::sqrt(var);
  return s;
}

// Line breaks inside a name or comment would break the line structure of the file.
QString OneLine(const QString &text) {
  return StripControlChars(text);
}

// One name line and four reals per column, in the order Min, Max, Mean, StdDev that ReadVariables
// expects; the two must change together. The name callback gets the column number from 1, and the
// first failed write ends the loop.
bool WriteVariables(QIODevice &f, const TMatrix *M, const std::function<QString(int)> &name) {
  bool ok = true;
  for (int c = 1; c <= M->NrOfColumns() && ok; ++c) {
    const TVarStats s = ColumnStats(M, c);
    ok = WriteLnToStream(f, OneLine(name(c)));
    for (double v : {s.Min, s.Max, s.Mean, s.StdDev})
      ok = ok && WriteRealToStream(f, v, rwExtended80);
  }
  return ok;
}

bool WriteStatLines(QIODevice &f, const TMatrix *M, const std::function<QString(int)> &name) {
  bool ok = true;
  for (int c = 1; c <= M->NrOfColumns() && ok; ++c) {
    const TVarStats s = ColumnStats(M, c);
    // The name is appended after the numbers, so blanks in it cannot shift the numeric columns.
    QString line = Decimal(c, 4) + " ";
    for (double v : {s.Min, s.Max, s.Mean, s.StdDev}) line += strff(v, 16, -2) + " ";
    ok = WriteLnToStream(f, line + OneLine(name(c)));
  }
  return ok;
}

// Names and statistics of count variables into rows 1..4 of M; false on a short file.
bool ReadVariables(QIODevice &f, int count, TMatrix &M, TStrArray &names) {
  // One column per variable; rows 1 to 4 take minimum, maximum, mean and deviation, as
  // WriteVariables wrote them.
  M.Resize(count, 4);
  M.Fill(0.0);
  names.assign(count, QString());
  for (int c = 0; c < count; ++c) {
    bool atEnd = false, error = false;
    names[c] = ReadLineFromStream(f, atEnd, 0);
    for (int r = 0; r < 4; ++r) M.Mat[c][r] = ReadRealFromStream(f, rwExtended80, error);
    if (atEnd || error) return false;
  }
  return true;
}

}  // namespace

// Sections go out in exactly the order in which LoadModelCoefficients reads them. Once a write
// fails, ok stays false and the later ones are skipped; an unsuccessful save ends in an exception.
void TPLSModel::SaveModelCoefficients(const QString &FileName, const QString &Comment) const {
  const int p = FXMat->NrOfColumns(), q = FYMat->NrOfColumns();
  const bool saved = SaveThroughTemporary(FileName, [&](QIODevice &f) {
    bool ok = WriteLnToStream(f, kSignature);
    for (int32_t v : {kVersion, int32_t(p), int32_t(q), int32_t(FNFact)})
      ok = ok && WriteIntToStream(f, v);
    ok = ok && WriteLnToStream(f, OneLine(Comment));
    ok = ok && WriteVariables(f, FXMat, [this](int c) { return GetPredName(c); });
    ok = ok && WriteVariables(f, FYMat, [this](int c) { return GetRespoName(c); });
    // One column per response and p + 1 rows: 3 predictors and 2 responses give 2 columns of 4
    // rows.
    ok = ok && FRegCoeffs->SaveToStream(&f, 1, 1, q, p + 1, rwExtended80);
    ok = ok && WriteIntToStream(f, FIsDAModel ? 1 : 0);
    return ok && FCfThresh->SaveToStream(&f, 1, q, rwExtended80);
  });
  if (!saved) throw EQKTFileSysError(QString("cannot write the file \"%1\"").arg(FileName));
}

// Reads every section into local objects and copies them into the model only at the end, so a
// failed load leaves matrices, names, coefficients, thresholds and Comment as they were. The
// factor count, the discriminant flag and the last failure are reset at once, even if the file
// cannot be opened.
int TPLSModel::LoadModelCoefficients(const QString &FileName, QString &Comment) {
  FNFact = 0;
  FIsDAModel = false;
  FReadFailure.Clear();
  QFile f(FileName);
  // Offset reported with a failure. The lambda captures it by reference, so it has to be moved on
  // before each section is read.
  qint64 at = 0;
  const auto fail = [&](int code, const QString &reason) {
    FReadFailure = BinaryReadFailure(at, reason);
    return code;
  };
  if (!f.open(QIODevice::ReadOnly)) {
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("the file cannot be opened"));
    return cfUnreadable;
  }
  bool atEnd = false, error = false;
  const QString signature = ReadLineFromStream(f, atEnd, 0);
  if (signature != kSignature)
    return fail(cfNotCoefficients, QStringLiteral("the first line is %1, expected %2")
                                       .arg(QuotedFound(signature), QuotedFound(kSignature)));
  at = f.pos();
  const int32_t version = ReadIntFromStream(f, error);
  // Declarators are initialised from left to right, so p is read before q, as the file stores
  // them.
  const int32_t p = ReadIntFromStream(f, error), q = ReadIntFromStream(f, error);
  // A version 1 header has no factor count; reading one would swallow the start of the comment
  // line.
  const int32_t nFact = version > 1 ? ReadIntFromStream(f, error) : 0;
  const QString comment = ReadLineFromStream(f, atEnd, 0);
  if (error || atEnd) {
    at = f.pos();
    return fail(cfShortHeader, QStringLiteral("the file ends inside the header"));
  }
  // Rejects impossible counts before ReadVariables sizes its matrices by them. With p = 3 and q =
  // 2 at least 5 * 42 = 210 bytes must remain. The sum is taken in 64 bits, since two large 32-bit
  // counts could overflow.
  if (p < 1 || q < 1 || (int64_t(p) + q) * kMinVariableBytes > f.size() - f.pos())
    return fail(cfUnreadable,
                QStringLiteral("%1 predictors and %2 responses do not fit the file").arg(p).arg(q));
  TMatrix x, y, coeffs;
  TStrArray xNames, yNames;
  at = f.pos();
  if (!ReadVariables(f, p, x, xNames) || !ReadVariables(f, q, y, yNames))
    return fail(cfUnreadable, QStringLiteral("the file ends inside the variables"));
  at = f.pos();
  if (!coeffs.LoadFromStream(&f, true, rwExtended80))
    return fail(cfUnreadable, QStringLiteral("the block of coefficients is damaged: ") +
                                  coeffs.LastReadFailure().Reason);
  bool isDA = false;
  TVector thresh;
  // Starts as a copy of the current thresholds, so a file of version 1 or 2, which holds none,
  // leaves them unchanged when they are copied back below.
  thresh.Clone(FCfThresh);
  if (version > 2) {
    at = f.pos();
    isDA = ReadIntFromStream(f, error) == 1;
    if (error || !thresh.LoadFromStream(&f, true, rwExtended80))
      return fail(cfUnreadable, QStringLiteral("the classification thresholds are damaged"));
  }
  // Reached only after every section was read; from here on the model itself changes.
  FXMat->Clone(&x);
  FollowXMatSize();
  FYMat->Clone(&y);
  FXNames = xNames;
  FYNames = yNames;
  FRegCoeffs->Clone(&coeffs);
  FCfThresh->Clone(&thresh);
  FIsDAModel = isDA;
  // A negative count in the file becomes 0.
  FNFact = std::max(0, nFact);
  Comment = comment;
  return cfOK;
}

// Writes to the caller's open device, so lines written before a failure stay there. Unlike the
// binary file, it lists the thresholds only for a discriminant model.
bool TPLSModel::AppendModelParamsToFile(QIODevice &F, const QString &Comment) const {
  const int p = FXMat->NrOfColumns(), q = FYMat->NrOfColumns();
  bool ok = WriteLnToStream(F, "#COMMENT " + OneLine(Comment)) &&
            WriteLnToStream(F, QString("#VERSION %1").arg(kVersion)) &&
            WriteLnToStream(F, QString("#NFACT %1").arg(FNFact)) &&
            WriteLnToStream(F, QString("#XVARS %1").arg(p)) &&
            WriteStatLines(F, FXMat, [this](int c) { return GetPredName(c); }) &&
            WriteLnToStream(F, QString("#YVARS %1").arg(q)) &&
            WriteStatLines(F, FYMat, [this](int c) { return GetRespoName(c); });
  if (FIsDAModel) {
    ok = ok && WriteLnToStream(F, "#ISDISCRIM TRUE") &&
         WriteLnToStream(F, QString("#CFTHRESH %1").arg(q));
    for (int e = 1; e <= q && ok; ++e) ok = WriteLnToStream(F, strff(FCfThresh->GetVal(e), 16, -2));
  } else {
    ok = ok && WriteLnToStream(F, "#ISDISCRIM FALSE");
  }
  ok = ok && WriteLnToStream(F, QString("#COEFFS %1 %2").arg(q).arg(p + 1));
  // One line per coefficient row with q numbers: after "#COEFFS 2 4" come 4 lines of 2 values.
  // GetVal takes the column first.
  for (int r = 1; r <= p + 1 && ok; ++r) {
    QString line;
    for (int c = 1; c <= q; ++c) line += strff(FRegCoeffs->GetVal(c, r), 16, -2) + " ";
    ok = WriteLnToStream(F, line);
  }
  return ok;
}
