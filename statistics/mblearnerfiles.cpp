// The model files of TMemBasedLearner: the XML form and the binary form (both ".mbl").
#include "statistics/mblearner.h"

#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "foundation/readfailure.h"
#include "foundation/safesave.h"
#include "foundation/streams.h"
#include "foundation/suitexml.h"
#include "foundation/textfile.h"
#include "foundation/xmltags.h"

#include <QBuffer>
#include <QFile>

#include <limits>

namespace {

// The first counted line of the binary form. LoadModelBin compares it exactly, including case, and
// answers mfNotAModel for anything else, so changing it makes existing files unreadable.
const QString kBinSignature = QStringLiteral("TMemBasedLearner/Varelo");
// Number of identifier lines StoreModelBin writes per categorial column, for slots 0 to 150. The
// number is stored in the file, and the reader uses the stored one, so files with another slot
// count can still be read.
constexpr int kIdfSlots = 151;
// Far beyond any real table, but it keeps a damaged count from allocating the memory.
constexpr int kMaxSlots = 100000;

// Gives the index of text in names, which callers cast to the enumeration, so the name arrays must
// keep the order of the enum values. Case is ignored because StoreModelXML writes the names in
// lower case. A name that is not found returns current, so an unknown option leaves the learner's
// setting as it was.
template <size_t N>
int OptionOfName(const std::array<QString, N> &names, const QString &text, int current) {
  for (size_t i = 0; i < N; ++i)
    if (names[i].compare(text.trimmed(), Qt::CaseInsensitive) == 0) return int(i);
  return current;
}

// The cast matters where char is signed: the byte 0xE4 would compare as -28 and never reach 128.
bool HasHighBytes(const QByteArray &bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 128) return true;
  return false;
}

// Both texts go into a single arg call, so a "%1" inside a comment or model name is not taken for
// a place marker.
QString XMLLine(const char *tag, const QString &text) {
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), XMLEscaped(text));
}

// ---- binary form ----

bool WriteCountedLine(QIODevice &f, const QString &text) {
  return WriteIntToStream(f, int32_t(text.size())) && WriteLnToStream(f, text);
}

// The reading side: every failure (short data, a line without its CR LF) sets Failed; FailedAt
// keeps the offset of the first.
struct TBinReader {
  // Reads go on after a failure without harm as long as the results are not used, so callers may
  // read several items and test Failed once. They must test it before trusting a value.
  QIODevice &f;
  bool Failed = false;
  qint64 FailedAt = -1;

  void Note(bool err, qint64 at) {
    if (err && !Failed) FailedAt = at;
    Failed = Failed || err;
  }
  // The offset is taken before the read, so a failure record points to the start of the item and
  // not to where the data ran out.
  int32_t Int() {
    bool err = false;
    const qint64 at = f.pos();
    const int32_t v = ReadIntFromStream(f, err);
    Note(err, at);
    return v;
  }
  double Real() {
    bool err = false;
    const qint64 at = f.pos();
    const double v = ReadExtendedFromStream(f, err);
    Note(err, at);
    return v;
  }
  // A line up to CR LF; control characters other than TAB are dropped.
  QString Line() {
    bool eos = false;
    const qint64 at = f.pos();
    const QString raw = ReadLineFromStream(f, eos, 4);
    Note(eos, at);
    QString s;
    for (const QChar ch : raw)
      if (ch.unicode() >= 32 || ch == u'\t') s += ch;
    return s;
  }
  // The count is read only to step over it; the line ends at its CR LF. A count that disagrees
  // with the text is therefore no error, and texts must not contain a CR LF of their own.
  QString CountedLine() {
    Int();
    return Line();
  }
  // A count that the rest of the file can hold at BytesEach per item.
  bool Plausible(qint64 count, qint64 BytesEach) const {
    // Dividing the remaining bytes, instead of multiplying the count, cannot overflow. With 900
    // bytes left and 9 per item, 100 items pass and 101 do not.
    return count >= 0 && count <= f.bytesAvailable() / BytesEach;
  }
  // Meaningful only once Failed is set; until then FailedAt is -1.
  TReadFailure EarlyEnd() const {
    return BinaryReadFailure(FailedAt,
                             QStringLiteral("the file ends early, or a line lacks its CR LF"));
  }
};

// The failure at character pos (1-based) of the content of an element whose start tag stands
// on line elementLine.
TReadFailure InContent(int elementLine, const QString &content, int pos, const QString &reason) {
  const int line = elementLine + int(content.left(std::max(pos - 1, 0)).count(u'\n'));
  return TextReadFailure(elementLine > 0 ? line : 0, 0, reason);
}

}  // namespace

// The values are matched to TModelOptions by position, so this list must follow the field order of
// the struct.
TMemBasedLearner::TModelOptions TMemBasedLearner::Options() const {
  return {FComment, FModelName, FNumNearestNb, FDistMode, FScalingMode, FLocModel};
}

// Both loaders call this as their last step, after every check has passed, which is what keeps the
// model unchanged on a failed read. The neighbour count is taken as it is, without
// SetNumNearestNb's limit to the training objects, so callers clamp it to 1..100 first.
void TMemBasedLearner::TakeModel(const TModelOptions &Options, const TDataTable &Table) {
  FComment = Options.Comment;
  FModelName = Options.ModelName;
  FNumNearestNb = Options.NumNearestNb;
  FDistMode = Options.DistMode;
  FScalingMode = Options.ScalingMode;
  FLocModel = Options.LocalModel;
  ModelData->Clone(&Table);
}

bool TMemBasedLearner::StoreModelXML(const QString &FName, const QString &DataID) {
  // The table is written to memory first: a failure here returns before the target file is
  // involved, and its bytes are needed for the choice of the XML declaration.
  QBuffer table;
  table.open(QIODevice::WriteOnly);
  if (!ModelData->WriteToXMLStream(table, false, 10, QStringLiteral("MBLModel"))) return false;
  // The table element comes last because LoadModelXML stops reading at <modeldata>; an option
  // written after it would be ignored.
  const QStringList lines = {
      QStringLiteral("<membasedlearner sig=\"QKTCSuite\" vers=\"1.001\" id=\"%1\">")
          .arg(XMLEscaped(DataID)),
      QStringLiteral("<!-- TMemBasedLearner / Varelo -->"),
      XMLLine("comment", FComment),
      XMLLine("modelname", FModelName),
      XMLLine("numnnb", QString::number(FNumNearestNb)),
      XMLLine("distmode", MBLDistModeNames[FDistMode].toLower()),
      XMLLine("scaling", MBLScalingModeNames[FScalingMode].toLower()),
      XMLLine("locmodel", MBLLocalModelNames[FLocModel].toLower()),
      QStringLiteral("<modeldata>")};
  return SaveThroughTemporary(FName, [&](QIODevice &f) {
    QBuffer head;
    head.open(QIODevice::WriteOnly);
    for (const QString &l : lines) WriteLnToStream(head, l);
    // The declaration is the first line of the file but depends on everything after it, so head
    // and table are complete in memory before it is chosen. Pure ASCII content needs no encoding
    // attribute.
    const bool highBytes = HasHighBytes(head.data()) || HasHighBytes(table.data());
    bool ok = WriteLnToStream(
        f, highBytes ? QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>")
                     : QStringLiteral("<?xml version=\"1.0\"?>"));
    ok = ok && f.write(head.data()) == head.size() && f.write(table.data()) == table.size();
    ok = ok && WriteLnToStream(f, QStringLiteral("</modeldata>"));
    return ok && WriteLnToStream(f, QStringLiteral("</membasedlearner>"));
  });
}

int TMemBasedLearner::LoadModelXML(const QString &FName, QString &DataId) {
  const auto fail = [this](int code, const TReadFailure &failure) {
    FReadFailure = failure;
    return code;
  };
  FReadFailure.Clear();
  DataId.clear();
  TTextFile f;
  if (!f.Open(FName))
    return fail(mfDamaged, TextReadFailure(0, 0, QStringLiteral("the file cannot be opened")));
  // Passes over the first line, where StoreModelXML puts the XML declaration.
  f.ReadLine();
  // The positions in this list are the numbers tested below: 0 is the root element, 3 the table, 7
  // the neighbour count. Reordering or inserting a tag means changing those tests too; the last
  // entry must stay last, since unknown is derived from the size.
  const TStrArray tags = {"membasedlearner", "comment",  "modelname", "modeldata",   "distmode",
                          "scaling",         "locmodel", "numnnb",    "$invalidtag$"};
  const int unknown = int(tags.size()) - 1;
  QString attributes, content;
  int ix;
  qint64 start = 0;
  do {
    // Taken before each tag is read, so after the loop it holds the offset from which the root
    // element was found.
    start = f.Pos();
    ix = ReadXMLTagFromText(f, tags, attributes, content);
  } while (ix != 0 && !f.Eof());
  if (ix != 0) return fail(mfNotAModel, MissingXMLElement(QStringLiteral("membasedlearner"), ""));
  // Only the line number of this record is used; it turns the byte offset into the base line for
  // failures inside the content.
  const int line = FileReadFailureAt(FName, start, QString(), false).Line;
  // Set before the options and the table are read, so after a later failure DataId holds the id of
  // the file although the model is unchanged.
  DataId = GetXMLAttribute(attributes, QStringLiteral("id"));
  // Options go to a copy first, so a damaged file changes nothing.
  TModelOptions o = Options();
  TDataTable table;
  bool tableRead = false;
  int pos = 1;
  QString text;
  for (;;) {
    // Where the next tag begins, for failure records.
    const int at = int(content.indexOf(u'<', pos - 1)) + 1;
    // Moves pos past the tag it has read, which is why the tag's own position is saved in at
    // beforehand.
    ix = ParseXMLTag(content, pos, tags, attributes, text);
    if (ix == 1)
      o.Comment = text;
    else if (ix == 2)
      o.ModelName = text;
    else if (ix == 4)
      o.DistMode = TMBLDistMode(OptionOfName(MBLDistModeNames, text, o.DistMode));
    else if (ix == 5)
      o.ScalingMode = TMBLScalingMode(OptionOfName(MBLScalingModeNames, text, o.ScalingMode));
    else if (ix == 6)
      o.LocalModel = TMBLLocalModel(OptionOfName(MBLLocalModelNames, text, o.LocalModel));
    else if (ix == 7) {
      // Text that is no whole number rejects the file, while a number out of range is only
      // clamped: 0 becomes 1 and 250 becomes 100.
      bool ok = false;
      const int k = text.trimmed().toInt(&ok);
      if (!ok)
        return fail(
            mfDamaged,
            InContent(
                line, content, at,
                QStringLiteral("<numnnb> is %1, expected a whole number").arg(QuotedFound(text))));
      o.NumNearestNb = std::clamp(k, 1, MBLMaxNeighbors);
    } else if (ix == 3) {
      int first = 1;
      tableRead = table.ReadFromXMLString(text, first, QString());
      if (!tableRead) {
        // The table's lines count from its element's content.
        TReadFailure failure = table.LastReadFailure();
        if (failure.Line > 0)
          failure.Line = InContent(line, content, at, QString()).Line + failure.Line - 1;
        FReadFailure = failure;
      }
      break;
    } else if (ix == 0 || ix == unknown) {
      break;
    }
  }
  // A missing table and one that could not be read both end here. The record made in the loop is
  // kept, since it is more exact than the general one.
  if (!tableRead) {
    if (!FReadFailure.IsSet())
      FReadFailure = InContent(line, content, 1, QStringLiteral("no <modeldata> element"));
    return mfNotAModel;
  }
  TakeModel(o, table);
  return mfOK;
}

bool TMemBasedLearner::StoreModelBin(const QString &FName, const QString &DataID) {
  const TDataTable &t = *ModelData;
  return SaveThroughTemporary(FName, [&](QIODevice &f) {
    // The order of the writes is the file format; LoadModelBin reads the same items in the same
    // order, so the two must be changed together.
    bool ok = WriteCountedLine(f, kBinSignature) &&
              WriteCountedLine(f, QStringLiteral("vers=1.001")) &&
              WriteCountedLine(f, QStringLiteral("DataID=") + DataID) &&
              WriteCountedLine(f, FComment) && WriteCountedLine(f, FModelName);
    // Neighbour count, distance, scaling and local model, as plain integers in the order the
    // reader expects.
    for (int v : {FNumNearestNb, int(FDistMode), int(FScalingMode), int(FLocModel)})
      ok = ok && WriteIntToStream(f, v);
    ok = ok && WriteCountedLine(f, t.Comment()) && WriteIntToStream(f, t.NrOfColumns()) &&
         WriteIntToStream(f, t.NrOfRows()) && WriteIntToStream(f, kIdfSlots);
    for (int c = 1; ok && c <= t.NrOfColumns(); ++c) {
      ok = WriteIntToStream(f, int(t.MScaleType(c)));
      // Only categorial columns carry identifier lines, and these have no count in front. The
      // reader decides by the scale it has just read, so the scale must precede them.
      if (t.IsCategorial(c))
        for (int o = 0; ok && o < kIdfSlots; ++o) ok = WriteLnToStream(f, t.NominalID(c, o));
    }
    for (int c = 1; ok && c <= t.NrOfColumns(); ++c)
      ok = WriteCountedLine(f, t.ColName(c).trimmed());
    for (int r = 1; ok && r <= t.NrOfRows(); ++r) ok = WriteCountedLine(f, t.RowName(r).trimmed());
    for (int c = 1; ok && c <= t.NrOfColumns(); ++c) ok = WriteIntToStream(f, t.ColAttrib(c));
    for (int r = 1; ok && r <= t.NrOfRows(); ++r) ok = WriteIntToStream(f, t.RowAttrib(r));
    // Values go row by row, and the cell states follow as one block in the same order, one byte
    // per cell.
    for (int r = 1; ok && r <= t.NrOfRows(); ++r)
      for (int c = 1; ok && c <= t.NrOfColumns(); ++c) ok = WriteExtendedToStream(f, t.Elem(c, r));
    QByteArray states;
    for (int r = 1; r <= t.NrOfRows(); ++r)
      for (int c = 1; c <= t.NrOfColumns(); ++c) states.append(char(t.CellState(c, r)));
    return ok && f.write(states) == states.size();
  });
}

int TMemBasedLearner::LoadModelBin(const QString &FName, QString &DataId) {
  const auto fail = [this](int code, const TReadFailure &failure) {
    FReadFailure = failure;
    return code;
  };
  FReadFailure.Clear();
  QFile file(FName);
  if (!file.open(QIODevice::ReadOnly))
    return fail(mfDamaged, TextReadFailure(0, 0, QStringLiteral("the file cannot be opened")));
  TBinReader in{file};
  const QString signature = in.CountedLine();
  // Tested before the signature is compared, so a file too short to hold one counts as damaged and
  // not as a foreign file.
  if (in.Failed) return fail(mfDamaged, in.EarlyEnd());
  if (signature != kBinSignature)
    return fail(mfNotAModel,
                BinaryReadFailure(0, QStringLiteral("the signature is %1, expected %2")
                                         .arg(QuotedFound(signature), QuotedFound(kBinSignature))));
  // Any other version text is read as the current layout.
  const bool oldIdfOrder = in.CountedLine() == QStringLiteral("vers=1.000");
  QString id = in.CountedLine();
  // The prefix is 7 characters long and stands first, so the first match is the prefix even if the
  // id itself contains the same text.
  const int idAt = id.indexOf(QStringLiteral("dataid="), 0, Qt::CaseInsensitive);
  if (idAt >= 0) id.remove(idAt, 7);
  TModelOptions o;
  o.Comment = in.CountedLine();
  o.ModelName = in.CountedLine();
  o.NumNearestNb = std::clamp(int(in.Int()), 1, MBLMaxNeighbors);
  const qint64 optionsAt = file.pos();
  // Separate declarators are evaluated from left to right, so the three reads follow the file
  // order; as arguments of one call their order would not be fixed.
  const int dist = in.Int(), scaling = in.Int(), local = in.Int();
  if (in.Failed) return fail(mfDamaged, in.EarlyEnd());
  if (dist < 0 || dist > 2 || scaling < 0 || scaling > 1 || local < 0 || local > 3)
    return fail(mfDamaged,
                BinaryReadFailure(optionsAt, QStringLiteral("the distance, scaling and local "
                                                            "model are %1, %2 and %3, expected "
                                                            "0..2, 0..1 and 0..3")
                                                 .arg(dist)
                                                 .arg(scaling)
                                                 .arg(local)));
  TDataTable t;
  t.SetComment(in.CountedLine());
  const qint64 countsAt = file.pos();
  const int nc = in.Int(), nr = in.Int(), nslots = in.Int();
  if (in.Failed) return fail(mfDamaged, in.EarlyEnd());
  // Every cell takes 9 bytes (value and state), so the counts must fit the rest of the file.
  if (nc < 1 || nr < 1 || !in.Plausible(qint64(nc) * nr, 9) || nslots < 0 || nslots > kMaxSlots ||
      !TableStorage(nc, nr).FitsSource(file.bytesAvailable()))
    return fail(mfDamaged,
                BinaryReadFailure(countsAt, QStringLiteral("%1 columns, %2 rows and %3 "
                                                           "identifier slots do not fit the "
                                                           "file")
                                                .arg(nc)
                                                .arg(nr)
                                                .arg(nslots)));
  // Storage is allocated only after the counts have been checked against the bytes left in the
  // file.
  t.Resize(nc, nr);
  for (int c = 1; c <= nc && !in.Failed; ++c) {
    const qint64 scaleAt = file.pos();
    const int scale = in.Int();
    if (!in.Failed && (scale < stUnknown || scale > stRatio))
      return fail(mfDamaged, BinaryReadFailure(scaleAt, QStringLiteral("the scale of column %1 is "
                                                                       "%2, expected 0..4")
                                                            .arg(c)
                                                            .arg(scale)));
    // Must come before IsCategorial, which depends on the scale. After a failed read the value is
    // unchecked, but the table is then discarded.
    t.SetMScaleType(c, TMScaleType(scale));
    if (t.IsCategorial(c))
      for (int i = 1; i <= nslots && !in.Failed; ++i) {
        const QString idf = in.Line();
        // The third line, i = 3, names class 3 in a version 1.000 file and class 2 in later ones,
        // where slot 0 is stored as well.
        if (!idf.isEmpty()) t.SetNominalID(c, oldIdfOrder ? i : i - 1, idf);
      }
  }
  for (int c = 1; c <= nc && !in.Failed; ++c) t.SetColName(c, in.CountedLine());
  for (int r = 1; r <= nr && !in.Failed; ++r) t.SetRowName(r, in.CountedLine());
  for (int c = 1; c <= nc && !in.Failed; ++c) t.SetColAttrib(c, in.Int());
  for (int r = 1; r <= nr && !in.Failed; ++r) t.SetRowAttrib(r, in.Int());
  for (int r = 1; r <= nr && !in.Failed; ++r)
    for (int c = 1; c <= nc; ++c) t.SetElem(c, r, in.Real());
  const qint64 statesAt = file.pos();
  const QByteArray states = file.read(qint64(nc) * nr);
  // Tested before the size of the states, so that an earlier failure is reported at its own
  // offset.
  if (in.Failed) return fail(mfDamaged, in.EarlyEnd());
  if (states.size() != qint64(nc) * nr)
    return fail(mfDamaged,
                BinaryReadFailure(statesAt + states.size(),
                                  QStringLiteral("the file ends inside the cell states")));
  // With 3 columns, row 2 column 1 is byte 3. The cast keeps states from 128 up positive where
  // char is signed.
  for (int r = 1; r <= nr; ++r)
    for (int c = 1; c <= nc; ++c) t.SetCellState(c, r, uint8_t(states[(r - 1) * nc + c - 1]));
  // The caller's id and the model change only from here on, when nothing can fail any more in the
  // reading.
  DataId = id;
  o.DistMode = TMBLDistMode(dist);
  o.ScalingMode = TMBLScalingMode(scaling);
  o.LocalModel = TMBLLocalModel(local);
  TakeModel(o, t);
  return mfOK;
}
