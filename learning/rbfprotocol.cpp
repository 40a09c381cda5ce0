// The protocol of a network: its parameters, scaling, centres and weights, and with data the
// comparison of targets and outputs and the quality of fit; as memo lines and as a text file.
#include "learning/rbfnet.h"

#include "foundation/codepage1252.h"
#include "foundation/formatting.h"
#include "foundation/safesave.h"
#include "foundation/stringutils.h"
#include "matrix/vector.h"
#include "statistics/contingency.h"

#include <QFile>
#include <QLocale>

#include <cmath>

namespace {

// The two layouts differ in how reals are written and in a few column heads.
struct TProtocolForm {
  // True for the text file, false for the memo; ProtocolLines and WriteProtocol each pass their
  // value as the only initialiser of this struct.
  bool File;
  QString Real(double v) const { return File ? strff(v, 14, -1) : strffShowing(v, 12, -2); }
  QString Short(double v) const { return File ? strff(v, 14, -1) : strffShowing(v, 1, 4); }
  QString Percent(double v) const { return File ? strff(v, 6, 1) : PercentShowing(v, 6); }
};

QString Int3(int n) {
  return strff(n, 3, 0);
}

// Squared correlation of targets and outputs; 0 below three rows or without variation.
double SquaredCorrelation(const TDoubleArray &x, const TDoubleArray &y) {
  // Starting from 0 gives the result 0 whenever PearsonCorrCoeff leaves r as it was.
  double r = 0;
  PearsonCorrCoeff(x, y, r);
  return r * r;
}

// Builds the protocol for both layouts, so a section added here appears in the memo and in the
// file. Parameters, scaling, centres and weights come from the net alone; the comparison
// recomputes the outputs row by row and keeps them for the quality section at the end.
QStringList ProtocolOf(const TRbfNet &Net, const QString &Comment, const TMatrix *SensorData,
                       const TMatrix *TargetData, const QDateTime &When,
                       const TProtocolForm &Form) {
  const int nIn = Net.NInNeur(), nHid = Net.NHidNeur(), nOut = Net.NOutNeur();
  const QString rule = QString(70, QLatin1Char('='));
  // Date and time follow the system's locale, so the title line differs between machines.
  const QLocale locale = QLocale::system();
  QStringList l;
  l << rule
    << QStringLiteral("Radial Basis Function Network                  ") +
           locale.toString(When.date(), QLocale::ShortFormat) + QStringLiteral("    ") +
           locale.toString(When.time(), QLocale::ShortFormat)
    << Comment << rule << QString();
  l << QStringLiteral("# Input ....:  %1").arg(nIn) << QStringLiteral("# Hidden ...:  %1").arg(nHid)
    << QStringLiteral("# Output ...:  %1").arg(nOut);
  l << QStringLiteral("Slope ......: ") + Form.Short(Net.Slope())
    << QStringLiteral("Radius .....: ") + Form.Short(Net.Radius())
    << QStringLiteral("DistMean ...: ") + Form.Short(Net.DistMean)
    << QStringLiteral("NLinFunc ...:  %1").arg(Net.NLinFunc) << QString();

  l << QStringLiteral("Scaling Range:") << RepeatChar(QLatin1Char('-'), 14) << QString()
    << (Form.File
            ? QStringLiteral(
                  " Input            Mean              Var              Min              Max")
            : QStringLiteral(" Input          Mean            Var            Min            Max"));
  for (int i = 1; i <= nIn; ++i) {
    double mean, var, mini, maxi;
    Net.GetMeanVar(i, mean, var);
    Net.GetMinMax(i, mini, maxi);
    // A stored name may have 14 characters; it is cut to 13 here, and the blank keeps it apart
    // from the first number.
    QString line = LeftString(Net.GetInVarName(i), 13) + QLatin1Char(' ');
    for (double v : {mean, var, mini, maxi}) line += Form.Real(v) + QStringLiteral("   ");
    l << line;
  }

  l << QString() << QStringLiteral("RBF-Positions:") << RepeatChar(QLatin1Char('-'), 14)
    << QString();
  QString head = QStringLiteral("#Hid");
  for (int i = 1; i <= nIn; ++i)
    head += (Form.File ? QStringLiteral("             C-") : QStringLiteral("           C-")) +
            QString::number(i);
  l << head;
  // One vector serves all hidden neurons, as GetRbfPos sizes it to NIn at each call. The centres
  // are shown in data units, not in the standardised units RbfPos holds.
  TVector centre;
  for (int h = 1; h <= nHid; ++h) {
    Net.GetRbfPos(h, &centre);
    QString line = Int3(h) + QStringLiteral("      ");
    for (int i = 1; i <= nIn; ++i) line += Form.Real(centre.Elem(i)) + QStringLiteral("  ");
    l << line;
  }

  if (!Form.File) l << QString();
  l << QString() << QStringLiteral("Weights of output neurons:") << RepeatChar(QLatin1Char('-'), 26)
    << QString();
  head = QStringLiteral("#Hid");
  for (int o = 1; o <= nOut; ++o)
    head += (Form.File ? QStringLiteral("            O-") : QStringLiteral("          O-")) +
            QString::number(o);
  l << head;
  // Runs one past the hidden neurons because the last row of RbfOutW is the bias: with 10 neurons,
  // k = 11 gives the BIAS line. Both line starts are 9 characters wide, which keeps the columns
  // aligned.
  for (int k = 1; k <= nHid + 1; ++k) {
    QString line = k <= nHid ? Int3(k) + QStringLiteral("      ") : QStringLiteral("BIAS     ");
    for (int o = 1; o <= nOut; ++o)
      line += Form.Real(Net.RbfOutW.Elem(o, k)) + QStringLiteral("  ");
    l << line;
  }
  l << QString();
  // Without both matrices the protocol ends after the weights.
  if (!SensorData || !TargetData) return l;

  l << QStringLiteral("Comparison of target data and network result")
    << RepeatChar(QLatin1Char('-'), 44) << QString();
  head = QStringLiteral("#Obj  ");
  // The single arg(k) fills O-%1 and D-%1 together, since QString::arg replaces every occurrence
  // of the lowest place marker.
  for (int k = 1; k <= nOut; ++k)
    head += QStringLiteral("        T-%1").arg(k) +
            (Form.File ? QStringLiteral("         O-%1         D-%1     Expol   ")
                       : QStringLiteral("          O-%1          D-%1        Expol   "))
                .arg(k);
  l << head;
  // Rows without a partner in the other matrix are left out: 100 sensor rows and 90 target rows
  // give 90 lines.
  const int rows = std::min(SensorData->NrOfRows(), TargetData->NrOfRows());
  std::vector<double> in(nIn), out(nOut);
  // One series per output, filled in the row loop so that the quality section need not compute the
  // net again.
  std::vector<TDoubleArray> targets(nOut), outputs(nOut);
  for (int r = 1; r <= rows; ++r) {
    for (int i = 1; i <= nIn; ++i) in[i - 1] = SensorData->Elem(i, r);
    // The plain array form needs room for NIn inputs and NOut outputs, which in and out have. Its
    // return value belongs to the whole row, so each output of a row shows the same Expol.
    const double maxAct = Net.CalcNetOut(in.data(), out.data());
    QString line = Int3(r) + QLatin1Char(' ');
    for (int k = 1; k <= nOut; ++k) {
      const double t = TargetData->Elem(k, r), o = out[k - 1];
      targets[k - 1].push_back(t);
      outputs[k - 1].push_back(o);
      // The difference is target less output, positive where the net comes out too low. Expol is
      // the activation missing to 1 in percent: a maxAct of 0.85 gives 15.
      line += QStringLiteral("  |  ") + Form.Real(t) + QLatin1Char(' ') + Form.Real(o) +
              QLatin1Char(' ') + Form.Real(t - o) + QStringLiteral("  ") +
              Form.Percent((1 - maxAct) * 100);
    }
    l << line;
  }
  l << QString() << QStringLiteral("Quality of fit") << RepeatChar(QLatin1Char('-'), 54)
    << QString() << QStringLiteral("#Out      R2(xy)");
  for (int k = 1; k <= nOut; ++k)
    l << Int3(k) + QStringLiteral("      ") +
             strffShowing(SquaredCorrelation(targets[k - 1], outputs[k - 1]), 1, 5);
  return l;
}

}  // namespace

QStringList TRbfNet::ProtocolLines(const QString &Comment, const TMatrix *SensorData,
                                   const TMatrix *TargetData, const QDateTime &When) const {
  return ProtocolOf(*this, Comment, SensorData, TargetData, When, {false});
}

// Appending reads the old text into memory and saves it again with the new protocol behind it, so
// both modes share the one save at the end.
bool TRbfNet::WriteProtocol(const QString &FName, const QString &Comment, bool AppendIt,
                            const TMatrix *SensorData, const TMatrix *TargetData,
                            const QDateTime &When, QString &ErrorText) const {
  QByteArray bytes;
  if (AppendIt) {
    QFile old(FName);
    // A missing file is no error when appending; the protocol then starts a new one.
    if (old.exists()) {
      // Stopping here keeps an existing but unreadable file from being replaced by the new
      // protocol alone.
      if (!old.open(QIODevice::ReadOnly)) {
        ErrorText = old.errorString();
        return false;
      }
      bytes = old.readAll();
    }
  }
  // Lines are encoded as Windows-1252 with CR LF, the last one included, so that an appended
  // protocol starts on its own line.
  for (const QString &line : ProtocolOf(*this, Comment, SensorData, TargetData, When, {true}))
    bytes += EncodeWin1252(line) + "\r\n";
  // A write that takes fewer bytes than given counts as failed.
  return SaveThroughTemporary(
      FName, [&](QIODevice &dev) { return dev.write(bytes) == bytes.size(); }, ErrorText);
}
