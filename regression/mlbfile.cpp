// The stored linear model and its file.
#include "regression/mlbfile.h"

#include "foundation/codepage1252.h"
#include "foundation/errors.h"
#include "foundation/safesave.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Builds, reads and changes a linear model in memory and converts it to and from a binary file of
// little-endian doubles and fixed-size name entries. Names, coefficients and statistics each have
// NrVars + 1 entries; the last one holds the target's name, the constant and the target's
// statistics. Callers count variables from 1, while the vectors count from 0. Saving writes
// version 4, and loading also takes older layouts, which it checks for size before it allocates
// the model.
constexpr int NameChars = 50;
// Files this large hold no sane model; they are refused before anything is allocated.
constexpr qint64 MaxFileSize = qint64(128) << 20;

// Covers the variables only; the extra last entry is reached through the target and constant
// functions.
bool InRange(const MLRMod &m, int i) {
  return i >= 1 && i <= m.NrVars;
}

// Cuts after encoding, where one character is one byte, so the limit counts Windows-1252
// characters.
QString CutName(const QString &name) {
  return DecodeWin1252(EncodeWin1252(name).left(NameChars));
}

void PutDouble(QByteArray &out, double v) {
  char bytes[8];
  qToLittleEndian(v, bytes);
  out.append(bytes, 8);
}

// Reads little-endian doubles from a buffer whose size the caller has checked.
class TUnitReader {
 public:
  explicit TUnitReader(const QByteArray &Bytes) : FBytes(Bytes) {}
  double Next() {
    const double v = qFromLittleEndian<double>(FBytes.constData() + FPos);
    FPos += 8;
    return v;
  }
  // An entry is a length byte followed by text in a fixed field. The length is capped at the
  // field: a byte of 200 in a 56-byte entry reads 55 characters. The position moves on by the
  // whole entry whatever the length.
  QString Name(int EntrySize) {
    const auto capacity = uint8_t(EntrySize - 1);
    const uint8_t length = std::min(uint8_t(FBytes[FPos]), capacity);
    const QString name = DecodeWin1252(QByteArrayView(FBytes.constData() + FPos + 1, length));
    FPos += EntrySize;
    return name;
  }

 private:
  const QByteArray &FBytes;
  qsizetype FPos = 0;
};

struct TLayout {
  int HeaderUnits;  // the version and the values before the names
  int NameSize;
};

// "Below 1.9" was meant in extended precision, where a stored double 1.9 lies below it.
TLayout LayoutOfVersion(double v) {
  // Counts doubles: 6 below version 3, 8 from version 3 and 12 from version 4, which matches the
  // twelve values SaveMLRModel writes.
  const int header = 6 + (v >= 3 ? 2 : 0) + (v >= 4 ? 4 : 0);
  return {header, v <= 1.9 ? 16 : 56};
}

int RoundedInt(double v) {
  return int(std::lround(v));
}

}  // namespace

// A negative count is treated as 0, and even then one entry remains for the target, so back() is
// valid on the three vectors.
MLRMod CreateMLRModel(int NrVars) {
  MLRMod m;
  m.NrVars = std::max(NrVars, 0);
  try {
    const size_t n = size_t(m.NrVars) + 1;
    m.Coeffs.assign(n, 0.0);
    m.VarStats.assign(n, {0.0, 0.0, 0.0, 0.0});
    m.VarNames.resize(n);
  } catch (const std::bad_alloc &) {
    throw EQKTError(QStringLiteral("insufficient memory"));
  }
  for (int i = 1; i <= m.NrVars; ++i) {
    m.VarNames[size_t(i - 1)] = QString::number(i);
    // The same neutral variance that GetMLRVarMeanVar returns for an index out of range.
    m.VarStats[size_t(i - 1)][1] = 1.0;
  }
  m.VarNames.back() = QStringLiteral("Target");
  return m;
}

void SetMLRVarName(MLRMod &Model, int i, const QString &Name) {
  if (InRange(Model, i)) Model.VarNames[size_t(i - 1)] = CutName(Name);
}

// Needs a model from CreateMLRModel or LoadMLRModel, as back() is undefined on an empty vector.
void SetMLRTargetName(MLRMod &Model, const QString &Name) {
  Model.VarNames.back() = CutName(Name);
}

QString GetMLRVarName(const MLRMod &Model, int i) {
  return InRange(Model, i) ? Model.VarNames[size_t(i - 1)] : QString();
}

QString GetMLRTargetName(const MLRMod &Model) {
  return Model.VarNames.empty() ? QString() : Model.VarNames.back();
}

double GetMLRConstant(const MLRMod &Model) {
  return Model.Coeffs.empty() ? 0.0 : Model.Coeffs.back();
}

double GetMLRCoeff(const MLRMod &Model, int i) {
  return InRange(Model, i) ? Model.Coeffs[size_t(i - 1)] : 0.0;
}

// Unlike GetMLRCoeff, this accepts NrVars + 1 and then sets the constant: with 3 variables, i = 4
// does so. Other indices are ignored.
void SetMLRCoeff(MLRMod &Model, int i, double Value) {
  if (i >= 1 && i <= Model.NrVars + 1 && size_t(i) <= Model.Coeffs.size())
    Model.Coeffs[size_t(i - 1)] = Value;
}

void SetMLRVarMeanVar(MLRMod &Model, int i, double Mean, double Variance) {
  if (!InRange(Model, i)) return;
  Model.VarStats[size_t(i - 1)][0] = Mean;
  Model.VarStats[size_t(i - 1)][1] = Variance;
}

void SetMLRVarRange(MLRMod &Model, int i, double Minimum, double Maximum) {
  if (!InRange(Model, i)) return;
  Model.VarStats[size_t(i - 1)][2] = Minimum;
  Model.VarStats[size_t(i - 1)][3] = Maximum;
}

void GetMLRVarMeanVar(const MLRMod &Model, int i, double &Mean, double &Variance) {
  Mean = InRange(Model, i) ? Model.VarStats[size_t(i - 1)][0] : 0.0;
  Variance = InRange(Model, i) ? Model.VarStats[size_t(i - 1)][1] : 1.0;
}

void GetMLRVarRange(const MLRMod &Model, int i, double &Minimum, double &Maximum) {
  Minimum = InRange(Model, i) ? Model.VarStats[size_t(i - 1)][2] : 0.0;
  Maximum = InRange(Model, i) ? Model.VarStats[size_t(i - 1)][3] : 0.0;
}

// Fills the row after the last variable, so the model must already have its entries.
void SetMLRTargetMeanVar(MLRMod &Model, double Mean, double Variance) {
  Model.VarStats.back()[0] = Mean;
  Model.VarStats.back()[1] = Variance;
}

void SetMLRTargetRange(MLRMod &Model, double Minimum, double Maximum) {
  Model.VarStats.back()[2] = Minimum;
  Model.VarStats.back()[3] = Maximum;
}

// Assembles the whole file in memory, so the writing step is a single call whose byte count shows
// whether it succeeded.
bool SaveMLRModel(const MLRMod &Model, const QString &FileName, QString &ErrorText) {
  QByteArray out;
  for (double v : {4.0, double(Model.NrVars), Model.RSqr, Model.StdDev, Model.FStat,
                   double(Model.NrObj), Model.Lambda, Model.StdCoeffs, Model.IsLDA ? 1.0 : 0.0,
                   Model.OptThresh, Model.DichoV1, Model.DichoV2})
    PutDouble(out, v);
  for (int i = 1; i <= Model.NrVars + 1; ++i) {
    const QString name = i <= Model.NrVars ? GetMLRVarName(Model, i) : GetMLRTargetName(Model);
    QByteArray entry(56, '\0');
    // At most 55 bytes fit beside the length byte; the rest of the entry stays zero.
    const QByteArray bytes = EncodeWin1252(name.trimmed()).left(55);
    entry[0] = char(bytes.size());
    std::memcpy(entry.data() + 1, bytes.constData(), size_t(bytes.size()));
    out.append(entry);
  }
  for (double c : Model.Coeffs) PutDouble(out, c);
  for (const auto &row : Model.VarStats)
    for (double v : row) PutDouble(out, v);
  return SaveThroughTemporary(
      FileName, [&out](QIODevice &f) { return f.write(out) == out.size(); }, ErrorText);
}

bool LoadMLRModel(MLRMod &Model, const QString &FileName) {
  QFile file(FileName);
  // 48 bytes are six doubles, the shortest header of any version.
  if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize || file.size() < 48)
    return false;
  const QByteArray bytes = file.readAll();
  TUnitReader in(bytes);
  const double version = in.Next();
  const double vars = in.Next();
  // The negated comparison also rejects NaN. The upper limit keeps the rounding and n + 1 within
  // int.
  if (std::isnan(version) || !(vars >= 0.5) || vars > 1e7) return false;
  const TLayout layout = LayoutOfVersion(version);
  const int n = RoundedInt(vars);
  // Each entry takes its name, one coefficient and four statistics. Version 4 with 3 variables
  // needs 12 * 8 + 4 * (56 + 8 + 32) = 480 bytes. TUnitReader checks no bounds, so this test must
  // come before further reading, and it also stops a wrong count from allocating a huge model.
  const qint64 needed = qint64(layout.HeaderUnits) * 8 + qint64(n + 1) * (layout.NameSize + 8 + 32);
  if (bytes.size() < needed) return false;
  MLRMod m = CreateMLRModel(n);
  m.RSqr = in.Next();
  m.StdDev = in.Next();
  m.FStat = in.Next();
  m.NrObj = RoundedInt(in.Next());
  if (version >= 3) {
    m.Lambda = in.Next();
    m.StdCoeffs = std::round(in.Next());
  }
  // Stands for files older than version 4, which do not store this value.
  m.DichoV2 = 1;
  if (version >= 4) {
    m.IsLDA = in.Next() == 1.0;
    m.OptThresh = in.Next();
    m.DichoV1 = in.Next();
    m.DichoV2 = in.Next();
  }
  for (int i = 1; i <= n + 1; ++i) {
    const QString name = in.Name(layout.NameSize);
    if (i <= n)
      SetMLRVarName(m, i, name);
    else
      SetMLRTargetName(m, name);
  }
  for (double &c : m.Coeffs) c = in.Next();
  for (auto &row : m.VarStats)
    for (double &v : row) v = in.Next();
  // The caller's model is replaced only here, so each return of false leaves it unchanged.
  Model = std::move(m);
  return true;
}
