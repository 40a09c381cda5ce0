// The standard classes and types the engine lacks: TApplication, TMemo/TCustomMemo over a script
// output, TFont, TAlignment, TPenStyle, TWindowState, TNotifyEvent, cl colours, mr results, and
// the COM helpers, which this platform does not have.
#include "scripting/host/hostapi.h"
#include "scripting/library/libraryapi.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptoutput.h"
#include "scripting/library/writerule.h"

#include "foundation/codepage1252.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace {

// Holds only what a script may change. ExeName has no field here, because its getter asks Qt for
// the path at each read.
struct TScriptApplication {
  QString Title = QStringLiteral("Varelo");
};

// Built at the first call and kept until the program ends, so the address given to the script
// variable Application stays valid. Nothing here resets the title, so a value set in one run is
// still there in the next.
TScriptApplication &Application() {
  static TScriptApplication a;
  return a;
}

struct TColorDef {
  const char *Name;
  // Red is in the low byte and blue in the third: clRed is 0x0000FF, clBlue 0xFF0000.
  uint32_t Value;
};

// Two names may share a value, as clSilver and clLtGray do; each row becomes a constant of its
// own. Entries with 0xFF in the top byte carry a running number in place of red, green and blue,
// so they cannot be mixed or split like the others: clBtnFace is number 15.
const TColorDef Colors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
};

// The position is the value scripts see: mrNone is 0, mrOk 1 and mrClose 11. Add new names at the
// end only, since an insertion renumbers those after it.
const char *const ModalResults[] = {"mrNone",  "mrOk",      "mrCancel",   "mrAbort",
                                    "mrRetry", "mrIgnore",  "mrYes",      "mrNo",
                                    "mrAll",   "mrNoToAll", "mrYesToAll", "mrClose"};

const char *const ComHelpers[] = {
    "procedure OleCheck(Result: HResult);",
    "function StringToGUID(const S: string): TGUID;",
    "function CreateComObject(const ClassID: TCLSID): TObject;",
    "function CreateOleObject(const ClassName: string): variant;",
    "function GetActiveOleObject(const ClassName: string): variant;",
};

// Takes whole Pascal heads, which give the compiler the parameter and result types. The runtime
// half registers the same methods by bare name, so a changed head also needs its handler's
// argument positions checked.
void Declare(TPsClass *cls, std::initializer_list<const char *> methods) {
  for (const char *m : methods) cls->RegisterMethod(QString::fromLatin1(m));
}

// Each entry is name, type and access. An indexed property has the value type and then the index
// type in one text: "string integer" for Strings, which returns a string for an integer.
void DeclareProps(
    TPsClass *cls,
    std::initializer_list<std::tuple<const char *, const char *, TPsPropAccess>> props) {
  for (const auto &[name, type, access] : props)
    cls->RegisterProperty(QString::fromLatin1(name), QString::fromLatin1(type), access);
}

void DeclareTypesAndConstants(TPSPascalCompiler &c) {
  c.AddTypeS("TAlignment", "(taLeftJustify, taRightJustify, taCenter)");
  c.AddTypeS("TPenStyle",
             "(psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)");
  c.AddTypeS("TWindowState", "(wsNormal, wsMinimized, wsMaximized)");
  // The order fixes the ordinals, and the memo stores them as plain integers: its default
  // ScrollBars of 3 is ssBoth. Reordering the names would change what stored values mean.
  c.AddTypeS("TScrollStyle", "(ssNone, ssHorizontal, ssVertical, ssBoth)");
  c.AddTypeS("TFontStyle", "(fsBold, fsItalic, fsUnderline, fsStrikeOut)");
  c.AddTypeS("TFontStyles", "set of TFontStyle");
  c.AddTypeS("TNotifyEvent", "procedure (Sender: TObject) of object");
  c.AddTypeS("TModalResult", "integer");
  // The cast to a signed 32-bit value turns entries with the top bit set negative: clScrollBar,
  // 0xFF000000, becomes -16777216, while clNone stays 536870911.
  for (const TColorDef &cl : Colors)
    c.AddConstant(QString::fromLatin1(cl.Name), "TColor", TPsValue::Int(int32_t(cl.Value)));
  for (int i = 0; i < int(std::size(ModalResults)); ++i)
    c.AddConstant(QString::fromLatin1(ModalResults[i]), "integer", TPsValue::Int(i));
  c.AddExceptionClass("EInOutError", "Exception");
}

// TFont and TMemoLines are added before TCustomMemo, whose Font and Lines properties name them as
// their types.
void DeclareClassesOfTheMemo(TPSPascalCompiler &c) {
  TPsClass *font = c.AddClassN(c.FindClass("TPersistent"), "TFont");
  DeclareProps(font, {{"Name", "string", iptRW},
                      {"Size", "integer", iptRW},
                      {"Color", "TColor", iptRW},
                      {"Style", "TFontStyles", iptRW}});

  TPsClass *app = c.AddClassN(c.FindClass("TComponent"), "TApplication");
  Declare(app, {"procedure ProcessMessages;"});
  DeclareProps(app, {{"Title", "string", iptRW}, {"ExeName", "string", iptR}});

  TPsClass *lines = c.AddClassN(c.FindClass("TPersistent"), "TMemoLines");
  Declare(lines, {"function Add(const S: string): Integer;", "procedure Append(const S: string);",
                  "procedure Clear;", "procedure SaveToFile(const FileName: string);"});
  // Count and Strings can only be read; scripts change the lines through Add, Append and Clear, or
  // by assigning Text.
  DeclareProps(
      lines,
      {{"Count", "integer", iptR}, {"Strings", "string integer", iptR}, {"Text", "string", iptRW}});
  // Lets a script write Lines[i] for Lines.Strings[i].
  lines->SetDefaultProperty("Strings");

  TPsClass *memo = c.AddClassN(c.FindClass("TComponent"), "TCustomMemo");
  Declare(memo, {"procedure Clear;"});
  // Font and Lines are read-only as references: a script cannot put another object in their place,
  // but it can change the one it gets.
  DeclareProps(memo, {{"Alignment", "TAlignment", iptRW},
                      {"ScrollBars", "TScrollStyle", iptRW},
                      {"Color", "TColor", iptRW},
                      {"Font", "TFont", iptR},
                      {"Lines", "TMemoLines", iptR},
                      {"ReadOnly", "boolean", iptRW},
                      {"WordWrap", "boolean", iptRW},
                      {"Text", "string", iptRW}});
  // Adds no members. MMOutPut is declared as a TMemo, so it reaches everything through the
  // ancestor.
  c.AddClassN(memo, "TMemo");
}

// The COM unit: its types and the five helpers, which fail on this platform.
void DeclareCom(TPSPascalCompiler &c) {
  // The types come before the helpers, whose heads use HResult, TGUID and TCLSID.
  c.AddTypeS("HResult", "LongInt");
  c.AddTypeS("TGUID", "record D1: LongWord; D2: Word; D3: Word; D4: array[0..7] of Byte; end;");
  c.AddTypeS("TCLSID", "TGUID");
  c.AddTypeS("TIID", "TGUID");
  for (const char *head : ComHelpers) {
    // Captured by value, since the handler outlives this loop. A script that names a helper still
    // compiles; the exception, with this name in its text, comes only when the call is reached.
    const QString name = HeadRoutineName(QString::fromLatin1(head));
    c.AddFunction(QString::fromLatin1(head), [name](TPsCall &) {
      throw EPsScriptError("Exception", name + QStringLiteral(": not supported on this platform"));
    });
  }
}

// Needs a live TScriptMemo in Self, which MMOutPut supplies while a run has it bound.
TScriptMemo &Memo(TPsCall &c) {
  return *static_cast<TScriptMemo *>(c.Self);
}

// Self is the output itself here, not the memo, because the Lines property hands out the memo's
// Output pointer. That pointer may be null, and the check turns it into an exception the script
// can handle.
TScriptOutput &Lines(TPsCall &c) {
  auto *out = static_cast<TScriptOutput *>(c.Self);
  if (!out) throw EPsScriptError("EAccessViolation", QStringLiteral("The memo has no lines"));
  return *out;
}

// Ties a script property to a field given as a pointer to member, while self finds the object for
// the call; so one template serves the font, the memo and the application. The field's C++ type
// chooses the conversion: text, boolean, or else integer, which is how enumerations, colours and
// the style set travel.
template <class T, class Field>
void Prop(TPSRuntimeClassImporter::TClass *k, const char *name, T &(*self)(TPsCall &),
          Field field) {
  k->RegisterPropertyHelper(
      QString::fromLatin1(name),
      [self, field](TPsCall &c) {
        const auto &v = self(c).*field;
        // The deduced type is a const reference, so without decay_t neither comparison would match
        // and a text would fall into the integer branch.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>)
          c.SetStr(v);
        else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>)
          c.SetBool(v);
        else
          c.SetInt(int64_t(v));
      },
      [self, field](TPsCall &c) {
        // Argument 0 of a setter is the new value. The integer branch casts it to the field's own
        // type, so a field of another width needs no code of its own.
        auto &v = self(c).*field;
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>)
          v = c.Str(0);
        else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>)
          v = c.Bool(0);
        else
          v = std::decay_t<decltype(v)>(c.Int(0));
      });
}

// Self is the address the memo's Font property returned. It points into the memo, not to a copy,
// so Font.Size := 12 changes the memo directly, and the font lives no longer than its memo.
TScriptFont &Font(TPsCall &c) {
  return *static_cast<TScriptFont *>(c.Self);
}

// Ignores the call, as there is just one application object; the parameter is there to fit the
// signature Prop expects.
TScriptApplication &App(TPsCall &) {
  return Application();
}

void ImportFontAndApplication(TPSRuntimeClassImporter &x) {
  auto *font = x.Add("TFont", "TPersistent");
  Prop(font, "Name", &Font, &TScriptFont::Name);
  Prop(font, "Size", &Font, &TScriptFont::Size);
  Prop(font, "Color", &Font, &TScriptFont::Color);
  Prop(font, "Style", &Font, &TScriptFont::Style);

  auto *app = x.Add("TApplication", "TComponent");
  // Handles the events waiting in the program, so windows stay responsive during a long script.
  // Other handlers may run before this call returns.
  app->RegisterMethod("ProcessMessages", [](TPsCall &) { QCoreApplication::processEvents(); });
  Prop(app, "Title", &App, &TScriptApplication::Title);
  // The null setter goes with the iptR access in the declaration.
  app->RegisterPropertyHelper(
      "ExeName", [](TPsCall &c) { c.SetStr(QCoreApplication::applicationFilePath()); }, nullptr);
}

void ImportMemoClasses(TPSRuntimeClassImporter &x) {
  auto *lines = x.Add("TMemoLines", "TPersistent");
  lines->RegisterMethod("Add", [](TPsCall &c) {
    Lines(c).Append(c.Str(0));
    // The index of the last line after adding: with 4 lines before and 5 after, the result is 4.
    c.SetInt(Lines(c).LineCount() - 1);
  });
  lines->RegisterMethod("Append", [](TPsCall &c) { Lines(c).Append(c.Str(0)); });
  lines->RegisterMethod("Clear", [](TPsCall &c) { Lines(c).Clear(); });
  lines->RegisterMethod("SaveToFile", [](TPsCall &c) {
    // Supplies two names: Path, where the bytes go, and FileName, the one the error message shows.
    TScriptWriteFile file(c.Str(0));
    // QSaveFile collects the bytes in a temporary file and replaces the target only in its commit,
    // so a failed write leaves an earlier file at that path as it was.
    QSaveFile f(file.Path());
    // The text gets a final line end; an empty text therefore gives a file of 2 bytes.
    const QByteArray bytes = EncodeWin1252(Lines(c).Text() + QStringLiteral("\r\n"));
    // The tests run in this order and stop at the first failure, so a short write is never
    // committed.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
      throw EPsScriptError("EFCreateError",
                           QStringLiteral("Cannot create file \"%1\"").arg(file.FileName()));
    // Reached only after the bytes are in place under Path, since each failure above throws.
    file.Commit();
  });
  lines->RegisterPropertyHelper(
      "Count", [](TPsCall &c) { c.SetInt(Lines(c).LineCount()); }, nullptr);
  lines->RegisterPropertyHelper(
      "Strings",
      [](TPsCall &c) {
        const int i = int(c.Int(0));
        // Indexes count from 0: with 3 lines, 0 to 2 are valid, and -1 or 3 raises before Line is
        // asked.
        if (i < 0 || i >= Lines(c).LineCount())
          throw EPsScriptError("EStringListError",
                               QStringLiteral("List index out of bounds (%1)").arg(i));
        c.SetStr(Lines(c).Line(i));
      },
      nullptr);
  lines->RegisterPropertyHelper(
      "Text", [](TPsCall &c) { c.SetStr(Lines(c).Text()); },
      [](TPsCall &c) {
        // Without the Clear the new text would be added after the old lines.
        Lines(c).Clear();
        Lines(c).Append(c.Str(0));
      });

  auto *memo = x.Add("TCustomMemo", "TComponent");
  memo->RegisterMethod("Clear", [](TPsCall &c) {
    if (Memo(c).Output) Memo(c).Output->Clear();
  });
  Prop(memo, "Alignment", &Memo, &TScriptMemo::Alignment);
  Prop(memo, "ScrollBars", &Memo, &TScriptMemo::ScrollBars);
  Prop(memo, "Color", &Memo, &TScriptMemo::Color);
  Prop(memo, "ReadOnly", &Memo, &TScriptMemo::ReadOnly);
  Prop(memo, "WordWrap", &Memo, &TScriptMemo::WordWrap);
  memo->RegisterPropertyHelper(
      "Font", [](TPsCall &c) { c.SetObject(&Memo(c).Font); }, nullptr);
  memo->RegisterPropertyHelper(
      "Lines", [](TPsCall &c) { c.SetObject(Memo(c).Output); }, nullptr);
  // Without an output the memo's own Text reads as empty and an assignment is dropped, whereas the
  // same access through Lines raises an exception.
  memo->RegisterPropertyHelper(
      "Text", [](TPsCall &c) { c.SetStr(Memo(c).Output ? Memo(c).Output->Text() : QString()); },
      [](TPsCall &c) {
        if (!Memo(c).Output) return;
        Memo(c).Output->Clear();
        Memo(c).Output->Append(c.Str(0));
      });
  x.Add("TMemo", "TCustomMemo");
}

// The compiler's half of the classes: names, types and access. ImportClasses is the runtime half
// with the code, and only equal names link the two, so a member added or renamed in one must be
// changed in the other too. The types go first, because the properties of the classes use them.
void DeclareClasses(TPSPascalCompiler &c) {
  DeclareTypesAndConstants(c);
  DeclareClassesOfTheMemo(c);
  DeclareCom(c);
}

void ImportClasses(TPSExec &, TPSRuntimeClassImporter &x) {
  ImportFontAndApplication(x);
  ImportMemoClasses(x);
}

}  // namespace

void AddHostStandardClasses() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("host standard classes");
  p.Stage = isStandard;
  p.CompileTimeClasses = DeclareClasses;
  p.RuntimeClasses = ImportClasses;
  // The pointers come from functions and not as fixed values because ScriptOutputMemo changes with
  // each run: read here, at program start, it would still be nullptr.
  p.Variables = {
      {"Application", "TApplication", false, [] { return static_cast<void *>(&Application()); }},
      {"self", "TObject", false, {}},
      {"MMOutPut", "TMemo", true, [] { return static_cast<void *>(ScriptOutputMemo); }},
  };
  AddScriptApiProvider(std::move(p));
}

void AddScriptHostApi() {
  static bool added = false;
  if (added) return;
  // Set before the providers are added, so that a call made while they register returns as well
  // and adds nothing twice.
  added = true;
  // Classes, types and constants go in before the function groups, whose heads name script types
  // such as TDouble2DArray.
  AddHostStandardClasses();
  AddScriptTypesAndConstants();
  AddScriptLibraryApi();
  AddScriptTextApi();
  AddScriptFileApi();
  AddScriptRegistryApi();
  AddScriptSystemApi();
  AddHostDataApi();
  AddHostVarSetApi();
  AddArrayFunctionsApi();
  AddMatrixFunctionsApi();
  AddSignalFunctionsApi();
  AddColorFunctionsApi();
  AddStatisticsFunctionsApi();
  AddHostStatisticsFunctions();
}
