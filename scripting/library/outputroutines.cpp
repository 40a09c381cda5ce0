// The output procedures of the function library: FuncMon, FuncMonOut, cout, couts.
#include "scripting/library/functrace.h"
#include "scripting/library/libraryapi.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptstate.h"

// Registers the four output procedures as one provider of library heads, whose natives turn their
// arguments into text for ScriptOut. FuncMon sets the shared switch FuncMonOn, which FuncMonOut
// tests before it writes.
void AddScriptLibraryApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("library output");
  p.LibraryHeads = {
      {"procedure cout (const s: string; const val: variant);",
       [](TPsCall &c) { ScriptOut(CoutText(c.Str(0), c.Arg(1))); }},
      {"procedure couts (s: string);", [](TPsCall &c) { ScriptOut(c.Str(0)); }},
      {"procedure FuncMon (Active: boolean);",
       [](TPsCall &c) {
         FuncMonOn = c.Bool(0);
         ScriptOut(FuncMonOn ? QStringLiteral("FuncMon(TRUE)") : QStringLiteral("FuncMon(FALSE)"));
       }},
      {"procedure FuncMonOut (FuncName: string; Params: array of variant; ReturnValue: integer);",
       [](TPsCall &c) {
         // With monitoring off the call does nothing, so the text is not even built.
         if (FuncMonOn) ScriptOut(FuncMonOutText(c.Str(0), c.Arg(1), c.Int(2)));
       }},
  };
  AddScriptApiProvider(std::move(p));
}
