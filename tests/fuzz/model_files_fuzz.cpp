// Model and settings files of the windows: Kohonen maps (XML), MLR models (.mlb), class colours
// (.clcol), filter coefficients (.flt), random pivots, contour colours (.cpc) and the
// digitizer's files (.dig) and images.
#include "fuzzsubjects.h"

#include "dataedit/classcolors.h"
#include "dataedit/digifile.h"
#include "dataedit/digiimage.h"
#include "dataedit/filterfile.h"
#include "dataedit/randomprofiles.h"
#include "datatable/datatable.h"
#include "exploration/contourcalc.h"
#include "learning/kohonen.h"
#include "regression/mlbfile.h"

#include <QImage>

#include <cmath>

VARELO_FUZZ_TARGET(kohonen_xml) {
  const QString path = InputFile(input, QStringLiteral(".xml"));
  // An empty id and a named one are both tried, each on a fresh map, so the first load can't
  // influence the second.
  for (const QString &id : {QString(), QStringLiteral("som")}) {
    TKohonen map;
    const int x = map.SizeX(), y = map.SizeY(), n = map.NrOfInSens();
    bool ok = false;
    CheckedRead("TKohonen::LoadFromXMLFile", [&] { ok = map.LoadFromXMLFile(path, id); });
    // Only the two map sizes and the input count are compared after a failure; a change in the
    // map's other contents would not show here.
    if (!ok && (map.SizeX() != x || map.SizeY() != y || map.NrOfInSens() != n))
      BreakContract("TKohonen::LoadFromXMLFile: the reader failed but changed its target");
  }
}

VARELO_FUZZ_TARGET(mlb) {
  const QString path = InputFile(input, QStringLiteral(".mlb"));
  MLRMod model = CreateMLRModel(2);
  bool ok = false;
  CheckedRead("LoadMLRModel", [&] { ok = LoadMLRModel(model, path); });
  // The model was created for 2 variables, so any other count after a failed load means the reader
  // wrote to it too early.
  if (!ok && model.NrVars != 2)
    BreakContract("LoadMLRModel: the reader failed but changed its target");
  // Each array needs one element more than there are variables: a model with NrVars 5 must have 6
  // coefficients, 6 names and 6 statistics.
  if (ok && (model.Coeffs.size() != size_t(model.NrVars) + 1 ||
             model.VarNames.size() != size_t(model.NrVars) + 1 ||
             model.VarStats.size() != size_t(model.NrVars) + 1))
    BreakContract("LoadMLRModel: arrays of another length than the variables");
}

VARELO_FUZZ_TARGET(class_colors) {
  const QString path = InputFile(input, QStringLiteral(".clcol"));
  TClassColorTable colors{};
  // Every entry gets the same non-zero colour, so a single entry overwritten before a failure
  // makes the tables differ.
  colors.fill(0x123456);
  const TClassColorTable before = colors;
  int bad = 0, result = 0;
  CheckedRead("LoadClassColorFile", [&] { result = LoadClassColorFile(path, colors, bad); });
  if (result != 0 && colors != before)
    BreakContract("LoadClassColorFile: the reader failed but changed its target");
}

VARELO_FUZZ_TARGET(filter_coeffs) {
  const QString path = InputFile(input, QStringLiteral(".flt"));
  TDataTable coeffs;
  FillSample(coeffs);
  // Taken after the sample is filled in, since the comparison below needs the state just before
  // the load.
  const QByteArray before = Snapshot(coeffs);
  bool ok = false;
  CheckedRead("LoadFilterFile", [&] { ok = LoadFilterFile(path, coeffs); });
  if (!ok) ExpectUnchanged(before, Snapshot(coeffs), "LoadFilterFile");
}

VARELO_FUZZ_TARGET(random_pivots) {
  const QString path = InputFile(input, QStringLiteral(".xml"));
  TRandPivots pivots = DefaultRandPivots();
  bool ok = false;
  CheckedRead("LoadRandPivots", [&] { ok = LoadRandPivots(path, pivots); });
  // A refused file ends the run without a look at the pivots; the check below concerns accepted
  // files, where a text such as nan or inf must not get through as a Bin or Height.
  if (!ok) return;
  for (const TRandPivot &p : pivots)
    if (!std::isfinite(p.Bin) || !std::isfinite(p.Height))
      BreakContract("LoadRandPivots: a pivot that is no finite number");
}

VARELO_FUZZ_TARGET(contour_colors) {
  const QString path = InputFile(input, QStringLiteral(".cpc"));
  TContourColors colors;
  int bad = 0;
  // Starting as true means the comparison runs only when the reader itself has reported a failure.
  bool ok = true;
  CheckedRead("ReadContourColors", [&] { ok = ReadContourColors(path, colors, bad); });
  // A second default-constructed object stands for the state before the read, as colors was not
  // altered after its construction.
  const TContourColors fresh;
  if (!ok && (colors.Low != fresh.Low || colors.Mid != fresh.Mid || colors.High != fresh.High))
    BreakContract("ReadContourColors: the reader failed but changed its target");
}

VARELO_FUZZ_TARGET(digitizer) {
  const QString path = InputFile(input, QStringLiteral(".dig"));
  TDigiDocument doc;
  doc.ImgFName = QStringLiteral("kept");
  TReadFailure failure;
  TDigiFileResult result = dfOK;
  CheckedRead("ReadDigiFile", [&] { result = ReadDigiFile(path, doc, failure); });
  if (result != dfOK && doc.ImgFName != u"kept")
    BreakContract("ReadDigiFile: the reader failed but changed its target");
  // The same bytes are written again under an image suffix, so one input drives both the document
  // reader and the image loader.
  const QString image = InputFile(input, QStringLiteral(".png"));
  QImage picture;
  QString error;
  bool ok = false;
  CheckedRead("LoadDigiImage", [&] { ok = LoadDigiImage(image, picture, error); });
  if (!ok && error.isEmpty()) BreakContract("LoadDigiImage: a failure without a reason");
}
