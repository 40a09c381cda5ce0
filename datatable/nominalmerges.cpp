// Texts of a column that became one nominal value, for the remarks of a read.
#include "datatable/nominalmerges.h"

#include "datatable/datatable.h"
#include "foundation/readfailure.h"

TNominalMerges::TNominalMerges() = default;
TNominalMerges::~TNominalMerges() = default;

// The first text under an ordinal becomes its reference; a later one that differs, even only in
// case, counts as merged. Ordinals outside 0 to MaxNominalOrdinal and columns below 1 are ignored.
void TNominalMerges::Took(int Col, int Ord, const QString &Text) {
  if (Col < 1 || Ord < 0 || Ord > MaxNominalOrdinal) return;
  if (size_t(Col) > FColumns.size()) FColumns.resize(size_t(Col));
  std::unique_ptr<TColumn> &c = FColumns[size_t(Col - 1)];
  if (!c) {
    c = std::make_unique<TColumn>();
    c->First.resize(NrOfNominalSlots);
  }
  QString &first = c->First[size_t(Ord)];
  if (first.isNull()) {
    // A null string marks an ordinal not yet used, so a null text is kept as an empty one;
    // otherwise the next text would count as the first again.
    first = Text.isNull() ? QStringLiteral("") : Text;
    ++c->Values;
    return;
  }
  if (first == Text) return;
  if (c->A.isNull()) {
    c->A = first;
    c->B = Text;
  }
  // The set may grow to one above MaxCounted, so that Remarks can tell a count beyond the limit
  // from one exactly at it.
  if (c->Others.size() <= MaxCounted) c->Others.insert(Text);
}

void TNominalMerges::Forget(int Col) {
  if (Col >= 1 && size_t(Col) <= FColumns.size()) FColumns[size_t(Col - 1)].reset();
}

QStringList TNominalMerges::Remarks(const TDataTable &T) const {
  QStringList remarks;
  int more = 0;
  for (size_t i = 0; i < FColumns.size(); ++i) {
    const TColumn *c = FColumns[i].get();
    if (!c || c->A.isNull()) continue;
    if (remarks.size() == MaxRemarks) {
      ++more;
      continue;
    }
    const int col = int(i) + 1;
    const qsizetype others = c->Others.size();
    // Others leaves out each value's first text, so Values is added back: "Oak", "OAK", "oak" and
    // "Elm" give 2 others and 2 values, hence 4 texts became 2.
    const QString texts = others > MaxCounted
                              ? QStringLiteral("more than %1").arg(MaxCounted + c->Values)
                              : QString::number(others + c->Values);
    // one pass: a text holding "%3" must not be filled in again
    remarks << QStringLiteral(
                   "column %1 %2: the texts %3 and %4 became one nominal value, which "
                   "keeps %5 characters and does not tell capitals from small "
                   "letters; %6 different texts became %7")
                   .arg(QString::number(col), QuotedFound(T.ColName(col)), QuotedFound(c->A),
                        QuotedFound(c->B), QString::number(NominalIDLength), texts,
                        c->Values == 1 ? QStringLiteral("1 value")
                                       : QStringLiteral("%1 values").arg(c->Values));
  }
  if (more > 0)
    remarks << QStringLiteral("texts became one nominal value in %1 more columns").arg(more);
  return remarks;
}
