// The model files (.mbl) of the memory-based learner: the XML form and the binary form.
#include "fuzzsubjects.h"

#include "datatable/datatable.h"
#include "statistics/mblearner.h"

namespace {
// Puts the learner's table, comment, name and settings into one byte string, so that two states
// can be compared at once. A setting left out here could change on a failed load without being
// noticed.
QByteArray Model(const TMemBasedLearner &m) {
  return Snapshot(*m.ModelData) + m.Comment().toUtf8() + m.ModelName().toUtf8() +
         QByteArray::number(m.NumNearestNb()) + QByteArray::number(int(m.DistMode())) +
         QByteArray::number(int(m.ScalingMode())) + QByteArray::number(int(m.LocalModel()));
}

// A damaged file changes nothing.
void ReadModel(const std::string &what, const std::function<int(TMemBasedLearner &)> &read) {
  // The sample rows give a failed load something to damage; an empty learner would hide a reader
  // that clears its table first.
  TMemBasedLearner model;
  FillSample(*model.ModelData);
  const QByteArray before = Model(model);
  int result = 0;
  CheckedRead(what, [&] { result = read(model); });
  // Only a non-zero result demands the old state; a successful load may replace everything.
  if (result != 0) ExpectUnchanged(before, Model(model), what);
}
}  // namespace

VARELO_FUZZ_TARGET(mbl_xml) {
  const QString path = InputFile(input, QStringLiteral(".mbl"));
  QString id;
  ReadModel("TMemBasedLearner::LoadModelXML",
            [&](TMemBasedLearner &m) { return m.LoadModelXML(path, id); });
}

VARELO_FUZZ_TARGET(mbl_binary) {
  const QString path = InputFile(input, QStringLiteral(".mbl"));
  QString id;
  ReadModel("TMemBasedLearner::LoadModelBin",
            [&](TMemBasedLearner &m) { return m.LoadModelBin(path, id); });
}
