// The script functions for registry keys and values. Only HKEY_CURRENT_USER exists on this
// platform: under the other roots keys read as absent and writes do nothing. Every call passes
// the registry rule of scripts first.
#include "foundation/registryhelpers.h"
#include "scripting/library/libraryapi.h"
#include "scripting/library/registryrule.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptargs.h"

namespace {

using C = TPsCall;

// TRegRootKey's values in the order of the predefined root handles.
HKEY RootArg(const C &c, int i) {
  // The script's ordinal is an offset from the first root handle: 0 gives HKEY_CLASSES_ROOT
  // itself, 1 the handle after it. The enumeration's order must therefore stay that of the
  // handles.
  return HKEY(HKEY_CLASSES_ROOT + uint32_t(c.Int(i)));
}

// Takes the root from argument 0, so it suits only heads that begin with RootKey.
bool IsCurrentUser(const C &c) {
  return RootArg(c, 0) == HKEY_CURRENT_USER;
}

// The rule's checks of a call's root, key and value name; they raise when the call is refused,
// and tell whether the root holds anything.
bool MayRead(const C &c) {
  // The check runs before the root is compared, so a refused call raises and never comes back as
  // false. False means only that the root is empty here, which callers turn into an empty result.
  CheckScriptRegistryRead(RootArg(c, 0), c.Str(1));
  return IsCurrentUser(c);
}

bool MayWrite(const C &c) {
  // Argument 2 is read as the value name, so only heads with RootKey, key and value name in that
  // order may use this.
  CheckScriptRegistryWrite(RootArg(c, 0), c.Str(1), c.Str(2));
  return IsCurrentUser(c);
}

bool MayDelete(const C &c) {
  // Deleting a key has its own check, stricter than reading: the program's own key may be read but
  // not deleted.
  CheckScriptRegistryDelete(RootArg(c, 0), c.Str(1));
  return IsCurrentUser(c);
}

// Registry failures end the run as script errors that name them.
template <class F>
void Guarded(F f) {
  // Only ERegistryException is translated; any other exception passes through unchanged.
  try {
    f();
  } catch (const ERegistryException &e) {
    throw EPsScriptError(QStringLiteral("ERegistryException"), e.Message());
  }
}

// The common body of the two listing procedures, which differ only in the function passed as get.
// The list to fill is argument 2.
void FillList(const C &c, int (*get)(HKEY, const QString &, QStringList &)) {
  QStringList *lines = StringListArg(c, 2);
  if (!lines) return;
  // Under a root that holds nothing the list is emptied, so lines left from an earlier call cannot
  // pass for this key's entries.
  if (MayRead(c))
    get(RootArg(c, 0), c.Str(1), *lines);
  else
    lines->clear();
}

}  // namespace

// Each row joins a head, its native and the template of its trace line. The natives read arguments
// by position, so a change to a head's parameters must be carried into the indexes. In the boolean
// functions the check stands left of &&: a refusal raises before the registry is reached, and an
// empty root gives false without calling the registry function.
void AddScriptRegistryApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("library registry");
  p.LibraryHeads = {
      {"function DeleteRegKey (RootKey: TRegRootKey; SubKey: string): boolean;",
       [](C &c) { c.SetBool(MayDelete(c) && DeleteRegKey(RootArg(c, 0), c.Str(1))); },
       "DeleteRegKey ({RootKey:hk},\"{SubKey}\"): {R:b}"},
      {"function DeleteRegValue (RootKey: TRegRootKey; SubKey, ValueID: string): boolean;",
       [](C &c) { c.SetBool(MayWrite(c) && DeleteRegValue(RootArg(c, 0), c.Str(1), c.Str(2))); },
       "DeleteRegValue ({RootKey:hk},\"{SubKey}\",\"{ValueID}\"): {R:b}"},
      {"procedure GetAllRegSubkeys (RootKey: TRegRootKey; RegKey: string; SubKeys: TStringList);",
       [](C &c) { FillList(c, GetAllRegSubkeys); },
       "GetAllRegSubkeys ({RootKey:hk},\"{RegKey}\");"},
      {"procedure GetAllRegValueNames (RootKey: TRegRootKey; RegKey: string; ValueNames: "
       "TStringList);",
       [](C &c) { FillList(c, GetAllRegValueNames); },
       "GetAllRegValueNames ({RootKey:hk},\"{RegKey}\");"},
      {"function GetRegValue (RootKey: TRegRootKey; SubKey, RegEntry: string): string;",
       [](C &c) {
         // An empty root answers with an empty string, and the numeric variants below answer with
         // 0.
         c.SetStr(MayRead(c) ? GetRegValue(RootArg(c, 0), c.Str(1), c.Str(2)) : QString());
       },
       "GetRegValue ({RootKey:hk},\"{SubKey}\",\"{RegEntry}\"): {R}"},
      {"function GetRegValueAsBoolean (RootKey: TRegRootKey; SubKey, RegEntry: string): boolean;",
       [](C &c) {
         c.SetBool(MayRead(c) && GetRegValueAsBoolean(RootArg(c, 0), c.Str(1), c.Str(2)));
       },
       "GetRegValueAsBoolean ({RootKey:hk},\"{SubKey}\",\"{RegEntry}\"): {R:b}"},
      {"function GetRegValueAsDouble (RootKey: TRegRootKey; SubKey, RegEntry: string): double;",
       [](C &c) {
         c.SetReal(MayRead(c) ? GetRegValueAsDouble(RootArg(c, 0), c.Str(1), c.Str(2)) : 0);
       },
       "GetRegValueAsDouble ({RootKey:hk},\"{SubKey}\",\"{RegEntry}\"): {R:r}"},
      {"function GetRegValueAsInt (RootKey: TRegRootKey; SubKey, RegEntry: string): integer;",
       [](C &c) { c.SetInt(MayRead(c) ? GetRegValueAsInt(RootArg(c, 0), c.Str(1), c.Str(2)) : 0); },
       "GetRegValueAsInt ({RootKey:hk},\"{SubKey}\",\"{RegEntry}\"): {R}"},
      {"function RegKeyExists (RootKey: TRegRootKey; SubKey: string): boolean;",
       [](C &c) { c.SetBool(MayRead(c) && RegKeyExists(RootArg(c, 0), c.Str(1))); },
       "RegKeyExists ({RootKey:hk},\"{SubKey}\"): {R:b}"},
      {"function RegValueExists (RootKey: TRegRootKey; SubKey, ValueID: string): boolean;",
       [](C &c) { c.SetBool(MayRead(c) && RegValueExists(RootArg(c, 0), c.Str(1), c.Str(2))); },
       "RegValueExists ({RootKey:hk},\"{SubKey}\",\"{ValueID}\"): {R:b}"},
      {"procedure SetRegValue (RootKey: TRegRootKey; SubKey, ValueID, Value: string);",
       [](C &c) {
         // MayWrite stays outside Guarded because its refusals need no translation. The write
         // itself is wrapped, since a procedure has no result through which to report a failure.
         if (MayWrite(c))
           Guarded([&] { SetRegValue(RootArg(c, 0), c.Str(1), c.Str(2), c.Str(3)); });
       },
       "SetRegValue ({RootKey:hk},\"{SubKey}\",\"{ValueID}\",\"{Value}\");"},
  };
  AddScriptApiProvider(std::move(p));
}
