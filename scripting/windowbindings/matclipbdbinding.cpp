// The script class TMatClipBd: the scripts' handle on the matrix clipboard, the global variable
// MatClipBd. A table written into a slot is copied: the slot never shows a script's table.
#include "scripting/windowbindings/matclipbdbinding.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/matclipbd.h"
#include "dataedit/matclipboardops.h"
#include "datatable/datatable.h"
#include "scripting/bindings/bindinghelpers.h"
#include "shell/windowregistry.h"

namespace {

TMatClipBd &H(const TPsCall &c) {
  return ScriptSelf<TMatClipBd>(c);
}

// Slots 1 .. 8 and the master page 0 take a copy; other indices change nothing.
void CopyIntoSlot(TMatClipBd &Handle, int Slot, const TDataTable *Table) {
  if (!Table || Slot < 0 || Slot > MatClipSlots) return;
  TDataTable *own = Handle.GetClipBd(Slot);
  if (own && own != Table) own->CopyContentsFrom(Table);
}

std::vector<TBindingRow> Methods() {
  return {
      {"procedure Move (xpos, ypos: integer);",
       [](TPsCall &c) { H(c).Move(ArgI(c, 0), ArgI(c, 1)); }, bkTraced, dfNone,
       "MatClipBd.Move([{xpos,ypos}]);"},
      {"procedure Reset;", [](TPsCall &c) { H(c).Reset(); }, bkTraced, dfNone, "MatClipBd.Reset;"},
      {"procedure Resize (wid, hgt: integer);",
       [](TPsCall &c) { H(c).Resize(ArgI(c, 0), ArgI(c, 1)); }, bkTraced, dfNone,
       "MatClipBd.Resize([{wid,hgt}]);"},
      {"procedure Show;", [](TPsCall &c) { H(c).Show(); }, bkTraced, dfNone, "MatClipBd.Show;"},
  };
}

std::vector<TPropertyRow> Properties() {
  return {
      {"ClipBd", "TDataTable integer", [](TPsCall &c) { c.SetObject(H(c).GetClipBd(ArgI(c, 0))); },
       [](TPsCall &c) { CopyIntoSlot(H(c), ArgI(c, 0), ScriptArg<TDataTable>(c, 1)); }},
      {"Caption", "string integer", [](TPsCall &c) { c.SetStr(H(c).GetCaption(ArgI(c, 0))); },
       [](TPsCall &c) { H(c).SetCaption(ArgI(c, 0), c.Str(1)); }},
      {"Visible", "boolean integer", [](TPsCall &c) { c.SetBool(H(c).GetVisible(ArgI(c, 0))); },
       [](TPsCall &c) { H(c).SetVisible(ArgI(c, 0), c.Bool(1)); }},
  };
}

}  // namespace

const TClassBinding &TMatClipBdBinding() {
  static const TClassBinding b{QStringLiteral("TMatClipBd"), Methods(), Properties()};
  return b;
}

void *ProgramMatClipBd() {
  auto *clip = qobject_cast<TFrmAuxmats *>(GlobalForm(QStringLiteral("TFrmAuxmats")));
  return clip ? clip->MatClipBd : nullptr;
}
