// The pin of the data file.
#include "shell/datafilepin.h"

#include "shell/commdata.h"

#include <QFileInfo>

namespace {

TPathPin Pinned;

}  // namespace

void PinCurrentDataFile() {
  Pinned = QFileInfo(CurrentDataFile).isAbsolute() ? TPathPin::File(CurrentDataFile) : TPathPin();
}

TPathPin DataFilePin() {
  return Pinned;
}
