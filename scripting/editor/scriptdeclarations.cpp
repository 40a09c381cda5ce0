// Collecting the declaration texts from the script API table.
#include "scripting/editor/scriptdeclarations.h"

#include "scripting/library/scriptapi.h"

// Gathers the script API's declarations into one set: the heads of the library and host lists,
// each in list order, then items and members, both moved out of a single result.
TScriptDeclarationSet ScriptDeclarationSet() {
  TScriptDeclarationSet set;
  for (int pos = 0; pos < int(ScriptHeads(hlLibrary).size()); ++pos)
    set.LibraryHeads << CompletionHead(hlLibrary, pos);
  for (int pos = 0; pos < int(ScriptHeads(hlHost).size()); ++pos)
    set.HostHeads << CompletionHead(hlHost, pos);
  TScriptDeclarationLines lines = ScriptDeclarationLines();
  set.Items = std::move(lines.Items);
  set.Members = std::move(lines.Members);
  return set;
}
