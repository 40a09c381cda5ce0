// Watch renderers of the file and network classes: the FTP connection (its password masked), the
// engine's file stream, the mixed file stream and the MAT workspace.
#include "foundation/streams.h"
#include "platform/pascal/psclasses.h"
#include "scripting/bindings/matlab5binding.h"
#include "scripting/editor/watchrenderers.h"
#include "scripting/ftp/ftpconnection.h"

using namespace watch;

namespace {

// Shows properties of files, FTP connections and MAT workspaces as text for the watch list. Each
// renderer turns the untyped object pointer into its class and hands it to Render with a static
// table, which picks the row by the name of the current part. The tables are built on the first
// call and hold no object, so later calls share them. The two stream renderers differ in how they
// reach the file and then share one table.
QString RenderFile(QFile &f, const TWatchPlace &P) {
  static const std::vector<TWatchProp<QFile>> props = {
      {"filename", 0,
       [](QFile &f, auto &) {
         // The name kept in the object's dynamic property wins over the one the QFile was opened
         // with.
         const QVariant given = f.property("ScriptFileName");
         return Quoted(given.isValid() ? given.toString() : f.fileName());
       }},
      {"position", 0, [](QFile &f, auto &) { return Int(f.pos()); }},
      {"size", 0, [](QFile &f, auto &) { return Int(f.size()); }},
  };
  return Render(f, props, P);
}

// A name property: the index within 1 .. the count of that kind.
auto NameOf(int (TMatlab5Workspace::*count)() const,
            QString (TMatlab5Workspace::*name)(int) const) {
  // Render has already checked that there is exactly one index. The range is tested before the
  // name is read, so with a count of 0 every index gives InvalidParameter.
  return [count, name](TScriptMatlab5Workspace &w, const TWatchPlace &p) {
    return InRange(p.Index(0), 1, (w.*count)()) ? Quoted((w.*name)(p.Index(0))) : InvalidParameter;
  };
}

// The descriptive text goes in with the last arg call, which fills both places in one pass, so a
// "%1" inside that text is not taken for a place marker.
QString HeaderText(const TMatlab5Header &h) {
  return QStringLiteral("Version:%1, ByteSwapping:%2, '%3'")
      .arg(h.Version)
      .arg(Bool(h.ByteSwapping), h.DescriptiveText.trimmed());
}

}  // namespace

QString RenderFtpConnectionWatch(void *Obj, const TWatchPlace &P) {
  using F = TFtpConnection;
  static const std::vector<TWatchProp<F>> props = {
      {"host", 0, [](F &f, auto &) { return Quoted(f.Host()); }},
      {"userid", 0, [](F &f, auto &) { return Quoted(f.UserId()); }},
      {"passive", 0, [](F &f, auto &) { return Bool(f.Passive()); }},
      {"pwd", 0, [](F &f, auto &) { return Quoted(f.MaskedPwd()); }},
      {"timeout", 0, [](F &f, auto &) { return Int(f.TimeOut()); }},
  };
  return Render(*static_cast<F *>(Obj), props, P);
}

QString RenderFileStreamWatch(void *Obj, const TWatchPlace &P) {
  // The cast gives null for a stream that is no QFile, and the watch then shows InvalidValue.
  auto *file = dynamic_cast<QFile *>(PsStreamOf(P.Exec, Obj));
  return file ? RenderFile(*file, P) : InvalidValue;
}

QString RenderMixedFStreamWatch(void *Obj, const TWatchPlace &P) {
  return RenderFile(*static_cast<TMixedFStream *>(Obj), P);
}

QString RenderMatlab5WorkspaceWatch(void *Obj, const TWatchPlace &P) {
  using W = TScriptMatlab5Workspace;
  using M = TMatlab5Workspace;
  static const std::vector<TWatchProp<W>> props = {
      {"nrof2dmats", 0, [](W &w, auto &) { return Int(w.NrOf2DMats()); }},
      {"nrof3dmats", 0, [](W &w, auto &) { return Int(w.NrOf3DMats()); }},
      {"nrof4dmats", 0, [](W &w, auto &) { return Int(w.NrOf4DMats()); }},
      {"nrofchararrays", 0, [](W &w, auto &) { return Int(w.NrOfCharArrays()); }},
      {"matfileheader", 0, [](W &w, auto &) { return HeaderText(w.MATFileHeader()); }},
      {"nameof2dmat", 1, NameOf(&M::NrOf2DMats, &M::NameOf2DMat)},
      {"nameof3dmat", 1, NameOf(&M::NrOf3DMats, &M::NameOf3DMat)},
      {"nameof4dmat", 1, NameOf(&M::NrOf4DMats, &M::NameOf4DMat)},
      {"nameofchararray", 1, NameOf(&M::NrOfCharArrays, &M::NameOfCharArray)},
  };
  // Obj is taken as the address of the QObject part. The step through QObject lets the compiler
  // adjust the address to W, which a direct cast from void would not do.
  return Render(*static_cast<W *>(static_cast<QObject *>(Obj)), props, P);
}
