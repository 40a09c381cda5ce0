// The two-column ASC table of TCurveFit's pairs.
#include "fuzzharness.h"

#include "statistics/curvefit.h"

namespace {
// Fills a TCurveFit with three pairs, imports the input over them and, when the import returns a
// nonzero code, requires the pairs to be as before. Pairs writes them as text with 17 significant
// digits, enough to tell any two different finite doubles apart.
QByteArray Pairs(const TCurveFit &f) {
  QByteArray bytes;
  for (int i = 1; i <= f.NumData(); ++i)
    bytes += QByteArray::number(f.DataX(i), 'g', 17) + ' ' +
             QByteArray::number(f.DataY(i), 'g', 17) + ';';
  return bytes;
}
}  // namespace

VARELO_FUZZ_TARGET(curvefit_asc) {
  const QString path = InputFile(input, QStringLiteral(".asc"));
  TCurveFit fit;
  for (const auto &[x, y] : {std::pair(1.0, 4.5), std::pair(2.0, 5.5), std::pair(3.0, 7.0)})
    fit.EnterStatValue(x, y);
  const QByteArray before = Pairs(fit);
  int result = 0;
  CheckedRead("TCurveFit::ImportASC", [&] { result = fit.ImportASC(path); });
  if (result != 0) ExpectUnchanged(before, Pairs(fit), "TCurveFit::ImportASC");
}
