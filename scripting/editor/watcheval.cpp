// Looking up watch expressions in a debugged script.
#include "scripting/editor/watcheval.h"

#include "platform/pascal/psdebugger.h"
#include "scripting/bindings/scriptobjects.h"

#include <QHash>

namespace {

// The classes with a renderer; every other class is an unknown identifier.
QHash<QString, TWatchRenderer> &Renderers() {
  static QHash<QString, TWatchRenderer> r = {
      {QStringLiteral("TMATRIX"), RenderMatrixWatch},
      {QStringLiteral("TVECTOR"), RenderVectorWatch},
      {QStringLiteral("TMAT4D"), RenderMat4DWatch},
      {QStringLiteral("TCURVEFIT"), RenderCurveFitWatch},
      {QStringLiteral("TMEMBASEDLEARNER"), RenderMemBasedLearnerWatch},
      {QStringLiteral("TDATATABLE"), RenderDataTableWatch},
      {QStringLiteral("TBITFLD"), RenderBitFldWatch},
      {QStringLiteral("TASSOCARRAY"), RenderAssocArrayWatch},
      {QStringLiteral("T2DARRAYSTACK"), Render2DArrayStackWatch},
      {QStringLiteral("TSTRINGLIST"), RenderStringListWatch},
      {QStringLiteral("TFEATMATPROPS"), RenderFeatMatPropsWatch},
      {QStringLiteral("TFEATUREMATRIX"), RenderFeatureMatrixWatch},
      {QStringLiteral("TFTPCONNECTION"), RenderFtpConnectionWatch},
      {QStringLiteral("TFILESTREAM"), RenderFileStreamWatch},
      {QStringLiteral("TMIXEDFSTREAM"), RenderMixedFStreamWatch},
      {QStringLiteral("TMATLAB5WORKSPACE"), RenderMatlab5WorkspaceWatch},
  };
  return r;
}

// False for an object the run has already released.
bool Alive(void *obj) {
  try {
    CheckedScriptObject(obj, QObject::staticMetaObject);
    return true;
  } catch (...) {
    return false;
  }
}

// The engine's text of the expression as typed, else of the variable alone (x[3] of an integer
// shows x).
QString EngineText(TPSScriptDebugger &Dbg, const QString &Expr, const QString &Name) {
  TPsVarInfo info;
  if (Dbg.EvaluateWatch(Expr.trimmed(), info)) return info.Value;
  return Dbg.GetVarContents(Name);
}

}  // namespace

void RegisterWatchRenderer(const QString &ClassName, TWatchRenderer Render) {
  Renderers().insert(ClassName.toUpper(), Render);
}

QString WatchValueText(TPSScriptDebugger &Dbg, const QString &Expr) {
  TWatchExpr w;
  if (ParseWatchExpression(Expr, w) < 0) return watch::SyntaxError;
  QString cls;
  void *obj = Dbg.GetObjectByName(w.Parts[0], cls);
  if (!obj || !Alive(obj)) return EngineText(Dbg, Expr, w.Parts[0]);
  if (w.Parts.size() == 1) return QStringLiteral("class ") + cls;
  const auto it = Renderers().constFind(cls);
  if (it == Renderers().constEnd()) return watch::UnknownIdentifier;
  return it.value()(obj, {*Dbg.Exec(), w, 1});
}
