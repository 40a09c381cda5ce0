// The VrloPascal executer: instruction loop, calls, exception handling and native binding.
#include "platform/pascal/psexec.h"

#include "platform/pascal/psruntime.h"

#include <QMetaProperty>
#include <QObject>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Script calls nest on the executer's own stack of activations and frames, up to these limits.
constexpr int kMaxDepth = 100000;
// 1048576 values over all live script frames together, counting those inside local records and
// static arrays. Frames of 10000 values fit 104 times, and the next call overflows long before
// kMaxDepth.
constexpr size_t kMaxFrameValues = size_t(1) << 20;
// Events (a native running a script routine) nest C++ frames; a run may use this much of the
// thread's stack, whatever the build.
constexpr std::ptrdiff_t kMaxStackBytes = 3 << 20;

// Thrown when a stop was requested. Execute lets it pass without looking for handlers, and Guarded
// turns it into FStopped.
struct EPsStop {};

// An exception travelling through script frames.
struct EPsRaise {
  // Leaves Execute when none of its activations has a handler. If a native called from script lies
  // in between, the outer Execute can catch it and search its own handlers.
  TPSExec::TExc Exc;
};

[[noreturn]] void RangeError() {
  throw EPsScriptError("ERangeError", "Index out of range");
}

// dst takes src's value; src is left to be cleared (a dead frame slot or temporary).
inline void MoveValue(TPsValue &dst, TPsValue &src) {
  dst.I = src.I;
  dst.K = src.K;
  // The swap hands the old contents of dst to src, where they are released together with it. The
  // null tests spare plain numbers this work.
  if (!src.S.isNull() || !dst.S.isNull()) dst.S.swap(src.S);
  if (src.B || dst.B) dst.B.swap(src.B);
}

// Integer arithmetic wraps to the size in Extra (0: 64 bits), as stores into narrow types do.
inline int64_t Wrap(uint64_t v, uint8_t size) {
  // The sum arrives unsigned because overflow is defined there in C++. With a signed 32-bit size,
  // 2147483647 + 1 comes out as -2147483648.
  return size ? PsNarrow(int64_t(v), size) : int64_t(v);
}

// Writes the number and the kind alone. S and B stay untouched, which keeps arithmetic free of
// reference counting.
inline void SetInt(TPsValue &d, int64_t v) {
  d.I = v;
  d.K = vkInt;
}
inline void SetReal(TPsValue &d, double v) {
  d.R = v;
  d.K = vkReal;
}
inline void SetBool(TPsValue &d, bool v) {
  d.I = v;
  d.K = vkBool;
}
inline void SetStr(TPsValue &d, QString &&s) {
  d.S = std::move(s);
  d.K = vkString;
  // Drops an array or record the slot held earlier, so that a reused temporary does not keep it
  // alive.
  if (d.B) d.B.reset();
}

// 67108864 elements for one dimension. Strings may be 16 times as long, which still fits the int
// that QString takes.
constexpr int64_t kMaxElements = int64_t(1) << 26;

// fromZero: an open array, indexed from 0 whatever the bounds of the array passed for it
TPsValue &Element(TPsValue &arr, int64_t idx, bool fromZero) {
  TPsBlock *b = PsDeref(arr).B.get();
  // An array that was never given a length has no block, so each index into it is out of range.
  if (!b) RangeError();
  // For array[5..7], index 6 gives position 1, and index 8 gives 3, which the test against the
  // size 3 rejects.
  int64_t i = fromZero ? idx : idx - b->Low;
  if (i < 0 || i >= int64_t(b->Items.size())) RangeError();
  return b->Items[size_t(i)];
}

// The field number was resolved by the compiler through FieldIndex, so there is no range test here
// as there is for elements.
TPsValue &Field(TPsValue &rec, int f) {
  return PsDeref(rec).B->Items[size_t(f)];
}

// A set without a block counts as empty and gets one at the first change. ByValue marks it in the
// same way as a set made by opSetNew.
std::bitset<256> &Bits(TPsValue &set) {
  TPsValue &s = PsDeref(set);
  if (!s.B) {
    s.B = std::make_shared<TPsBlock>();
    s.B->ByValue = true;
    s.K = vkBlock;
  }
  return s.B->Bits;
}

// The bitset holds 0 to 255. Testing first turns 256 into a script error that a handler can catch.
size_t SetBit(int64_t e) {
  if (e < 0 || e > 255) throw EPsScriptError("ERangeError", "Set element out of range");
  return size_t(e);
}

// Works through the dimensions by recursion. SetLength(a, 2, 3) gives dims {2, 3}: level 0 makes
// two items that are arrays, and level 1 gives each of them three elements set to def. Elements
// below the new length keep their values.
void SetLen(TPsValue &v, const std::vector<int64_t> &dims, size_t level, const TPsValue &def) {
  int64_t n = dims[level];
  if (n < 0 || n > kMaxElements) throw EPsScriptError("ERangeError", "Invalid array length");
  // element references hold their block, so a shared block is copied and a live reference
  // never dangles; an unshared one grows in place
  if (!v.B) {
    v.B = std::make_shared<TPsBlock>();
  } else if (v.B.use_count() > 1) {
    v.B = PsCloneBlock(v.B);
  }
  v.K = vkBlock;
  // Remembers the former length, so that just the added items receive the default.
  size_t old = v.B->Items.size();
  v.B->Items.resize(size_t(n));
  for (size_t i = old; i < size_t(n); ++i) {
    if (level + 1 == dims.size()) {
      PsAssign(v.B->Items[i], def);
    } else {
      v.B->Items[i].K = vkBlock;
    }
  }
  if (level + 1 < dims.size()) {
    // Visits the old items too, because the inner length applies to the whole array and not just
    // to the rows added now.
    for (TPsValue &item : v.B->Items) SetLen(item, dims, level + 1, def);
  }
}

// Values a block holds, counting those of the records and static arrays inside it.
size_t ValueCount(const TPsBlock &b) {
  // A record of three fields, one of them a static array of ten, counts 13. Dynamic arrays add
  // nothing beyond their own slot, as their blocks are not ByValue.
  size_t n = b.Items.size();
  for (const TPsValue &v : b.Items) {
    if (v.B && v.B->ByValue) n += ValueCount(*v.B);
  }
  return n;
}

// Strings are counted from 1 and arrays from 0, and both clamp instead of raising. Copying 10
// characters from position 4 of 'hello' gives 'lo'.
TPsValue CopyOf(const TPsValue &src, bool hasRange, int64_t start, int64_t count) {
  if (src.K == vkString) {
    const QString &s = src.S;
    if (start < 1) start = 1;
    if (count < 0 || start > s.size()) return TPsValue::Str(QString(""));
    return TPsValue::Str(s.mid(int(start - 1), int(std::min<int64_t>(count, s.size()))));
  }
  TPsValue r;
  r.K = vkBlock;
  r.B = std::make_shared<TPsBlock>();
  if (!src.B) return r;
  int64_t n = int64_t(src.B->Items.size());
  if (!hasRange) {
    start = 0;
    count = n;
  }
  if (start < 0) start = 0;
  // For five items, start 3 and count 10 leave two items. A start past the end makes the count
  // negative, so the loop does not run and the result is an empty array.
  if (count > n - start) count = n - start;
  for (int64_t i = 0; i < count; ++i) {
    r.B->Items.emplace_back();
    PsAssign(r.B->Items.back(), src.B->Items[size_t(start + i)]);
  }
  return r;
}

}  // namespace

// --- run-time class importer ---

void TPSRuntimeClassImporter::TClass::RegisterConstructor(const QString &name, TPsNative impl) {
  // Names are stored in upper case because Find compares them exactly. Registering a name again
  // replaces the earlier implementation.
  Members.insert(name.toUpper(), std::move(impl));
}

void TPSRuntimeClassImporter::TClass::RegisterMethod(const QString &name, TPsNative impl) {
  Members.insert(name.toUpper(), std::move(impl));
}

void TPSRuntimeClassImporter::TClass::RegisterPropertyHelper(const QString &name, TPsNative read,
                                                             TPsNative write) {
  // The suffixes keep both helpers apart from each other and from a method of the same name. A
  // helper that is not given is not entered, so Find goes on to the parent class for it.
  if (read) Members.insert(name.toUpper() + "@R", std::move(read));
  if (write) Members.insert(name.toUpper() + "@W", std::move(write));
}

// The importer keeps ownership, and the caller uses the returned pointer to register members.
// Adding the same class name again puts an empty class in its place.
TPSRuntimeClassImporter::TClass *TPSRuntimeClassImporter::Add(const QString &name,
                                                              const QString &parentName) {
  auto c = std::make_shared<TClass>();
  c->Name = name.toUpper();
  c->Parent = parentName.toUpper();
  FClasses.insert(c->Name, c);
  return c.get();
}

namespace {

// Goes through the properties one by one because Pascal names ignore case, while Qt's own lookup
// by name does not. Inherited properties are included in the count.
QMetaProperty PublishedProperty(const QObject *o, const QString &name) {
  const QMetaObject *m = o->metaObject();
  for (int i = 0; i < m->propertyCount(); ++i) {
    if (name.compare(QLatin1String(m->property(i).name()), Qt::CaseInsensitive) == 0)
      return m->property(i);
  }
  throw EPsScriptError("Exception", QString("Unknown property %1").arg(name));
}

TPsValue FromVariant(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::Bool:
      return TPsValue::Bool(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return TPsValue::Int(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return TPsValue::Real(v.toDouble());
    case QMetaType::QObjectStar:
      return TPsValue::Object(v.value<QObject *>());
    // Types without a case of their own reach the script as the text QVariant makes of them.
    default:
      return TPsValue::Str(v.toString());
  }
}

QVariant ToVariant(const TPsValue &v) {
  switch (v.K) {
    case vkBool:
      return QVariant(v.I != 0);
    case vkInt:
      return QVariant(qlonglong(v.I));
    case vkReal:
      return QVariant(v.R);
    case vkObject:
      return QVariant::fromValue(static_cast<QObject *>(v.P));
    // Strings, characters and the remaining kinds are handed over as text, and
    // QMetaProperty::write then tries to convert it to the property's type.
    default:
      return QVariant(PsValueToText(v));
  }
}

// Takes a name such as CAPTION@W, drops the two characters of the suffix and keeps just CAPTION.
// The property is looked up at each call, since the actual class of the object is not known
// before.
TPsNative PublishedHelper(const QString &member) {
  bool write = member.endsWith("@W");
  QString name = member.left(member.size() - 2);
  if (write) {
    return [name](TPsCall &c) {
      // Self is an untyped pointer and the cast adjusts nothing, so the value must have been
      // stored as a QObject pointer in the first place.
      auto *o = static_cast<QObject *>(c.Self);
      PublishedProperty(o, name).write(o, ToVariant(c.Arg(c.Count - 1)));
    };
  }
  return [name](TPsCall &c) {
    auto *o = static_cast<QObject *>(c.Self);
    *c.Result = FromVariant(PublishedProperty(o, name).read(o));
  };
}

}  // namespace

// Climbs from the class to its ancestors until one has the member. A registered member anywhere in
// the chain wins over a published Qt property, which serves as a fallback if one class on the way
// is marked Published. The member must come in upper case.
TPsNative TPSRuntimeClassImporter::Find(const QString &className, const QString &member) const {
  QString name = className.toUpper();
  bool published = false;
  // The limit of 64 steps ends the search even if the parent names form a circle.
  for (int guard = 0; !name.isEmpty() && guard < 64; ++guard) {
    auto it = FClasses.constFind(name);
    if (it == FClasses.constEnd()) break;
    auto m = (*it)->Members.constFind(member);
    if (m != (*it)->Members.constEnd()) return *m;
    published = published || (*it)->Published;
    name = (*it)->Parent;
  }
  bool property = member.endsWith("@R") || member.endsWith("@W");
  return published && property ? PublishedHelper(member) : TPsNative();
}

// --- executer ---

TPSExec::TPSExec() {
  // The fixed seed gives each new executer the same sequence. Both generators share one engine, so
  // drawing from one also moves the other on.
  auto engine = std::make_shared<std::mt19937_64>(5489u);
  RandomUniform = [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
  RandomGauss = [engine] { return std::normal_distribution<double>(0, 1)(*engine); };
}

bool TPSExec::LoadProgram(std::shared_ptr<TPsProgram> program,
                          const TPSRuntimeClassImporter *importer) {
  FProgram = std::move(program);
  // The pointer is kept for later searches in FindMember, so the importer must live as long as the
  // executer uses it.
  FImporter = importer;
  FLoadError.clear();
  for (TPsNativeRef &n : FProgram->Natives) {
    if (n.Impl) continue;
    // A name with a dot is CLASS.MEMBER and can come from the importer. A plain routine must have
    // brought its implementation along.
    int dot = n.Name.indexOf('.');
    if (importer && dot > 0) n.Impl = importer->Find(n.Name.left(dot), n.Name.mid(dot + 1));
    if (!n.Impl) {
      FLoadError = QString("Cannot import %1").arg(n.Name);
      // After a failed load there is no program at all, so the run methods return false instead of
      // meeting a native that was not bound.
      FProgram.reset();
      return false;
    }
  }
  // The size of each frame is worked out once here, including nested records and static arrays, so
  // that EnterRoutine can test the limit with one addition.
  FFrameValues.clear();
  for (const TPsRoutine &r : FProgram->Routines) {
    size_t n = r.Frame.size();
    for (int slot : r.BlockSlots) n += ValueCount(*r.Frame[size_t(slot)].B);
    FFrameValues.push_back(n);
  }
  ResetGlobals();
  return true;
}

// PsAssign fills new values from the initial ones in the program, which stay as they were.
// RunScript does not call this, so globals carry over from run to run. Execute holds a pointer
// into FGlobals, so the list must not be rebuilt during a run.
void TPSExec::ResetGlobals() {
  if (!FProgram) return;
  FGlobals.clear();
  for (const TPsValue &g : FProgram->Globals) {
    FGlobals.emplace_back();
    PsAssign(FGlobals.back(), g);
  }
}

int TPSExec::FindProc(const QString &name) const {
  // Routine 0 is the main program and cannot be found by name, in line with RunProc, which refuses
  // index 0.
  for (size_t i = 1; FProgram && i < FProgram->Routines.size(); ++i) {
    if (FProgram->Routines[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  }
  return -1;
}

TPsValue *TPSExec::GetVar(const QString &name) {
  if (!FProgram) return nullptr;
  int i = FProgram->GlobalNames.indexOf(name.toUpper());
  // Global slots are negative: slot -1 is element 0 and slot -3 is element 2.
  return i < 0 ? nullptr : &FGlobals[size_t(-FProgram->GlobalSlots[size_t(i)] - 1)];
}

const std::vector<TPSExec::TFrame> &TPSExec::CallStack() const {
  // The list is rebuilt at each call, outermost activation first, so a reference obtained earlier
  // shows the new contents.
  FStack.clear();
  for (const TActivation &a : FActs) FStack.push_back({a.Routine, a.Pos, a.Fp});
  return FStack;
}

// Levels are the indexes of CallStack, and a negative one means the innermost routine. A result is
// given just while a script runs, since the frames are gone afterwards.
TPsValue *TPSExec::GetLocalVar(const QString &name, int level) {
  if (!FProgram || !FRunning || FActs.empty()) return nullptr;
  if (level < 0) level = int(FActs.size()) - 1;
  if (level >= int(FActs.size())) return nullptr;
  const TActivation &a = FActs[size_t(level)];
  const TPsRoutine &r = FProgram->Routines[size_t(a.Routine)];
  int i = r.LocalNames.indexOf(name.toUpper());
  // For a var parameter this yields the caller's variable and not the reference to it.
  return i < 0 ? nullptr : &PsDeref(a.Fp[r.LocalSlots[size_t(i)]]);
}

// Looks first among the natives the program uses, then the built-in members, then the importer, so
// a member can be found even if the script never mentions it.
TPsNative TPSExec::FindMember(const QString &className, const QString &member) const {
  if (!FProgram) return TPsNative();
  QString key = className.toUpper() + "." + member.toUpper();
  for (const TPsNativeRef &n : FProgram->Natives) {
    if (n.Name == key) return n.Impl;
  }
  auto b = FProgram->BuiltinMembers.find(key);
  if (b != FProgram->BuiltinMembers.end()) return b->second;
  return FImporter ? FImporter->Find(className, member.toUpper()) : TPsNative();
}

bool TPSExec::SetVarToInstance(const QString &name, void *instance) {
  TPsValue *v = GetVar(name);
  if (!v) return false;
  *v = TPsValue::Object(instance);
  return true;
}

QString TPSExec::ExceptionProcName() const {
  if (!FProgram || FErrProc < 0 || FErrProc >= int(FProgram->Routines.size())) return QString();
  return FProgram->Routines[size_t(FErrProc)].Name;
}

bool TPSExec::TranslatePosition(int proc, int pos, int &row, int &col) const {
  if (!FProgram || proc < 0 || proc >= int(FProgram->Routines.size())) return false;
  // entries are made as the code grows, so their positions ascend; the debugger asks at every
  // statement
  const auto &lines = FProgram->Routines[size_t(proc)].Lines;
  // Finds the first entry behind pos, and the one before it covers pos. With entries at 0, 4 and
  // 9, position 6 belongs to the entry at 4.
  const auto next = std::upper_bound(lines.begin(), lines.end(), pos,
                                     [](int p, const TPsLineEntry &l) { return p < l.Pos; });
  if (next == lines.begin()) return false;
  row = std::prev(next)->Row;
  col = std::prev(next)->Col;
  return true;
}

QString TPSExec::CurrentExceptionMessage() const {
  return FHandling.empty() ? QString() : FHandling.back().Message;
}

QString TPSExec::CurrentExceptionClass() const {
  return FHandling.empty() ? QString() : FHandling.back().ClassName;
}

TPsExceptionObject *TPSExec::NewExceptionObject(const QString &className, const QString &message) {
  return static_cast<TPsExceptionObject *>(
      Adopt(std::make_unique<TPsExceptionObject>(className, message)));
}

// FObjects becomes the owner, and the address is the key by which scripts refer to the object. It
// lives until Release or until the next RunScript clears the list.
void *TPSExec::Adopt(std::unique_ptr<TPsEngineObject> obj) {
  void *p = obj.get();
  FObjects[p] = std::move(obj);
  return p;
}

// Looks up the address without touching the object, so it can be asked about nil or about an
// object already released.
bool TPSExec::Live(const void *p) const {
  return FObjects.count(p) != 0;
}

void TPSExec::Release(void *p) {
  FObjects.erase(p);
}

// Follows the parent names upwards from the class of the exception, and a class without a known
// parent ends the walk. EXCEPTION matches whatever was raised. The name to test must be in upper
// case.
bool TPSExec::ExcIs(const TExc &e, const QString &upperClass) const {
  QString c = e.ClassName.toUpper();
  for (int guard = 0; !c.isEmpty() && guard < 64; ++guard) {
    if (c == upperClass) return true;
    c = FProgram->ExceptionParents.value(c);
  }
  return upperClass == "EXCEPTION";
}

// Prepares the state of a run and sorts its outcomes. A stop still counts as success and is marked
// by FStopped, while an exception no handler took gives false with its text and class.
bool TPSExec::Guarded(const std::function<void()> &run) {
  FErrText.clear();
  FErrClass.clear();
  FErrProc = FErrPos = -1;
  FStopRequested = FStopped = false;
  FRunning = true;
  // The address of this local marks where the run's use of the C++ stack begins. RunProc measures
  // the distance from here, which assumes a stack that grows downwards.
  char base;
  FStackBase = &base;
  bool ok = true;
  try {
    run();
  } catch (const EPsStop &) {
    FStopped = true;
  } catch (const EPsRaise &r) {
    FErrText = r.Exc.Message;
    FErrClass = r.Exc.ClassName;
    ok = false;
  }
  FRunning = false;
  return ok;
}

bool TPSExec::RunScript() {
  if (!FProgram) return false;
  // Clears what the last run left behind. Its objects were kept until now, so the host could still
  // look at them after the run ended.
  FHandling.clear();
  FObjects.clear();
  FActs.clear();
  FHandlers.clear();
  FPendings.clear();
  FFrameValuesInUse = 0;
  return Guarded([this] {
    const TPsRoutine &main = FProgram->Routines[0];
    std::vector<TPsValue> frame(main.Frame);
    // Copying the vector copies pointers to the blocks. Without the clone, the script would write
    // into the initial values stored in the program.
    for (int s : main.BlockSlots) frame[size_t(s)].B = PsCloneBlock(frame[size_t(s)].B);
    Execute(0, frame.data());
  });
}

// Lets the host, or a native during a run, call a script routine. The number of arguments must
// match exactly; false means that nothing was run, or that an outermost call ended in an error.
bool TPSExec::RunProc(int routine, std::vector<TPsValue> args, TPsValue *result) {
  if (!FProgram || routine <= 0 || routine >= int(FProgram->Routines.size())) return false;
  const TPsRoutine &r = FProgram->Routines[size_t(routine)];
  if (args.size() != r.Sig.Params.size()) return false;
  auto body = [&] {
    // Lowers the depth again when an exception leaves the body as well.
    struct TDepth {
      int &D;
      ~TDepth() { --D; }
    } depth{++FDepth};
    char probe;
    // Each such call adds C++ frames, unlike a call from script to script, so the real stack use
    // is tested beside the depth.
    if (FDepth > kMaxDepth || FStackBase - &probe > kMaxStackBytes)
      throw EPsScriptError("EStackOverflow", "Stack overflow");
    std::vector<TPsValue> frame(r.Frame);
    for (int s : r.BlockSlots) frame[size_t(s)].B = PsCloneBlock(frame[size_t(s)].B);
    // Parameters take the first slots of a frame, in the same order as EnterRoutine fills them.
    for (size_t i = 0; i < args.size(); ++i) PsAssign(frame[i], args[i]);
    Execute(routine, frame.data());
    if (result && r.ResultSlot >= 0) *result = std::move(frame[size_t(r.ResultSlot)]);
  };
  // an event during a run belongs to that run: its errors end the run
  if (FRunning) {
    // Guarded would reset the error and stop flags of the outer run. Without it, an exception
    // thrown here travels through the native into the outer Execute.
    body();
    return true;
  }
  return Guarded(body);
}

__attribute__((always_inline)) inline TPsValue *TPSExec::PushFrame(const TPsRoutine &r) {
  size_t n = r.Frame.size();
  while (FChunk < FChunks.size() && FChunks[FChunk].Size - FChunks[FChunk].Used < n) ++FChunk;
  if (FChunk == FChunks.size()) {
    // A full chunk is followed by a new one and is not enlarged, because references and frame
    // pointers point into it. A frame larger than 65536 values gets a chunk of its own size.
    TChunk c;
    c.Size = std::max<size_t>(size_t(1) << 16, n);
    c.Values = std::make_unique<TPsValue[]>(c.Size);
    FChunks.push_back(std::move(c));
  }
  TChunk &c = FChunks[FChunk];
  TPsValue *fp = c.Values.get() + c.Used;
  c.Used += n;
  // Strings are copied just where the template has one. This relies on PopFrame having cleared S
  // and B of each slot it gave back.
  for (size_t i = 0; i < n; ++i) {
    const TPsValue &t = r.Frame[i];
    fp[i].I = t.I;
    fp[i].K = t.K;
    if (!t.S.isNull()) fp[i].S = t.S;
  }
  for (int s : r.BlockSlots) fp[s].B = PsCloneBlock(r.Frame[size_t(s)].B);
  return fp;
}

// Frames are popped in reverse order of pushing; strings and blocks are released at once.
__attribute__((always_inline)) inline void TPSExec::PopFrame(TPsValue *fp, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    // A string left here would turn up in the next frame that uses the slot, since PushFrame does
    // not overwrite S with a null string.
    if (!fp[i].S.isNull()) fp[i].S = QString();
    if (fp[i].B) fp[i].B.reset();
  }
  FChunks[FChunk].Used -= n;
  while (FChunk > 0 && FChunks[FChunk].Used == 0) --FChunk;
}

__attribute__((always_inline)) inline void TPSExec::PushActivation(int routine, TPsValue *fp,
                                                                   const TPsCallSite *site) {
  const TPsRoutine &r = FProgram->Routines[size_t(routine)];
  // The present sizes of FHandlers and FPendings become the routine's base line: entries above
  // them belong to it. Pc starts at 0, so resume enters the routine at its first instruction.
  FActs.push_back({routine, fp, 0, 0, FHandlers.size(), FPendings.size(), site, r.Code.data(),
                   r.Frame.size(), FFrameValues[size_t(routine)], r.ResultSlot});
}

__attribute__((always_inline)) inline void TPSExec::PopActivation() {
  const TActivation &a = FActs.back();
  // A routine can end inside a try block, by an error for example, so its leftover handlers and
  // pending actions are dropped here.
  if (FHandlers.size() != a.Handlers) FHandlers.resize(a.Handlers);
  if (FPendings.size() != a.Pendings)
    FPendings.erase(FPendings.begin() + std::ptrdiff_t(a.Pendings), FPendings.end());
  // Without a site, the frame belongs to RunScript or RunProc, which release it and count the
  // depth themselves.
  if (a.Site) {
    PopFrame(a.Fp, a.FrameSize);
    FFrameValuesInUse -= a.FrameValues;
    --FDepth;
  }
  FActs.pop_back();
}

__attribute__((always_inline)) inline void TPSExec::EnterRoutine(const TPsCallSite &cs,
                                                                 TPsValue *fp) {
  size_t values = FFrameValues[size_t(cs.Routine)];
  // Both limits are tested before anything is pushed, so the overflow is raised in the calling
  // routine, with its state unchanged.
  if (FDepth >= kMaxDepth || FFrameValuesInUse + values > kMaxFrameValues)
    throw EPsScriptError("EStackOverflow", "Stack overflow");
  const TPsRoutine &callee = FProgram->Routines[size_t(cs.Routine)];
  TPsValue *frame = PushFrame(callee);
  ++FDepth;
  FFrameValuesInUse += values;
  // The activation exists before the arguments are copied. If copying fails, unwinding finds the
  // new frame and gives it back.
  PushActivation(cs.Routine, frame, &cs);
  TPsValue *gp = FGlobals.data();
  for (size_t i = 0; i < cs.Args.size(); ++i) {
    int s = cs.Args[i];
    TPsValue &a = s >= 0 ? fp[s] : gp[-s - 1];
    if (cs.ByRef[i]) {
      // A reference is passed on as it is, so handing a var parameter to another routine still
      // points at the original variable and no chains arise.
      frame[i].P = a.K == vkRef ? a.P : &a;
      frame[i].K = vkRef;
    } else {
      PsAssign(frame[i], a);
    }
  }
}

void TPSExec::CallNative(const TPsCallSite &cs, TPsValue *fp) {
  TPsValue *gp = FGlobals.data();
  auto V = [ fp, gp ](int s) __attribute__((always_inline))->TPsValue & {
    return s >= 0 ? fp[s] : gp[-s - 1];
  };
  // Up to 32 arguments need no allocation, which covers ordinary calls.
  TPsValue *args[32];
  std::vector<TPsValue *> many;
  TPsValue **argv = args;
  if (cs.Args.size() > 32) {
    many.resize(cs.Args.size());
    argv = many.data();
  }
  for (size_t i = 0; i < cs.Args.size(); ++i) argv[i] = &V(cs.Args[i]);
  // The result is collected apart from its target. In "x := F(x)" the native can still read x
  // after writing the result, and x keeps its value if the native throws.
  TPsValue result;
  TPsCall call;
  call.Args = argv;
  call.Count = int(cs.Args.size());
  call.Result = cs.Result != PsNoSlot ? &result : nullptr;
  call.Exec = this;
  const TPsNativeRef &n = FProgram->Natives[size_t(cs.Native)];
  if (cs.Self != PsNoSlot) {
    call.Self = PsDeref(V(cs.Self)).P;
    // Calling a member of nil raises a script error instead of reaching the native. Free is exempt
    // and does nothing on nil, as Pascal programs expect.
    if (!call.Self && !n.Name.endsWith(".FREE"))
      throw EPsScriptError("EAccessViolation",
                           QString("Nil object reference calling %1").arg(n.Name));
  }
  if (cs.ClassName != PsNoSlot) call.ClassName = &V(cs.ClassName).S;
  if (!call.Self && n.Name.endsWith(".FREE")) return;
  n.Impl(call);
  // Var arguments and the result are brought back to their declared types before the script sees
  // them.
  for (const auto &f : cs.Fits) PsFitToType(f.first < 0 ? result : call.Arg(f.first), f.second);
  if (cs.Result != PsNoSlot) MoveValue(V(cs.Result), result);
}

// Runs one routine to its end in a frame the caller supplies. Calls between script routines stay
// in this loop and just push activations, while a native that runs a script routine starts another
// Execute. Activations below base belong to the outer one and are never popped here.
void TPSExec::Execute(int routine, TPsValue *fp) {
  const size_t base = FActs.size();
  // activations this loop pushed go also when an error or a stop leaves it
  struct TUnwind {
    TPSExec &E;
    size_t Base;
    ~TUnwind() {
      while (E.FActs.size() > Base) E.PopActivation();
    }
  } unwind{*this, base};
  PushActivation(routine, fp, nullptr);
  const TPsInstr *code = FProgram->Routines[size_t(routine)].Code.data();
  int pc = 0;
  // the innermost activation becomes the current routine
  auto resume = [&] {
    const TActivation &a = FActs.back();
    routine = a.Routine;
    fp = a.Fp;
    // For a routine that has just been entered this is 0. For a caller it is the instruction after
    // its opCall, since pc had already moved on when it was saved.
    pc = a.Pc;
    code = a.Code;
  };
  TPsValue *gp = FGlobals.data();
  auto V = [&](int s) __attribute__((always_inline))->TPsValue & {
    return s >= 0 ? fp[s] : gp[-s - 1];
  };
  // Handles a jump out of several try blocks. Except handlers are dropped, but a finally part must
  // run first, so the rest of the way is stored for opEndFinally. With an outer except and an
  // inner finally, remaining starts at 2, the pending entry keeps 1, and the second call drops the
  // except and jumps.
  auto leave = [&](int remaining, int target) {
    while (remaining-- > 0) {
      THandler h = FHandlers.back();
      FHandlers.pop_back();
      if (h.Finally) {
        TPending p;
        p.Kind = TPending::pLeave;
        p.Target = target;
        p.Remaining = remaining;
        FPendings.push_back(p);
        pc = h.Pc;
        return;
      }
    }
    pc = target;
  };
  // The innermost routine with a try block takes the exception e to its except or finally part;
  // the routines without one on the way end.
  auto propagate = [&](const TExc &e) {
    // Equal sizes mean that this activation has no open try block. If it is also the first one of
    // this loop, the exception leaves Execute.
    while (FHandlers.size() == FActs.back().Handlers) {
      if (FActs.size() == base + 1) throw EPsRaise{e};
      PopActivation();
      resume();
    }
    THandler h = FHandlers.back();
    FHandlers.pop_back();
    // except parts left by this exception are over
    while (FHandling.size() > h.Handling) {
      // The objects of abandoned except parts are released, apart from the one now travelling,
      // which may be raised again from its own handler.
      if (FHandling.back().Obj && FHandling.back().Obj != e.Obj) Release(FHandling.back().Obj);
      FHandling.pop_back();
    }
    if (h.Finally) {
      TPending p;
      // The exception waits while the finally part runs, and opEndFinally sends it on.
      p.Kind = TPending::pExc;
      p.Exc = e;
      FPendings.push_back(p);
    } else {
      FHandling.push_back(e);
      // The error counts as handled, so the next one records a position of its own.
      FErrProc = FErrPos = -1;
    }
    pc = h.Pc;
  };
  // The inner loop stays inside one try, so entering it costs nothing per instruction. After a
  // handled exception, this outer loop enters it again at the pc that propagate has set.
  for (;;) {
    try {
      for (;;) {
        const TPsInstr &in = code[pc++];
        switch (in.Op) {
          case opNop:
            break;
          case opLine:
            if (FStopRequested) throw EPsStop();
            // The event comes once in LineInterval statements, and the counter runs just while a
            // callback is set.
            if (OnLine && ++FLinesSinceEvent >= LineInterval) {
              FLinesSinceEvent = 0;
              FCurProc = routine;
              // pc already points behind the current instruction, so its own position is one less.
              FCurPos = pc - 1;
              FActs.back().Pos = FCurPos;
              OnLine(*this);
              // The callback may itself have asked for a stop, which then takes effect before the
              // statement runs.
              if (FStopRequested) throw EPsStop();
            }
            break;
          case opMov:
            PsAssign(V(in.A), V(in.B));
            break;
          case opMovTake:
            // Moves the string or block without copying it and leaves the source without a value
            // to rely on, so it fits temporaries only.
            V(in.A) = std::move(V(in.B));
            break;
          case opMovScalar: {
            TPsValue &d = V(in.A);
            const TPsValue &s = V(in.B);
            d.I = s.I;
            d.K = s.K;
            break;
          }
          case opLoadRef:
            PsAssign(V(in.A), *static_cast<TPsValue *>(V(in.B).P));
            break;
          case opStoreRef:
            PsAssign(*static_cast<TPsValue *>(V(in.A).P), V(in.B));
            break;
          case opAddrOf: {
            TPsValue &b = V(in.B);
            TPsValue &d = V(in.A);
            d.P = b.K == vkRef ? b.P : &b;
            d.K = vkRef;
            break;
          }
          case opNarrow:
            V(in.A).I = PsNarrow(V(in.A).I, in.C);
            break;
          case opAddI:
            SetInt(V(in.A), Wrap(uint64_t(V(in.B).I) + uint64_t(V(in.C).I), in.Extra));
            break;
          case opSubI:
            SetInt(V(in.A), Wrap(uint64_t(V(in.B).I) - uint64_t(V(in.C).I), in.Extra));
            break;
          case opMulI:
            SetInt(V(in.A), Wrap(uint64_t(V(in.B).I) * uint64_t(V(in.C).I), in.Extra));
            break;
          case opDivI:
          case opModI: {
            int64_t x = V(in.B).I, y = V(in.C).I;
            if (y == 0) throw EPsScriptError("EDivByZero", "Division by zero");
            // Dividing the smallest 64-bit integer by -1 overflows and can trap. The quotient is
            // therefore formed by unsigned negation, which wraps, and the remainder is 0 in any
            // case.
            int64_t q = y == -1           ? (in.Op == opDivI ? int64_t(0 - uint64_t(x)) : 0)
                        : in.Op == opDivI ? x / y
                                          : x % y;
            SetInt(V(in.A), q);
            break;
          }
          case opAndI:
            V(in.A).I = V(in.B).I & V(in.C).I;
            // The kind follows the left operand, so the same instruction serves integers and
            // Booleans.
            V(in.A).K = V(in.B).K;
            break;
          case opOrI:
            V(in.A).I = V(in.B).I | V(in.C).I;
            V(in.A).K = V(in.B).K;
            break;
          case opXorI:
            V(in.A).I = V(in.B).I ^ V(in.C).I;
            V(in.A).K = V(in.B).K;
            break;
          case opShlI:
          case opShrI:
            SetInt(V(in.A), PsShift(in.Op == opShlI, V(in.B).I, V(in.C).I, in.Extra));
            break;
          case opNegI:
            SetInt(V(in.A), Wrap(0 - uint64_t(V(in.B).I), in.Extra));
            break;
          case opNotI:
            SetInt(V(in.A), PsNarrow(~V(in.B).I, in.Extra));
            break;
          case opNotB:
            SetBool(V(in.A), V(in.B).I == 0);
            break;
          case opAddR:
            SetReal(V(in.A), V(in.B).R + V(in.C).R);
            break;
          case opSubR:
            SetReal(V(in.A), V(in.B).R - V(in.C).R);
            break;
          case opMulR:
            SetReal(V(in.A), V(in.B).R * V(in.C).R);
            break;
          case opDivR:
            SetReal(V(in.A), V(in.B).R / V(in.C).R);
            break;
          case opNegR:
            SetReal(V(in.A), -V(in.B).R);
            break;
          case opIntToReal:
            SetReal(V(in.A), double(V(in.B).I));
            break;
          case opEqI:
            SetBool(V(in.A), V(in.B).I == V(in.C).I);
            break;
          case opNeI:
            SetBool(V(in.A), V(in.B).I != V(in.C).I);
            break;
          case opLtI:
            SetBool(V(in.A), V(in.B).I < V(in.C).I);
            break;
          case opLeI:
            SetBool(V(in.A), V(in.B).I <= V(in.C).I);
            break;
          case opGtI:
            SetBool(V(in.A), V(in.B).I > V(in.C).I);
            break;
          case opGeI:
            SetBool(V(in.A), V(in.B).I >= V(in.C).I);
            break;
          case opEqR:
            SetBool(V(in.A), V(in.B).R == V(in.C).R);
            break;
          case opNeR:
            SetBool(V(in.A), V(in.B).R != V(in.C).R);
            break;
          case opLtR:
            SetBool(V(in.A), V(in.B).R < V(in.C).R);
            break;
          case opLeR:
            SetBool(V(in.A), V(in.B).R <= V(in.C).R);
            break;
          case opGtR:
            SetBool(V(in.A), V(in.B).R > V(in.C).R);
            break;
          case opGeR:
            SetBool(V(in.A), V(in.B).R >= V(in.C).R);
            break;
          case opEqS:
            SetBool(V(in.A), V(in.B).S == V(in.C).S);
            break;
          case opNeS:
            SetBool(V(in.A), V(in.B).S != V(in.C).S);
            break;
          case opLtS:
            // The comparison goes by UTF-16 code units and heeds case, so 'B' comes before 'a'.
            SetBool(V(in.A), V(in.B).S.compare(V(in.C).S) < 0);
            break;
          case opLeS:
            SetBool(V(in.A), V(in.B).S.compare(V(in.C).S) <= 0);
            break;
          case opGtS:
            SetBool(V(in.A), V(in.B).S.compare(V(in.C).S) > 0);
            break;
          case opGeS:
            SetBool(V(in.A), V(in.B).S.compare(V(in.C).S) >= 0);
            break;
          case opConcat:
            // The sum is complete before it is stored, so the target may also be one of the
            // operands.
            SetStr(V(in.A), QString(V(in.B).S + V(in.C).S));
            break;
          case opAppend: {
            TPsValue &d = V(in.A);
            // Appends in place, which spares a copy of the whole string each time a loop extends
            // it.
            d.S += V(in.B).S;
            d.K = vkString;
            break;
          }
          case opToStr:
            SetStr(V(in.A), QString(QChar(char16_t(V(in.B).I))));
            break;
          case opShortStr: {
            TPsValue &d = PsDeref(V(in.A));
            if (d.S.size() > in.C) d.S.truncate(in.C);
            break;
          }
          case opDyn:
            V(in.A) = PsDynBinary(TPsDynOp(in.Extra), PsDeref(V(in.B)), PsDeref(V(in.C)));
            break;
          case opDynNeg:
            V(in.A) = PsDynNeg(V(in.B));
            break;
          case opDynNot:
            V(in.A) = PsDynNot(V(in.B));
            break;
          case opConvert:
            V(in.A) = PsConvert(V(in.B), TPsConv(in.C));
            break;
          case opJmp:
            // Backward jumps also look at the stop flag, so a loop whose body has no statement can
            // still be stopped.
            if (in.A < pc && FStopRequested) throw EPsStop();
            pc = in.A;
            break;
          case opJmpF:
            if (!V(in.B).I) pc = in.A;
            break;
          case opJmpT:
            if (V(in.B).I) pc = in.A;
            break;
          case opForUp: {
            TPsValue &v = V(in.A);
            // The test comes before the step, so the counter never passes the end value. Going
            // from 1 to 3 it takes the values 1, 2 and 3 and stays at 3, and an end at the largest
            // integer does not overflow.
            if (v.I < V(in.B).I) {
              ++v.I;
              pc = in.C;
            }
            break;
          }
          case opForDown: {
            TPsValue &v = V(in.A);
            if (v.I > V(in.B).I) {
              --v.I;
              pc = in.C;
            }
            break;
          }
          case opCall: {
            const TPsCallSite &cs = FProgram->Calls[size_t(in.A)];
            if (cs.Routine < 0) {
              // A native is finished when this returns, so the loop goes straight on with the next
              // instruction.
              CallNative(cs, fp);
              break;
            }
            // The local pc is the one in use. It must be saved before resume loads the position of
            // the new activation.
            FActs.back().Pc = pc;
            EnterRoutine(cs, fp);
            resume();
            break;
          }
          case opRet:
          case opHalt: {
            // The first activation of this loop has no site. Its result stays in the frame, where
            // RunProc picks it up, and the unwind object removes the activation.
            if (FActs.size() == base + 1) return;
            const TPsCallSite &cs = *FActs.back().Site;
            if (cs.Result != PsNoSlot) {
              TPsValue *callerFp = FActs[FActs.size() - 2].Fp;
              TPsValue &dst = cs.Result >= 0 ? callerFp[cs.Result] : gp[-cs.Result - 1];
              // The result must move out before PopActivation clears the frame it lies in.
              MoveValue(dst, fp[FActs.back().ResultSlot]);
            }
            PopActivation();
            resume();
            break;
          }
          case opLdElem:
            PsAssign(V(in.A), Element(V(in.B), V(in.C).I, in.Extra));
            break;
          case opStElem:
            PsAssign(Element(V(in.A), V(in.B).I, in.Extra), V(in.C));
            break;
          case opRefElem: {
            TPsValue &arr = PsDeref(V(in.B));
            TPsValue *e = &Element(arr, V(in.C).I, in.Extra);
            TPsValue &d = V(in.A);
            d.B = arr.B;  // keeps the element alive when the array is replaced meanwhile
            d.P = e;
            d.K = vkRef;
            break;
          }
          case opLdChar: {
            const QString &s = PsDeref(V(in.B)).S;
            int64_t i = V(in.C).I;
            // Characters count from 1, so in 'abc' the indexes 1 to 3 are valid and 0 is refused.
            if (i < 1 || i > s.size()) RangeError();
            TPsValue &d = V(in.A);
            d.I = s[int(i - 1)].unicode();
            d.K = vkChar;
            break;
          }
          case opStChar: {
            QString &s = PsDeref(V(in.A)).S;
            int64_t i = V(in.B).I;
            if (i < 1 || i > s.size()) RangeError();
            s[int(i - 1)] = QChar(char16_t(V(in.C).I));
            break;
          }
          case opLdFld:
            PsAssign(V(in.A), Field(V(in.B), in.C));
            break;
          case opStFld:
            PsAssign(Field(V(in.A), in.B), V(in.C));
            break;
          case opRefFld: {
            TPsValue &rec = PsDeref(V(in.B));
            TPsValue *f = &Field(rec, in.C);
            TPsValue &d = V(in.A);
            // Holds the record's block, for the same reason as in opRefElem.
            d.B = rec.B;
            d.P = f;
            d.K = vkRef;
            break;
          }
          case opSetNew: {
            TPsValue &d = V(in.A);
            // A new block is made instead of clearing the old one, which another value may still
            // share.
            d.B = std::make_shared<TPsBlock>();
            d.B->ByValue = true;
            d.K = vkBlock;
            break;
          }
          case opSetAdd:
            Bits(V(in.A)).set(SetBit(V(in.B).I));
            break;
          case opSetDel:
            Bits(V(in.A)).reset(SetBit(V(in.B).I));
            break;
          case opSetRange: {
            auto &bits = Bits(V(in.A));
            int64_t lo = V(in.B).I, hi = V(in.C).I;
            // A range such as 5..3 adds nothing. With 250..300, the elements up to 255 are set
            // before 256 raises the range error.
            for (int64_t i = lo; i <= hi; ++i) bits.set(SetBit(i));
            break;
          }
          case opSetOp:
            V(in.A) = PsDynBinary(TPsDynOp(in.Extra), PsDeref(V(in.B)), PsDeref(V(in.C)));
            break;
          case opIn: {
            int64_t e = V(in.B).I;
            TPsValue &s = PsDeref(V(in.C));
            // A value outside 0 to 255 is simply not in the set, whereas adding it would raise an
            // error.
            SetBool(V(in.A), e >= 0 && e < 256 && s.B && s.B->Bits.test(size_t(e)));
            break;
          }
          case opNewArray: {
            const TPsCallSite &cs = FProgram->Calls[size_t(in.B)];
            // The array is built apart from the target, so its old contents can still be read as
            // an element meanwhile.
            auto b = std::make_shared<TPsBlock>();
            b->Items.resize(cs.Args.size());
            for (size_t i = 0; i < cs.Args.size(); ++i) PsAssign(b->Items[i], V(cs.Args[i]));
            TPsValue &d = V(in.A);
            d.B = std::move(b);
            d.K = vkBlock;
            break;
          }
          case opTry:
            // A is the start of the handler, and B is 1 for a finally part. The current depth of
            // FHandling tells propagate which except parts an exception has left.
            FHandlers.push_back({in.A, in.B == 1, FHandling.size()});
            break;
          case opEndTry: {
            bool fin = FHandlers.back().Finally;
            FHandlers.pop_back();
            // When the block ends normally, an entry that asks for nothing is pushed, so
            // opEndFinally finds one to take on each path into the finally part.
            if (fin) FPendings.emplace_back();
            break;
          }
          case opEndFinally: {
            TPending p = FPendings.back();
            // The entry is removed before it is acted on, since propagate and leave may themselves
            // push or drop entries.
            FPendings.pop_back();
            if (p.Kind == TPending::pExc) propagate(p.Exc);
            if (p.Kind == TPending::pLeave) leave(p.Remaining, p.Target);
            break;
          }
          case opLeave:
            leave(in.B, in.A);
            break;
          case opExcIs:
            SetBool(V(in.A), !FHandling.empty() && ExcIs(FHandling.back(), V(in.B).S));
            break;
          case opExcObj: {
            TExc &e = FHandling.back();
            // An object is made just when the script asks for it. An exception raised by the
            // executer otherwise remains a class name and a message.
            if (!e.Obj) e.Obj = NewExceptionObject(e.ClassName, e.Message);
            V(in.A) = TPsValue::Object(e.Obj);
            break;
          }
          case opDoneExcept:
            if (!FHandling.empty()) {
              // The except part is finished, so the object ends with it and the exception that was
              // being handled before becomes the current one again.
              if (FHandling.back().Obj) Release(FHandling.back().Obj);
              FHandling.pop_back();
            }
            break;
          case opRaise: {
            if (in.B == 1) {
              if (FHandling.empty())
                throw EPsScriptError("Exception", "Re-raise outside an exception handler");
              // Copied and removed first, so that unwinding does not take the exception for an
              // abandoned one.
              TExc e = FHandling.back();
              FHandling.pop_back();
              throw EPsRaise{e};
            }
            auto *obj = static_cast<TPsExceptionObject *>(V(in.A).P);
            // The address is checked before the object is read, so raising nil or a released
            // object gives a script error.
            if (!Live(obj)) throw EPsScriptError("EAccessViolation", "Invalid object raised");
            throw EPsRaise{{obj->ClassName, obj->Message, obj}};
          }
          case opLength: {
            const TPsValue &v = PsDeref(V(in.B));
            // A single character has length 1, and an array without a block has length 0.
            int64_t n = v.K == vkString ? v.S.size()
                        : v.K == vkChar ? 1
                        : v.B           ? int64_t(v.B->Items.size())
                                        : 0;
            SetInt(V(in.A), n);
            break;
          }
          case opSetLength: {
            TPsValue &v = PsDeref(V(in.A));
            const TPsCallSite &cs = FProgram->Calls[size_t(in.B)];
            // A missing default slot marks a string. Otherwise C names the value given to new
            // elements, and the site lists one length for each dimension.
            if (in.C == PsNoSlot) {
              int64_t n = V(cs.Args[0]).I;
              // A negative length empties a string, whereas for an array SetLen raises an error.
              if (n < 0) n = 0;
              if (n > kMaxElements * 16)
                throw EPsScriptError("ERangeError", "Invalid string length");
              v.S.resize(int(n), QChar(' '));
              v.K = vkString;
              break;
            }
            std::vector<int64_t> dims;
            for (int a : cs.Args) dims.push_back(V(a).I);
            SetLen(v, dims, 0, V(in.C));
            break;
          }
          case opCopyArr: {
            const TPsCallSite &cs = FProgram->Calls[size_t(in.B)];
            // Three arguments are the source, the start and the count. Other forms copy an array
            // as a whole.
            bool range = cs.Args.size() == 3;
            TPsValue r = CopyOf(PsDeref(V(cs.Args[0])), range, range ? V(cs.Args[1]).I : 0,
                                range ? V(cs.Args[2]).I : 0);
            V(in.A) = std::move(r);
            break;
          }
          case opAbs: {
            const TPsValue &v = V(in.B);
            if (v.K == vkReal) {
              SetReal(V(in.A), std::fabs(v.R));
            } else {
              // Unsigned negation lets the smallest 64-bit integer wrap to itself instead of
              // overflowing.
              SetInt(V(in.A), v.I < 0 ? int64_t(0 - uint64_t(v.I)) : v.I);
            }
            break;
          }
          default:
            // The compiler may assume this is never reached, so an opcode added to the instruction
            // set needs a case above before it is emitted.
            __builtin_unreachable();
        }
      }
    } catch (const EPsStop &) {
      // A stop runs neither except nor finally parts of the script.
      throw;
    } catch (...) {
      // Whatever was thrown is brought into one form, so scripts can catch errors of natives and
      // of the C++ library like their own.
      TExc e;
      try {
        throw;
      } catch (const EPsRaise &r) {
        e = r.Exc;
      } catch (const EPsScriptError &s) {
        e = {s.ClassName, s.Message, nullptr};
      } catch (const std::bad_alloc &) {
        e = {"EOutOfMemory", "Out of memory", nullptr};
      } catch (const std::exception &x) {
        e = {"Exception", QString::fromStdString(x.what()), nullptr};
      } catch (...) {
        e = {"Exception", "Unknown exception in a native routine", nullptr};
      }
      // Just the first error since the last handled one sets the position, and it does so before
      // propagate changes routine and pc. An exception that came through a nested Execute thus
      // keeps its innermost place.
      if (FErrProc < 0) {
        FErrProc = routine;
        FErrPos = pc - 1;
      }
      propagate(e);
    }
  }
}
