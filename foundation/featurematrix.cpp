// TFeatureMatrix: shape, properties, typed values and the feature name generator.
#include "foundation/featurematrix.h"

#include "foundation/assignment.h"
#include "foundation/errors.h"
#include "foundation/formatting.h"
#include "foundation/numtotext.h"
#include "foundation/platformtext.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"

#include <QDateTime>

#include <algorithm>
#include <new>

// Keeps a table of features by objects whose cells are texts: a column in FFeatVals for each
// feature, with its property object at the same place in FFeatProps. Callers count both from 1.
// The typed setters test the feature's kind and store a formatted text; the typed getters test and
// parse the text itself, so a number held by a string feature can be read as a number. Cell access
// outside the table does nothing or gives an empty value, while a wrong kind or text raises an
// error. Edits of cells are reported through Changed to OnChange.
const std::array<QString, 5> FeatKindNames = {QStringLiteral("undefined"),
                                              QStringLiteral("integer"), QStringLiteral("double"),
                                              QStringLiteral("string"), QStringLiteral("tristate")};
// Both lists name the kinds in the same order, so a change to one needs the same change in the
// other.
const std::array<QString, 5> FeatKindIdents = {
    QStringLiteral("fkUndefined"), QStringLiteral("fkInteger"), QStringLiteral("fkDouble"),
    QStringLiteral("fkString"), QStringLiteral("fkTriState")};

namespace {

// The empty text counts as a tri-state, so cells that DefaultOf has emptied can still be read.
bool IsTriStateText(const QString &v) {
  const QString t = AsciiLowerCase(v);
  return t.isEmpty() || t == u"true" || t == u"false";
}

QString Quoted(const QString &v) {
  return u'"' + v + u'"';
}

// The current local date and time as the platform's TDateTime.
TDateTime LocalNow() {
  const QDateTime now = QDateTime::currentDateTime();
  // The local clock reading is relabelled as UTC, which has no daylight-saving gaps, so its date
  // and time stay as read.
  return QDateTimeToDateTime(QDateTime(now.date(), now.time(), Qt::UTC));
}

// The number for a <%D..%> or <%I..%> placeholder of width argument w.
QString DecimalField(int n, int w) {
  if (w < 0) return Decimal(n, -w);
  const QString s = QString::number(n);
  if (w == 0) return s;
  // A positive width is exact: 7 in width 3 gets two leading spaces, and 1234 is cut to "234".
  return s.size() >= w ? s.right(w) : QString(w - s.size(), u' ') + s;
}

// Replaces every placeholder of the template; false at the first one it cannot expand.
bool ExpandTemplate(QString &text, int index, int number, TDateTime now) {
  // The search restarts at the front after each replacement. In "f<%D3%>" with number 7, open is 1
  // and close 5, the letter is D and arg "3", and the result is "f", two spaces and "7".
  for (qsizetype open = text.indexOf(QStringLiteral("<%")); open >= 0;
       open = text.indexOf(QStringLiteral("<%"))) {
    const qsizetype close = text.indexOf(QStringLiteral("%>"));
    // Catches a missing end mark (close is -1), one that stands before the start mark, and the
    // overlapping "<%>".
    if (close < open + 2) return false;
    const QChar letter = close > open + 2 ? text[open + 2].toUpper() : QChar();
    const QString arg = text.mid(open + 3, close - open - 3);
    int pos = 1;
    const int w = arg.isEmpty() ? 0 : ScanIntAt(arg, pos);
    QString replacement;
    bool ok = true;
    if (letter == u'D')
      replacement = DecimalField(number, w);
    else if (letter == u'I')
      replacement = DecimalField(index, w);
    else if (letter == u'H')
      replacement = Hex(number, std::max(w, 1));
    else if (letter == u'T')
      replacement = FormatDateTimeText(arg, now);
    else
      replacement = QStringLiteral("###"), ok = false;
    // The "###" goes into the text even on failure; GenerateFeatNames then drops its copy, so no
    // feature gets that name.
    text.replace(open, close + 2 - open, replacement);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

TFeatMatProps::TFeatMatProps(QObject *owner) : QObject(owner) {
  Clear();
}

// The kind becomes fkUndefined, so CheckText refuses texts for this feature until a kind is set.
void TFeatMatProps::Clear() {
  FFeatNum = 0;
  FFeatName = QStringLiteral("undefined");
  FFeatKind = fkUndefined;
  FComment.clear();
  FPresetValues.clear();
  FSorted = false;
  FGUIElem = nullptr;
}

void TFeatMatProps::Assign(const QObject *Source) {
  const TFeatMatProps *src = &AssignSourceAs<TFeatMatProps>(Source);
  FFeatNum = src->FFeatNum;
  FFeatName = src->FFeatName;
  FFeatKind = src->FFeatKind;
  FComment = src->FComment;
  FPresetValues = src->FPresetValues;
  FSorted = src->FSorted;
  FGUIElem = src->FGUIElem;
}

TFeatureMatrix::TFeatureMatrix(QObject *owner) : QObject(owner) {}

// Clear also calls OnChange, so a handler that is still set runs once more during destruction and
// finds an empty matrix.
TFeatureMatrix::~TFeatureMatrix() {
  Clear();
}

void TFeatureMatrix::Changed() {
  if (OnChange) OnChange(this);
}

void TFeatureMatrix::Raise(const QString &msg) const {
  RaiseComponentError<EQKTDStructError>(this, msg);
}

// Changes columns and properties without a notice; the callers send it. On shrinking, FNFeats
// drops first. On growing, the columns come first and FNFeats then rises by one with each property
// object, so an allocation that throws leaves no counted feature without its column or properties.
void TFeatureMatrix::ResizeFeatures(int Value) {
  if (FNFeats > Value) FNFeats = Value;
  FFeatProps.resize(size_t(FNFeats));
  // the column of empty values to copy is made only when columns are added
  if (size_t(Value) > FFeatVals.size())
    FFeatVals.resize(size_t(Value), std::vector<QString>(size_t(FNObjs)));
  else
    FFeatVals.resize(size_t(Value));
  for (; FNFeats < Value; ++FNFeats) FFeatProps.push_back(NewProps());
}

void TFeatureMatrix::ResizeObjects(int Value) {
  // New cells are empty texts whatever the feature's kind; the "0" of numeric features comes from
  // ResetToDefault, ClearObject or ClearFeature.
  for (auto &values : FFeatVals) values.resize(size_t(Value));
  FNObjs = Value;
}

void TFeatureMatrix::SetNFeatures(int Value) {
  if (Value < 0) return;
  ResizeFeatures(Value);
  Changed();
}

void TFeatureMatrix::SetNObjects(int Value) {
  if (Value < 0) return;
  ResizeObjects(Value);
  Changed();
}

bool TFeatureMatrix::Resize(int NFeats, int NObjs) {
  if (NFeats < 0 || NObjs < 0) return false;
  try {
    // Objects go first: in an empty matrix this only sets the count, and the new columns are then
    // made at their final length.
    SetNObjects(NObjs);
    SetNFeatures(NFeats);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

void TFeatureMatrix::Clear() {
  ResizeFeatures(0);
  FNObjs = 0;
  Changed();
}

QString TFeatureMatrix::DefaultOf(int fix) const {
  const TFeatKind k = Kind(fix);
  return k == fkInteger || k == fkDouble ? QStringLiteral("0") : QString();
}

// OnChange runs once per object, after that object's cells are set, and not at all when there are
// no objects.
void TFeatureMatrix::ResetToDefault() {
  for (int o = 1; o <= FNObjs; ++o) {
    for (int f = 1; f <= FNFeats; ++f) Cell(f, o) = DefaultOf(f);
    Changed();
  }
}

std::unique_ptr<TFeatMatProps> TFeatureMatrix::NewProps() {
  // The object has two owners, the unique_ptr and its QObject parent. The member pointers go
  // before the parent's base class deletes its children, and a deleted child leaves its parent's
  // list, so it is freed once.
  return std::make_unique<TFeatMatProps>(this);
}

// A bad index gets the shared scratch object, emptied at each such call: it is never null, but
// what is written to it belongs to no feature and is lost at the next bad index.
TFeatMatProps *TFeatureMatrix::GetFeatProps(int fix) {
  if (ValidFeat(fix)) return FFeatProps[size_t(fix - 1)].get();
  if (!FScratch) FScratch = NewProps();
  FScratch->Clear();
  return FScratch.get();
}

bool TFeatureMatrix::HoldsProps(const TFeatMatProps *Props) const {
  if (Props == FScratch.get()) return true;
  for (const auto &p : FFeatProps)
    if (p.get() == Props) return true;
  return false;
}

void TFeatureMatrix::SetFeatProps(int fix, TFeatMatProps *FeatMatProps) {
  // An object already held here is refused, since a second unique_ptr to it would delete it twice.
  // On refusal the caller keeps ownership; otherwise the matrix takes it and deletes the old
  // object.
  if (!ValidFeat(fix) || !FeatMatProps || HoldsProps(FeatMatProps)) return;
  FeatMatProps->setParent(this);
  FFeatProps[size_t(fix - 1)].reset(FeatMatProps);
  Changed();
}

// Turns 0, 0 into the whole range, clamps other ends and puts them in order: with 5 features, 9
// and 3 become 3 and 5. False only when there are no features, so callers may index FFeatProps
// directly.
bool TFeatureMatrix::ValidRange(int &IxFrom, int &IxTo) const {
  if (FNFeats < 1) return false;
  if (IxFrom == 0 && IxTo == 0) {
    IxFrom = 1;
    IxTo = FNFeats;
  }
  IxFrom = std::clamp(IxFrom, 1, FNFeats);
  IxTo = std::clamp(IxTo, 1, FNFeats);
  if (IxFrom > IxTo) std::swap(IxFrom, IxTo);
  return true;
}

void TFeatureMatrix::SetFeatType(int IxFrom, int IxTo, TFeatKind FeatKind) {
  if (!ValidRange(IxFrom, IxTo)) return;
  // No cell is converted here; texts that do not suit the new kind stay and are met by the
  // getters' own checks.
  for (int i = IxFrom; i <= IxTo; ++i) FFeatProps[size_t(i - 1)]->SetFeatKind(FeatKind);
}

// Numbers run upwards from the lower index, even for a reversed range: features 2 to 4 with
// FirstNum 10 and Delta 5 get 10, 15 and 20.
void TFeatureMatrix::RenumberFeatures(int IxFrom, int IxTo, int FirstNum, int Delta) {
  if (!ValidRange(IxFrom, IxTo)) return;
  for (int i = IxFrom; i <= IxTo; ++i)
    FFeatProps[size_t(i - 1)]->SetFeatNum(FirstNum + (i - IxFrom) * Delta);
}

int TFeatureMatrix::GenerateFeatNames(const QString &Template, int IxFrom, int IxTo, int FirstNum,
                                      int Delta) {
  if (IxFrom == 0 && IxTo == 0) {
    IxFrom = 1;
    IxTo = FNFeats;
  } else if (!ValidFeat(IxFrom) || !ValidFeat(IxTo)) {
    // Ends outside the table are refused here, where ValidRange would clamp them.
    return -1;
  }
  const int lo = std::min(IxFrom, IxTo), hi = std::max(IxFrom, IxTo);
  // Taken once, so that all names of a run carry the same time.
  const TDateTime now = LocalNow();
  for (int i = lo; i <= hi; ++i) {
    QString name = Template;
    // An unknown letter already fails at the first feature, before a name has been set.
    if (!ExpandTemplate(name, i, FirstNum + (i - lo) * Delta, now)) return -2;
    FFeatProps[size_t(i - 1)]->SetFeatName(name);
  }
  return 0;
}

// The first match wins when names repeat; -1 means none, as indexes start at 1.
int TFeatureMatrix::FindFeatName(const QString &Name) const {
  for (int i = 1; i <= FNFeats; ++i)
    if (SameTextAscii(FFeatProps[size_t(i - 1)]->FeatName(), Name)) return i;
  return -1;
}

int TFeatureMatrix::FindFeatNum(int Num) const {
  for (int i = 1; i <= FNFeats; ++i)
    if (FFeatProps[size_t(i - 1)]->FeatNum() == Num) return i;
  return -1;
}

void TFeatureMatrix::CheckText(int fix, const QString &v, bool allowEmptyNumber) const {
  // SetFeatValStr lets a numeric cell be emptied; Fill does not and puts the empty text through
  // the number check too.
  const bool checkNumber = !v.isEmpty() || !allowEmptyNumber;
  switch (Kind(fix)) {
    case fkUndefined:
      // Raise throws, so control never runs on into the integer case.
      Raise(QStringLiteral("feature %1 is undefined").arg(fix));
    case fkInteger:
      if (checkNumber && !IsValidInteger(v))
        Raise(QStringLiteral("feature value ") + Quoted(v) +
              QStringLiteral(" is not a valid integer number"));
      break;
    case fkDouble:
      // The same check as in GetFeatValDouble, so a text taken here passes there too.
      if (checkNumber && !IsValidNumber(v, true, dsDot))
        Raise(QStringLiteral("feature value ") + Quoted(v) +
              QStringLiteral(" is not a valid floating point number"));
      break;
    case fkTriState:
      if (!IsTriStateText(v))
        Raise(QStringLiteral("feature value ") + Quoted(v) +
              QStringLiteral(" is not a valid tri-state value"));
      break;
    case fkString:
      break;
  }
}

QString TFeatureMatrix::GetFeatValStr(int fix, int obj) const {
  if (!ValidCell(fix, obj)) return QString();
  // Reading an undefined feature raises an error, but only after the index check, so a bad index
  // still gives an empty text.
  if (Kind(fix) == fkUndefined) Raise(QStringLiteral("feature %1 is undefined").arg(fix));
  return Cell(fix, obj);
}

void TFeatureMatrix::SetFeatValStr(int fix, int obj, const QString &FeatVal) {
  if (!ValidCell(fix, obj)) return;
  CheckText(fix, FeatVal, true);
  Cell(fix, obj) = FeatVal;
  Changed();
}

int64_t TFeatureMatrix::GetFeatValInt(int fix, int obj) const {
  if (!ValidCell(fix, obj)) return 0;
  const QString &v = Cell(fix, obj);
  if (!IsValidInteger(v)) Raise(QStringLiteral("feature is not an integer"));
  int64_t n = 0;
  // A text that passes the check above can still lie outside 32 bits, though the return type is
  // wider. This raises EConvertError, without the component's name.
  if (!TextToInt64(v, n) || n < INT32_MIN || n > INT32_MAX)
    throw EConvertError(u'\'' + v + QStringLiteral("' is not a valid integer value"));
  return n;
}

void TFeatureMatrix::SetFeatValint(int fix, int obj, int64_t FeatVal) {
  if (!ValidCell(fix, obj)) return;
  // Double features are taken as well as integer and string ones, as a whole number is a valid
  // text for each.
  if (Kind(fix) == fkUndefined || Kind(fix) == fkTriState)
    Raise(QStringLiteral("feature is not of numeric or string type"));
  Cell(fix, obj) = QString::number(FeatVal);
  Changed();
}

double TFeatureMatrix::GetFeatValDouble(int fix, int obj) const {
  if (!ValidCell(fix, obj)) return 0;
  const QString &v = Cell(fix, obj);
  if (!IsValidNumber(v, true, dsDot))
    Raise(QStringLiteral("feature is not a floating point number"));
  double x = 0;
  if (!TextToFloat(v, x))
    throw EConvertError(u'\'' + v + QStringLiteral("' is not a valid floating point value"));
  return x;
}

void TFeatureMatrix::SetFeatValDouble(int fix, int obj, double FeatVal) {
  if (!ValidCell(fix, obj)) return;
  // Integer features are refused here, because a fraction would leave a text their getter rejects.
  if (Kind(fix) != fkDouble && Kind(fix) != fkString)
    Raise(QStringLiteral("feature is not a floating point or string type"));
  Cell(fix, obj) = FloatToStrGeneral(FeatVal);
  Changed();
}

TTriState TFeatureMatrix::GetFeatValTriState(int fix, int obj) const {
  if (!ValidCell(fix, obj)) return tsUndefined;
  const QString &v = Cell(fix, obj);
  if (!IsTriStateText(v)) Raise(QStringLiteral("feature is not a tri-state value"));
  return TextToTriState(v);
}

void TFeatureMatrix::SetFeatValTriState(int fix, int obj, TTriState FeatVal) {
  if (!ValidCell(fix, obj)) return;
  if (Kind(fix) != fkTriState && Kind(fix) != fkString)
    Raise(QStringLiteral("feature is not a tri-state or string type"));
  // The text written must be one that IsTriStateText accepts, or GetFeatValTriState will raise an
  // error on it.
  Cell(fix, obj) = TriStateToText(FeatVal, 0);
  Changed();
}

// Checks nothing: the index goes straight into FFeatVals, so callers must have tested it and the
// kind or text first.
bool TFeatureMatrix::FillText(int fix, const QString &v) {
  std::fill(FFeatVals[size_t(fix - 1)].begin(), FFeatVals[size_t(fix - 1)].end(), v);
  Changed();
  return true;
}

bool TFeatureMatrix::Fill(int fix, const QString &FeatVal) {
  if (!ValidFeat(fix)) return false;
  CheckText(fix, FeatVal, false);
  return FillText(fix, FeatVal);
}

bool TFeatureMatrix::Fill(int fix, int64_t FeatVal) {
  if (!ValidFeat(fix)) return false;
  // Stricter than SetFeatValint, which also writes to double and string features.
  if (Kind(fix) != fkInteger) Raise(QStringLiteral("feature %1 is not an integer number").arg(fix));
  return FillText(fix, QString::number(FeatVal));
}

bool TFeatureMatrix::Fill(int fix, double FeatVal) {
  if (!ValidFeat(fix)) return false;
  if (Kind(fix) != fkDouble)
    Raise(QStringLiteral("feature %1 is not floating point number").arg(fix));
  return FillText(fix, FloatToStrGeneral(FeatVal));
}

bool TFeatureMatrix::Fill(int fix, TTriState FeatVal) {
  if (!ValidFeat(fix)) return false;
  if (Kind(fix) != fkTriState)
    Raise(QStringLiteral("feature %1 is not a tri-state value").arg(fix));
  return FillText(fix, TriStateToText(FeatVal, 0));
}

void TFeatureMatrix::InsertObject(int obj) {
  // The new object goes before obj, so this cannot append one, and an empty matrix stays empty;
  // SetNObjects adds at the end.
  if (obj < 1 || obj > FNObjs) return;
  for (int f = 1; f <= FNFeats; ++f) {
    auto &values = FFeatVals[size_t(f - 1)];
    values.insert(values.begin() + (obj - 1), DefaultOf(f));
  }
  ++FNObjs;
  Changed();
}

void TFeatureMatrix::RemoveObject(int obj) {
  if (obj < 1 || obj > FNObjs) return;
  for (auto &values : FFeatVals) values.erase(values.begin() + (obj - 1));
  --FNObjs;
  Changed();
}

// Property objects keep their places; their contents move with the features.
void TFeatureMatrix::InsertFeature(int feat) {
  // Unlike InsertObject, one place past the end is allowed and appends.
  if (feat < 1 || feat > FNFeats + 1) return;
  FFeatProps.push_back(NewProps());
  ++FNFeats;
  // Runs from the end down so that nothing is overwritten before it is copied: inserting at 2
  // among 3 features copies 3 to 4, then 2 to 3, and clears 2.
  for (int i = FNFeats; i > feat; --i)
    FFeatProps[size_t(i - 1)]->Assign(FFeatProps[size_t(i - 2)].get());
  FFeatProps[size_t(feat - 1)]->Clear();
  FFeatVals.insert(FFeatVals.begin() + (feat - 1), std::vector<QString>(size_t(FNObjs)));
  Changed();
}

void TFeatureMatrix::RemoveFeature(int feat) {
  if (!ValidFeat(feat)) return;
  // Contents move down one place and the last object is deleted, so a pointer held to property
  // object feat now describes the feature that followed.
  for (int i = feat; i < FNFeats; ++i)
    FFeatProps[size_t(i - 1)]->Assign(FFeatProps[size_t(i)].get());
  FFeatProps.pop_back();
  --FNFeats;
  FFeatVals.erase(FFeatVals.begin() + (feat - 1));
  Changed();
}

void TFeatureMatrix::ClearObject(int obj) {
  if (obj < 1 || obj > FNObjs) return;
  for (int f = 1; f <= FNFeats; ++f) Cell(f, obj) = DefaultOf(f);
  Changed();
}

void TFeatureMatrix::ClearFeature(int feat) {
  if (!ValidFeat(feat)) return;
  // Only the cells are reset; name, number and kind stay, and the kind decides between "0" and the
  // empty text.
  std::fill(FFeatVals[size_t(feat - 1)].begin(), FFeatVals[size_t(feat - 1)].end(),
            DefaultOf(feat));
  Changed();
}

void TFeatureMatrix::CopyObject(int Source, int Target) {
  if (Source < 1 || Source > FNObjs || Target < 1 || Target > FNObjs) return;
  // Both cells belong to the same feature, so the text needs no new check against the kind.
  for (int f = 1; f <= FNFeats; ++f) Cell(f, Target) = Cell(f, Source);
  Changed();
}

void TFeatureMatrix::Assign(const QObject *Source) {
  const TFeatureMatrix *src = &AssignSourceAs<TFeatureMatrix>(Source);
  if (src == this) return;
  // Makes a property object for each source feature, which the copies below need. It also calls
  // the old OnChange, while the contents are not yet copied.
  SetNFeatures(src->FNFeats);
  // Set directly, without resizing the columns, because FFeatVals is replaced as a whole below.
  FNObjs = src->FNObjs;
  for (int i = 0; i < FNFeats; ++i) FFeatProps[size_t(i)]->Assign(src->FFeatProps[size_t(i)].get());
  FFeatVals = src->FFeatVals;
  // The handler is copied too, so later edits of this matrix go to the source's handler.
  OnChange = src->OnChange;
}

void TFeatureMatrix::AssignTo(QObject *Dest) const {
  AssignDestAs<TFeatureMatrix>(Dest).Assign(this);
}
