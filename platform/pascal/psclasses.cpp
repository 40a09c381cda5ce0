// Standard classes of the engine: string lists on QStringList, streams on QFile and QBuffer.
#include "platform/pascal/psclasses.h"

#include "platform/pascal/pscompilerimpl.h"
#include "platform/pascal/psexec.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Gives scripts their string list and stream classes. PsDeclareStandardClasses declares the
// classes to the compiler and fills a map from upper-case member keys to native functions; when a
// script calls a member, its function finds the C++ object through List or Dev, which check the
// reference first, and reads arguments from and writes the result to the TPsCall. Objects are
// handed to the executor with Adopt and given up with Release. Names of files pass through the
// host's hooks before anything is opened. The PsStringListOf group lets other C++ code reach the
// Qt object behind a script reference.
struct TStringsObject : TPsEngineObject {
  QStringList Lines;
  bool Sorted = false;
  bool CaseSensitive = false;
  // Has no effect until Sorted is set. Lines move, so an index taken before the call may no longer
  // fit.
  void Resort() {
    if (Sorted) Lines.sort(CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
  }
};

// Serves file and memory streams alike: Device holds a QFile or a QBuffer, and members that need
// more than QIODevice offers cast it. The stream owns the device, so a file is closed when its
// stream object is destroyed.
struct TStreamObject : TPsEngineObject {
  std::unique_ptr<QIODevice> Device;
};

// Finds the C++ object behind the instance of a call, or raises a script exception.
template <class T>
T *Self(TPsCall &c) {
  // Liveness must be tested before the cast: dynamic_cast reads the object, which a freed
  // reference no longer has.
  if (!c.Exec->Live(c.Self)) throw EPsScriptError("EAccessViolation", "Invalid object reference");
  T *t = dynamic_cast<T *>(static_cast<TPsEngineObject *>(c.Self));
  if (!t) throw EPsScriptError("EInvalidCast", "Invalid class typecast");
  return t;
}

TStringsObject *List(TPsCall &c) {
  return Self<TStringsObject>(c);
}
// The device stays owned by the stream object; the pointer is only good as long as that object
// lives.
QIODevice *Dev(TPsCall &c) {
  return Self<TStreamObject>(c)->Device.get();
}

// Valid indexes run from 0 to the number of lines less 1. The index is tested at 64 bits, before
// callers narrow it to int, so 4294967296 is refused instead of turning into 0.
void RangeCheck(const TStringsObject *l, int64_t i) {
  if (i < 0 || i >= l->Lines.size())
    throw EPsScriptError("EStringListError", QString("List index out of bounds (%1)").arg(i));
}

// The host's resolution of the script's name.
QString Resolved(TPsCall &c, const QString &scriptName) {
  // Without a hook the script's name is used unchanged.
  return c.Exec->ResolveFileName ? c.Exec->ResolveFileName(scriptName) : scriptName;
}

// The name to open: the host's resolution of the script's name, after the host's consent.
QString CheckAccess(TPsCall &c, const QString &scriptName, bool write) {
  const QString name = Resolved(c, scriptName);
  // Consent is asked for the resolved name, the very one returned for opening. Without a hook no
  // consent is needed.
  if (c.Exec->OnFileAccess && !c.Exec->OnFileAccess(name, write))
    throw EPsScriptError("EFOpenError", QString("Access to file \"%1\" refused").arg(name));
  return name;
}

// Opens the script's file for writing through the host: Open gets the name to open.
void WithWriteAccess(TPsCall &c, const QString &scriptName,
                     const std::function<void(const QString &name)> &Open) {
  // A host with an OnFileWrite hook takes over completely: it gets the resolved name and Open, and
  // OnFileAccess is not asked here. Open may therefore receive a name other than the resolved one.
  if (!c.Exec->OnFileWrite) return Open(CheckAccess(c, scriptName, true));
  c.Exec->OnFileWrite(Resolved(c, scriptName), Open);
}

// The whole file, or EFCreateError naming the script's file.
void WriteBytes(TPsCall &c, const QString &scriptName, const QByteArray &bytes) {
  WithWriteAccess(c, scriptName, [&](const QString &name) {
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing file as it was. The message resolves the script's name anew, because name
    // may be one the host chose.
    QSaveFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
      throw EPsScriptError("EFCreateError",
                           QString("Cannot create file \"%1\"").arg(Resolved(c, scriptName)));
  });
}

// 8-bit text files are Windows-1252; a UTF-8 byte order mark selects UTF-8.
QStringList ReadLines(TPsCall &c, const QString &scriptName) {
  const QString name = CheckAccess(c, scriptName, false);
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly))
    throw EPsScriptError("EFOpenError", QString("Cannot open file \"%1\"").arg(name));
  QByteArray bytes = f.readAll();
  QString text;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    // Skips the three bytes of the mark, which would otherwise become a character of the first
    // line.
    text = QString::fromUtf8(bytes.mid(3));
  } else {
    QStringDecoder dec("Windows-1252");
    text = dec(bytes);
  }
  text.replace("\r\n", "\n");
  QStringList lines = text.split('\n');
  // A line break ends a line rather than starting another: "a\r\nb\r\n" splits into a, b and an
  // empty rest, which is dropped. An empty file likewise gives an empty list. Just one such rest
  // goes, so blank lines before it survive.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

// The last line gets a line break too, which ReadLines takes off again. An empty list writes an
// empty file, whereas a single empty line writes one line break, so the two stay distinct when
// read back.
void WriteLines(TPsCall &c, const QString &scriptName, const QStringList &lines) {
  QStringEncoder enc("Windows-1252");
  WriteBytes(c, scriptName, enc(lines.join("\r\n") + (lines.isEmpty() ? "" : "\r\n")));
}

// One row of the tables below. The key is CLASS.MEMBER in upper case, with @R or @W added for
// reading or writing a property.
struct TMember {
  const char *Name;
  TPsNative Impl;
};

// Each string is a Pascal declaration for the compiler. Its parameter order must match the
// argument indexes the native function uses.
void Declare(TPsClass *cls, std::initializer_list<const char *> methods) {
  for (const char *m : methods) cls->RegisterMethod(m);
}

}  // namespace

// Gives nullptr for a dead reference and for an object of another class, without raising a script
// exception. The list still belongs to the object.
QStringList *PsStringListOf(TPSExec &exec, void *obj) {
  if (!exec.Live(obj)) return nullptr;
  auto *l = dynamic_cast<TStringsObject *>(static_cast<TPsEngineObject *>(obj));
  return l ? &l->Lines : nullptr;
}

// A dead reference or an object that is no string list counts as not case-sensitive.
bool PsStringListCaseSensitive(TPSExec &exec, void *obj) {
  if (!exec.Live(obj)) return false;
  auto *l = dynamic_cast<TStringsObject *>(static_cast<TPsEngineObject *>(obj));
  return l && l->CaseSensitive;
}

// As PsStringListOf, but for the device of a stream; callers decide themselves what nullptr means.
QIODevice *PsStreamOf(TPSExec &exec, void *obj) {
  if (!exec.Live(obj)) return nullptr;
  auto *s = dynamic_cast<TStreamObject *>(static_cast<TPsEngineObject *>(obj));
  return s ? s->Device.get() : nullptr;
}

void PsDeclareStandardClasses(TPSPascalCompiler &c, std::map<QString, TPsNative> &impl) {
  TPsClass *obj = c.FindClass("TObject");
  Declare(obj, {"constructor Create;", "procedure Free;", "function ClassName: string;"});
  impl["TOBJECT.CREATE"] = [](TPsCall &k) {
    k.SetObject(k.Exec->Adopt(std::make_unique<TPsEngineObject>()));
  };
  impl["TOBJECT.FREE"] = [](TPsCall &k) { k.Exec->Release(k.Self); };
  impl["TOBJECT.CLASSNAME"] = [](TPsCall &k) {
    // For a dead reference o is null, all the casts below then give null and the answer is
    // "TObject". Both kinds of stream answer "TStream"; an exception gives the name it carries.
    TPsEngineObject *o = k.Exec->Live(k.Self) ? static_cast<TPsEngineObject *>(k.Self) : nullptr;
    if (auto *e = dynamic_cast<TPsExceptionObject *>(o)) return k.SetStr(e->ClassName);
    k.SetStr(dynamic_cast<TStringsObject *>(o)  ? "TStringList"
             : dynamic_cast<TStreamObject *>(o) ? "TStream"
                                                : "TObject");
  };

  TPsClass *strings = c.AddClassN(c.FindClass("TPersistent"), "TStrings");
  Declare(strings,
          {"function Add(const S: string): Integer;", "procedure Append(const S: string);",
           "procedure AddStrings(Strings: TStrings);", "procedure Clear;",
           "procedure Delete(Index: Integer);", "procedure Exchange(Index1, Index2: Integer);",
           "function IndexOf(const S: string): Integer;",
           "procedure Insert(Index: Integer; const S: string);",
           "procedure LoadFromFile(const FileName: string);",
           "procedure SaveToFile(const FileName: string);"});
  strings->RegisterProperty("Count", "Integer", iptR);
  // The second word is the type of the index: a string reached by an Integer here, by a string for
  // Values. An iptRW property needs both an @R and an @W entry in the table below, an iptR one
  // only @R.
  strings->RegisterProperty("Strings", "string Integer", iptRW);
  // Lets a script write l[i] for l.Strings[i].
  strings->SetDefaultProperty("Strings");
  strings->RegisterProperty("Text", "string", iptRW);
  strings->RegisterProperty("CommaText", "string", iptRW);
  strings->RegisterProperty("Names", "string Integer", iptR);
  strings->RegisterProperty("Values", "string string", iptRW);
  TPsClass *list = c.AddClassN(strings, "TStringList");
  Declare(list, {"constructor Create;", "procedure Sort;",
                 "function Find(const S: string; var Index: Integer): Boolean;"});
  list->RegisterProperty("Sorted", "Boolean", iptRW);
  list->RegisterProperty("CaseSensitive", "Boolean", iptRW);

  const TMember listMembers[] = {
      {"TSTRINGLIST.CREATE",
       [](TPsCall &k) { k.SetObject(k.Exec->Adopt(std::make_unique<TStringsObject>())); }},
      {"TSTRINGS.ADD",
       [](TPsCall &k) {
         auto *l = List(k);
         l->Lines << k.Str(0);
         l->Resort();
         // Looked up after sorting, so the result is where the line ended up: adding 'a' to a
         // sorted list of 'b' and 'c' gives 0.
         k.SetInt(l->Lines.indexOf(k.Str(0)));
       }},
      {"TSTRINGS.APPEND", [](TPsCall &k) { List(k)->Lines << k.Str(0); }},
      {"TSTRINGS.ADDSTRINGS",
       [](TPsCall &k) {
         QStringList *other = PsStringListOf(*k.Exec, k.Object(0));
         // An argument that is no live string list adds nothing and raises no error.
         if (other) List(k)->Lines << *other;
       }},
      {"TSTRINGS.CLEAR", [](TPsCall &k) { List(k)->Lines.clear(); }},
      {"TSTRINGS.DELETE",
       [](TPsCall &k) {
         RangeCheck(List(k), k.Int(0));
         List(k)->Lines.removeAt(int(k.Int(0)));
       }},
      {"TSTRINGS.EXCHANGE",
       [](TPsCall &k) {
         RangeCheck(List(k), k.Int(0));
         RangeCheck(List(k), k.Int(1));
         List(k)->Lines.swapItemsAt(int(k.Int(0)), int(k.Int(1)));
       }},
      {"TSTRINGS.INDEXOF",
       [](TPsCall &k) {
         auto *l = List(k);
         // The first match wins, and -1 means none. Case counts only when CaseSensitive is set.
         int i = 0;
         for (const QString &s : l->Lines) {
           if (s.compare(k.Str(0), l->CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
             return k.SetInt(i);
           ++i;
         }
         k.SetInt(-1);
       }},
      {"TSTRINGS.INSERT",
       [](TPsCall &k) {
         auto *l = List(k);
         // An index equal to the number of lines is allowed and appends. Only an index outside
         // that wider range reaches RangeCheck, which then raises the error.
         if (k.Int(0) < 0 || k.Int(0) > l->Lines.size()) RangeCheck(l, k.Int(0));
         l->Lines.insert(int(k.Int(0)), k.Str(1));
       }},
      {"TSTRINGS.LOADFROMFILE", [](TPsCall &k) { List(k)->Lines = ReadLines(k, k.Str(0)); }},
      {"TSTRINGS.SAVETOFILE", [](TPsCall &k) { WriteLines(k, k.Str(0), List(k)->Lines); }},
      {"TSTRINGS.COUNT@R", [](TPsCall &k) { k.SetInt(List(k)->Lines.size()); }},
      {"TSTRINGS.STRINGS@R",
       [](TPsCall &k) {
         RangeCheck(List(k), k.Int(0));
         k.SetStr(List(k)->Lines[int(k.Int(0))]);
       }},
      {"TSTRINGS.STRINGS@W",
       [](TPsCall &k) {
         RangeCheck(List(k), k.Int(0));
         List(k)->Lines[int(k.Int(0))] = k.Str(1);
       }},
      {"TSTRINGS.TEXT@R",
       [](TPsCall &k) {
         const QStringList &l = List(k)->Lines;
         // Each line ends in a line break, the last one included: 'a' and 'b' give "a\r\nb\r\n".
         // An empty list gives an empty string, not a lone break.
         k.SetStr(l.isEmpty() ? QString("") : l.join("\r\n") + "\r\n");
       }},
      {"TSTRINGS.TEXT@W",
       [](TPsCall &k) {
         QString t = k.Str(0);
         // Splits as ReadLines does, so a closing line break adds no empty line and text read from
         // one list gives the same lines in another.
         t.replace("\r\n", "\n");
         QStringList l = t.split('\n');
         if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
         List(k)->Lines = l;
       }},
      {"TSTRINGS.COMMATEXT@R",
       [](TPsCall &k) {
         QStringList out;
         // Taken by value because replace changes the string in place, and the list must keep its
         // own.
         for (QString s : List(k)->Lines) {
           // Separators and quotes inside an item force quoting, and so does an empty item, which
           // would vanish between two commas. A quote within is doubled: say "hi" becomes "say
           // ""hi""".
           bool quote = s.contains(' ') || s.contains(',') || s.contains('"') || s.isEmpty();
           out << (quote ? "\"" + s.replace("\"", "\"\"") + "\"" : s);
         }
         k.SetStr(out.join(','));
       }},
      {"TSTRINGS.COMMATEXT@W",
       [](TPsCall &k) {
         QStringList items;
         QString t = k.Str(0), cur;
         // any records that an item has begun even if cur is empty. So "" in quotes yields an
         // empty item, while in 'a, b' the comma closes a and the blank after it, finding neither
         // text nor any, adds nothing.
         bool inQuote = false, any = false;
         for (int i = 0; i < t.size(); ++i) {
           QChar ch = t[i];
           if (inQuote) {
             // A doubled quote inside quotes stands for one character; the extra step skips its
             // second half, which would otherwise end the quoted part.
             if (ch == '"' && i + 1 < t.size() && t[i + 1] == '"') {
               cur += '"';
               ++i;
             } else if (ch == '"') {
               inQuote = false;
             } else {
               cur += ch;
             }
           } else if (ch == '"') {
             inQuote = any = true;
           } else if (ch == ',' || ch == ' ') {
             if (any || !cur.isEmpty()) items << cur;
             cur.clear();
             any = false;
           } else {
             cur += ch;
             any = true;
           }
         }
         // The last item has no separator behind it to close it.
         if (any || !cur.isEmpty()) items << cur;
         List(k)->Lines = items;
       }},
      {"TSTRINGS.NAMES@R",
       [](TPsCall &k) {
         RangeCheck(List(k), k.Int(0));
         const QString &s = List(k)->Lines[int(k.Int(0))];
         // section returns the whole string when there is no '=', hence the test; such a line has
         // no name.
         k.SetStr(s.contains('=') ? s.section('=', 0, 0) : QString(""));
       }},
      {"TSTRINGS.VALUES@R",
       [](TPsCall &k) {
         for (const QString &s : List(k)->Lines) {
           if (s.section('=', 0, 0).compare(k.Str(0), Qt::CaseInsensitive) == 0 && s.contains('='))
             return k.SetStr(s.section('=', 1));
         }
         k.SetStr(QString(""));
       }},
      {"TSTRINGS.VALUES@W",
       [](TPsCall &k) {
         QStringList &l = List(k)->Lines;
         for (QString &s : l) {
           if (s.contains('=') &&
               s.section('=', 0, 0).compare(k.Str(0), Qt::CaseInsensitive) == 0) {
             // s refers into the list, so this rewrites the line where it stands, with the name
             // spelled as the script gave it now. Only when no line has the name is one appended.
             s = k.Str(0) + "=" + k.Str(1);
             return;
           }
         }
         l << k.Str(0) + "=" + k.Str(1);
       }},
      {"TSTRINGLIST.SORT",
       [](TPsCall &k) {
         auto *l = List(k);
         // Sorts once and leaves Sorted alone, so lines added later are not put in order.
         l->Lines.sort(l->CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
       }},
      {"TSTRINGLIST.FIND",
       [](TPsCall &k) {
         auto *l = List(k);
         int i = 0;
         // Stops at the first line not less than the text, which finds it only if the lines are in
         // order under the same case rule. In 'a', 'c' a search for 'b' stops at 1 and reports
         // False with 1 as the place to insert; if all lines are less, the index is the number of
         // lines.
         for (; i < l->Lines.size(); ++i) {
           int cmp = l->Lines[i].compare(
               k.Str(0), l->CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
           if (cmp >= 0) break;
         }
         // The bound is tested first because i may be one past the last line.
         bool found = i < l->Lines.size() &&
                      l->Lines[i].compare(k.Str(0), l->CaseSensitive ? Qt::CaseSensitive
                                                                     : Qt::CaseInsensitive) == 0;
         // Index is a var parameter: Arg follows the reference, so the caller's variable is
         // assigned, found or not.
         k.Arg(1) = TPsValue::Int(i);
         k.SetBool(found);
       }},
      {"TSTRINGLIST.SORTED@R", [](TPsCall &k) { k.SetBool(List(k)->Sorted); }},
      {"TSTRINGLIST.SORTED@W",
       [](TPsCall &k) {
         List(k)->Sorted = k.Bool(0);
         // Setting True sorts the lines at once; setting False keeps their present order.
         List(k)->Resort();
       }},
      {"TSTRINGLIST.CASESENSITIVE@R", [](TPsCall &k) { k.SetBool(List(k)->CaseSensitive); }},
      {"TSTRINGLIST.CASESENSITIVE@W", [](TPsCall &k) { List(k)->CaseSensitive = k.Bool(0); }},
  };
  for (const TMember &m : listMembers) impl[m.Name] = m.Impl;

  // The values are made to be combined: TFILESTREAM.CREATE reads the access from the low two bits
  // and creation from the bits of 0xFF00. The share values lie outside both masks and do not
  // change how the file is opened.
  for (const auto &fm :
       std::initializer_list<std::pair<const char *, int>>{{"fmCreate", 0xFF00},
                                                           {"fmOpenRead", 0},
                                                           {"fmOpenWrite", 1},
                                                           {"fmOpenReadWrite", 2},
                                                           {"fmShareCompat", 0},
                                                           {"fmShareExclusive", 0x10},
                                                           {"fmShareDenyWrite", 0x20},
                                                           {"fmShareDenyRead", 0x30},
                                                           {"fmShareDenyNone", 0x40},
                                                           {"soFromBeginning", 0},
                                                           {"soFromCurrent", 1},
                                                           {"soFromEnd", 2}})
    c.AddConstant(fm.first, "Word", TPsValue::Int(fm.second));
  TPsClass *stream = c.AddClassN(obj, "TStream");
  Declare(stream, {"function Read(var Buffer: string; Count: LongInt): LongInt;",
                   "function Write(const Buffer: string; Count: LongInt): LongInt;",
                   "function Seek(Offset: Int64; Origin: Word): Int64;",
                   "function CopyFrom(Source: TStream; Count: Int64): Int64;"});
  stream->RegisterProperty("Position", "Int64", iptRW);
  stream->RegisterProperty("Size", "Int64", iptRW);
  // Deriving both classes from TStream lets one set of TSTREAM functions work on either device.
  TPsClass *file = c.AddClassN(stream, "TFileStream");
  Declare(file, {"constructor Create(const FileName: string; Mode: Word);"});
  TPsClass *mem = c.AddClassN(stream, "TMemoryStream");
  Declare(mem, {"constructor Create;", "procedure Clear;",
                "procedure LoadFromFile(const FileName: string);",
                "procedure SaveToFile(const FileName: string);"});

  // Buffers are strings whose characters carry one byte each, as in the original engine.
  const TMember streamMembers[] = {
      {"TFILESTREAM.CREATE",
       [](TPsCall &k) {
         int mode = int(k.Int(1));
         // Creation takes precedence over the access bits. A mode of 0x20 alone has neither a
         // creation nor an access bit and so opens for reading only.
         bool create = (mode & 0xFF00) == 0xFF00;
         int access = mode & 3;
         QIODevice::OpenMode m = create        ? QIODevice::ReadWrite | QIODevice::Truncate
                                 : access == 0 ? QIODevice::ReadOnly
                                 : access == 1 ? QIODevice::WriteOnly
                                               : QIODevice::ReadWrite;
         // Lives outside the lambda because the host's hook may be what calls it. The lambda holds
         // references to locals, so it must not be kept beyond this function.
         std::unique_ptr<QFile> f;
         const auto open = [&](const QString &name) {
           f = std::make_unique<QFile>(name);
           if (!f->open(m))
             throw EPsScriptError(create ? "EFCreateError" : "EFOpenError",
                                  QString(create ? "Cannot create file \"%1\""
                                                 : "Cannot open file \"%1\"")
                                      .arg(Resolved(k, k.Str(0))));
         };
         // Creating or writing goes through the host's writing hook; plain reading needs only its
         // consent. Either way open must have run before the stream object takes over f.
         if (create || access != 0)
           WithWriteAccess(k, k.Str(0), open);
         else
           open(CheckAccess(k, k.Str(0), false));
         auto s = std::make_unique<TStreamObject>();
         s->Device = std::move(f);
         k.SetObject(k.Exec->Adopt(std::move(s)));
       }},
      {"TMEMORYSTREAM.CREATE",
       [](TPsCall &k) {
         auto b = std::make_unique<QBuffer>();
         // A device must be open before it can be read or written; the buffer stays open for the
         // life of the stream.
         b->open(QIODevice::ReadWrite);
         auto s = std::make_unique<TStreamObject>();
         s->Device = std::move(b);
         k.SetObject(k.Exec->Adopt(std::move(s)));
       }},
      {"TSTREAM.READ",
       [](TPsCall &k) {
         // A negative count reads nothing. Fewer bytes than asked may come back at the end of the
         // data, so the script must go by the result. Latin-1 maps each byte to the character of
         // the same number, so no byte is lost.
         QByteArray bytes = Dev(k)->read(std::max<int64_t>(0, k.Int(1)));
         k.Arg(0) = TPsValue::Str(QString::fromLatin1(bytes));
         k.SetInt(bytes.size());
       }},
      {"TSTREAM.WRITE",
       [](TPsCall &k) {
         // Converted before cutting, so Count counts bytes; a count beyond the string writes all
         // of it, a negative one nothing.
         QByteArray bytes = k.Str(0).toLatin1().left(int(std::max<int64_t>(0, k.Int(1))));
         k.SetInt(Dev(k)->write(bytes));
       }},
      {"TSTREAM.SEEK",
       [](TPsCall &k) {
         QIODevice *d = Dev(k);
         // Origin 1 counts from the current position, 2 from the end, and other values from the
         // start.
         int64_t base = k.Int(1) == 1 ? d->pos() : k.Int(1) == 2 ? d->size() : 0;
         // Only negative targets are pulled back, to 0. With 10 bytes and position 4, an offset of
         // -6 from there gives 0, while 5 from the end gives 15, since the upper bound grows with
         // the target.
         d->seek(std::clamp<int64_t>(base + k.Int(0), 0,
                                     std::max<int64_t>(d->size(), base + k.Int(0))));
         k.SetInt(d->pos());
       }},
      {"TSTREAM.COPYFROM",
       [](TPsCall &k) {
         QIODevice *src = PsStreamOf(*k.Exec, k.Object(0));
         if (!src) throw EPsScriptError("EAccessViolation", "Invalid object reference");
         // A count of 0 means the whole source from its start; any other count copies from where
         // the source stands.
         if (k.Int(1) == 0) src->seek(0);
         QByteArray bytes = src->read(k.Int(1) == 0 ? src->size() : k.Int(1));
         k.SetInt(Dev(k)->write(bytes));
       }},
      {"TSTREAM.POSITION@R", [](TPsCall &k) { k.SetInt(Dev(k)->pos()); }},
      {"TSTREAM.POSITION@W", [](TPsCall &k) { Dev(k)->seek(std::max<int64_t>(0, k.Int(0))); }},
      {"TSTREAM.SIZE@R", [](TPsCall &k) { k.SetInt(Dev(k)->size()); }},
      {"TSTREAM.SIZE@W",
       [](TPsCall &k) {
         QIODevice *d = Dev(k);
         int64_t n = std::max<int64_t>(0, k.Int(0));
         // QIODevice cannot change its size, so the concrete device is sought; the two casts
         // exclude each other.
         if (auto *f = dynamic_cast<QFile *>(d)) f->resize(n);
         if (auto *b = dynamic_cast<QBuffer *>(d)) b->buffer().resize(int(n));
       }},
      {"TMEMORYSTREAM.CLEAR",
       [](TPsCall &k) {
         // The cast relies on TMEMORYSTREAM.CREATE having put a QBuffer in Device.
         auto *b = static_cast<QBuffer *>(Dev(k));
         b->buffer().clear();
         // The old position could lie beyond the emptied data.
         b->seek(0);
       }},
      {"TMEMORYSTREAM.LOADFROMFILE",
       [](TPsCall &k) {
         const QString name = CheckAccess(k, k.Str(0), false);
         QFile f(name);
         if (!f.open(QIODevice::ReadOnly))
           throw EPsScriptError("EFOpenError", QString("Cannot open file \"%1\"").arg(name));
         // The buffer is touched only once the file is open, so a refused or missing file leaves
         // the old contents. Reading then starts at the first byte.
         auto *b = static_cast<QBuffer *>(Dev(k));
         b->buffer() = f.readAll();
         b->seek(0);
       }},
      {"TMEMORYSTREAM.SAVETOFILE",
       [](TPsCall &k) { WriteBytes(k, k.Str(0), static_cast<QBuffer *>(Dev(k))->buffer()); }},
  };
  for (const TMember &m : streamMembers) impl[m.Name] = m.Impl;
  // Declared so that a script can name these classes when it handles the errors raised above.
  for (const char *e : {"EStringListError", "EFOpenError", "EFCreateError", "EInvalidCast"})
    c.AddExceptionClass(e, "Exception");
}
