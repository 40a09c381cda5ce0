// The RBF network file (.rbb), then the loaded net's output for a row of its inputs.
#include "fuzzharness.h"

#include "learning/rbfnet.h"

#include <vector>

VARELO_FUZZ_TARGET(rbb) {
  const QString path = InputFile(input, QStringLiteral(".rbb"));
  TRbfNet net;
  const QByteArray before = net.NetBytes();
  bool ok = false;
  QString reason;
  CheckedRead("TRbfNet::LoadNet", [&] { ok = net.LoadNet(path, reason); });
  if (!ok) {
    ExpectUnchanged(before, net.NetBytes(), "TRbfNet::LoadNet");
    if (reason.isEmpty()) BreakContract("TRbfNet::LoadNet: a failure without a reason");
    return;
  }
  const std::vector<double> sensor(size_t(net.NInNeur()), 0.25);
  std::vector<double> out(size_t(net.NOutNeur()), 0.0);
  CheckedRead("TRbfNet::CalcNetOut", [&] { net.CalcNetOut(sensor.data(), out.data()); });
}
