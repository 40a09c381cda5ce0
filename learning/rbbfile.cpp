// The ".rbb" file of a network: little-endian doubles; counts and the activation kind as
// doubles; names as 16 bytes (a length byte, then Windows-1252 characters).
#include "learning/rbfnet.h"

#include "foundation/codepage1252.h"
#include "foundation/safesave.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// Turns a network into the bytes of its file and back. Storing builds the whole byte array before
// the save starts; loading parses everything into local variables and changes the net only after
// the last value has been read, so a failed load leaves it as it was. The layout carries no tags,
// so the order of writing in NetBytes and of reading in NetFromBytes must stay the same, value by
// value.
constexpr int NameBytes = 16;

void PutDouble(QByteArray &b, double v) {
  char raw[8];
  qToLittleEndian(v, raw);
  b.append(raw, 8);
}

void PutName(QByteArray &b, const QString &name) {
  // The encoded text must fit into NameBytes - 1 bytes, as the first byte holds its length. "Temp"
  // becomes the byte 4, four characters and eleven zeros.
  const QByteArray text = EncodeWin1252(name.left(RbfMaxNameLength));
  QByteArray rec(NameBytes, '\0');
  rec[0] = static_cast<char>(text.size());
  std::memcpy(rec.data() + 1, text.constData(), text.size());
  b.append(rec);
}

// Sequential reader over the bytes; every getter fails once the data end.
class TRecordReader {
 public:
  explicit TRecordReader(const QByteArray &b) : FBytes(b) {}
  qint64 RecordsLeft() const { return (FBytes.size() - FPos) / 8; }
  bool Double(double &v) {
    if (FPos + 8 > FBytes.size()) return false;
    v = qFromLittleEndian<double>(FBytes.constData() + FPos);
    FPos += 8;
    // A NaN counts as a failure just like the end of the data, though the position has already
    // moved past it.
    return !std::isnan(v);
  }
  bool Count(int &n) {
    double v;
    // The range is checked before the cast, because converting a double beyond the range of int is
    // undefined. The value is rounded, so 2.9999 gives 3; negative counts pass here and are left
    // to the caller.
    if (!Double(v) || std::fabs(v) > 1e9) return false;
    n = static_cast<int>(std::nearbyint(v));
    return true;
  }
  bool Name(QString &name) {
    if (FPos + NameBytes > FBytes.size()) return false;
    const auto *p = reinterpret_cast<const uint8_t *>(FBytes.constData() + FPos);
    // A damaged length byte of 200 yields at most RbfMaxNameLength characters. The position moves
    // on by the full record whatever the length, which keeps the following fields aligned.
    const int len = std::min<int>(p[0], RbfMaxNameLength);
    name = DecodeWin1252(QByteArrayView(p + 1, len));
    FPos += NameBytes;
    return true;
  }
  bool Values(TDoubleArray &column, int n) {
    column.resize(n);
    for (double &v : column)
      if (!Double(v)) return false;
    return true;
  }

 private:
  const QByteArray &FBytes;
  qint64 FPos = 0;
};

}  // namespace

QByteArray TRbfNet::NetBytes() const {
  QByteArray b;
  // The leading -2 is a layout mark: no input count is negative, so NetFromBytes can tell this
  // layout from the one that begins with the count itself. The header is 11 doubles, 88 bytes.
  for (double v : {-2.0, double(FNInNeur), double(FNHidNeur), double(FNOutNeur), FSlope, FRadius,
                   DistMean, double(NLinFunc), FMaxActMean, FMaxActStdDev, double(NumTrainData)})
    PutDouble(b, v);
  for (int i = 1; i <= FNInNeur; ++i) PutName(b, GetInVarName(i));
  for (int o = 1; o <= FNOutNeur; ++o) PutName(b, GetOutVarName(o));
  for (int i = 1; i <= FNInNeur; ++i)
    for (int k = 1; k <= 4; ++k) PutDouble(b, RbfTRange.Elem(i, k));
  for (int h = 1; h <= FNHidNeur; ++h)
    for (int i = 1; i <= FNInNeur; ++i) PutDouble(b, RbfPos.Elem(h, i));
  // The outputs run fastest, and the last k, FNHidNeur + 1, is the bias. With two outputs the
  // order is weight 1 of output 1, weight 1 of output 2, weight 2 of output 1 and so on.
  for (int k = 1; k <= FNHidNeur + 1; ++k)
    for (int o = 1; o <= FNOutNeur; ++o) PutDouble(b, RbfOutW.Elem(o, k));
  return b;
}

bool TRbfNet::StoreNet(const QString &FName, QString &ErrorText) const {
  const QByteArray bytes = NetBytes();
  return SaveThroughTemporary(
      FName, [&](QIODevice &dev) { return dev.write(bytes) == bytes.size(); }, ErrorText);
}

bool TRbfNet::NetFromBytes(const QByteArray &Bytes, QString &ErrorText) {
  TRecordReader in(Bytes);
  const auto fail = [&](const char *why) {
    ErrorText = QString::fromLatin1(why);
    return false;
  };
  double first;
  if (!in.Double(first)) return fail("the file holds no network");
  // Without the negative mark the first value is the number of inputs, and the file has neither
  // output names nor activation statistics.
  const bool current = first < 0;
  int nIn = 0, nHid = 0, nOut = 0, linFunc = 1;
  if (current) {
    if (!in.Count(nIn)) return fail("the file ends in its header");
  } else {
    if (std::fabs(first) > 1e9) return fail("the number of inputs is out of range");
    nIn = static_cast<int>(std::nearbyint(first));
  }
  // The net's present statistics are the defaults for a file without them. They are taken here
  // because Resize below sets the activation figures to 0.
  double slope, radius, distMean, actMean = FMaxActMean, actStdDev = FMaxActStdDev;
  int numTrain = NumTrainData;
  if (!in.Count(nHid) || !in.Count(nOut) || !in.Double(slope) || !in.Double(radius) ||
      !in.Double(distMean) || !in.Count(linFunc))
    return fail("the file ends in its header");
  if (current && (!in.Double(actMean) || !in.Double(actStdDev) || !in.Count(numTrain)))
    return fail("the file ends in its header");
  if (nIn < 1 || nHid < 1 || nOut < 1) return fail("a neuron count is below 1");
  const qint64 names = 2LL * (nIn + (current ? nOut : 0));
  // Compared with the data left before anything is allocated, so that absurd counts cannot ask for
  // huge arrays; 64-bit products hold even counts of 1e9. Two inputs, three hidden neurons and one
  // output in the marked layout need 6 + 8 + 6 + 4 = 24 records.
  const qint64 needed = names + 4LL * nIn + qint64(nHid) * nIn + qint64(nHid + 1) * nOut;
  if (needed > in.RecordsLeft()) return fail("the file is shorter than its counts say");

  QStringList inNames, outNames;
  QString name;
  for (int i = 0; i < nIn && in.Name(name); ++i) inNames << name;
  for (int o = 1; o <= nOut; ++o)
    if (!current)
      outNames << QStringLiteral("Out-%1").arg(o);
    else if (in.Name(name))
      outNames << name;
  TDouble2DArray range(nIn), pos(nHid), weights(nOut, TDoubleArray(nHid + 1));
  bool ok = true;
  for (TDoubleArray &c : range) ok = ok && in.Values(c, 4);
  for (TDoubleArray &c : pos) ok = ok && in.Values(c, nIn);
  for (int k = 0; k <= nHid && ok; ++k)
    for (int o = 0; o < nOut && ok; ++o) ok = in.Double(weights[o][k]);
  if (!ok) return fail("the file holds a value that is not a number");

  // Resize has to come first, as it resets the slope, radius, names and matrices that are set
  // next. It cannot refuse, since all three counts were found to be at least 1.
  Resize(nIn, nHid, nOut);
  FSlope = slope;
  FRadius = radius;
  DistMean = distMean;
  NLinFunc = linFunc;
  FMaxActMean = actMean;
  FMaxActStdDev = actStdDev;
  NumTrainData = numTrain;
  FInVarNames = inNames;
  FOutVarNames = outNames;
  RbfTRange.Mat = std::move(range);
  // Resize left every deviation at 1; they are derived again from the variances just loaded, or
  // the inputs would be standardised wrongly.
  StdDevsFromRange();
  RbfPos.Mat = std::move(pos);
  RbfOutW.Mat = std::move(weights);
  RbfTRange.Changed();
  RbfPos.Changed();
  RbfOutW.Changed();
  return true;
}

bool TRbfNet::LoadNet(const QString &FName, QString &ErrorText) {
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly)) {
    ErrorText = f.errorString();
    return false;
  }
  return NetFromBytes(f.readAll(), ErrorText);
}
