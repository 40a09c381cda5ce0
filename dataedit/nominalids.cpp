// The nominal identifier editor's list.
#include "dataedit/nominalids.h"

#include "datatable/datatable.h"

// Converts one column's nominal identifiers to an editable list and back, the list index being the
// code; UndefinedID stands in for empty identifiers only while they are in the list.
QStringList NominalIDList(const TDataTable &Data, int Col) {
  QStringList ids;
  for (int k = 0; k <= MaxNominalOrdinal; ++k) {
    const QString id = Data.NominalID(Col, k);
    ids << (id.isEmpty() ? UndefinedID : id);
  }
  return ids;
}

void StoreNominalIDList(TDataTable &Data, int Col, const QStringList &IDs) {
  for (int k = 0; k <= MaxNominalOrdinal && k < IDs.size(); ++k) {
    const QString id = EditedNominalID(IDs[k]);
    Data.SetNominalID(Col, k, id == UndefinedID ? QString() : id);
  }
}

QString EditedNominalID(const QString &Text) {
  return Text.trimmed().isEmpty() ? UndefinedID : Text;
}

void MoveNominalID(QStringList &IDs, int From, int Gap) {
  if (From < 0 || From >= IDs.size() || Gap < 0 || Gap > IDs.size()) return;
  const QString moved = IDs[From];
  IDs.insert(Gap, moved);
  // The insertion shifted the original down if Gap <= From: moving 3 to gap 1 removes index 4,
  // moving 3 to gap 5 removes index 3.
  IDs.removeAt(Gap <= From ? From + 1 : From);
}
