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
// shows x); an array tells why its element cannot be read.
QString EngineText(TPSScriptDebugger &Dbg, const QString &Expr, const QString &Name) {
  TPsVarInfo info, var;
  if (Dbg.EvaluateWatch(Expr.trimmed(), info)) return info.Value;
  if (Dbg.EvaluateWatch(Name, var) && var.Type && var.Type->IsArray()) return info.Value;
  return Dbg.GetVarContents(Name);
}

// Indices written as expressions ("j", "i + 1", "idx[j]") take their values in the paused run;
// false with the engine's reason in Error when one has none.
bool ResolveIndices(TPSScriptDebugger &Dbg, TWatchExpr &W, QString &Error) {
  for (size_t part = 0; part < W.Indices.size(); ++part) {
    for (int k = 0; k < W.IndexCounts[part]; ++k) {
      const QString &text = W.IndexTexts[part][size_t(k)];
      bool literal = false;
      text.toInt(&literal);
      if (literal) continue;
      TPsVarInfo info;
      if (!Dbg.EvaluateWatch(text, info)) {
        Error = info.Value;
        return false;
      }
      const TPsValue &v = info.Data;
      if (v.K != vkInt && v.K != vkBool && v.K != vkChar) {
        Error = watch::InvalidParameter;
        return false;
      }
      W.Indices[part][size_t(k)] = int(v.I);
    }
  }
  return true;
}

}  // namespace

void RegisterWatchRenderer(const QString &ClassName, TWatchRenderer Render) {
  Renderers().insert(ClassName.toUpper(), Render);
}

QString WatchValueText(TPSScriptDebugger &Dbg, const QString &Expr) {
  TWatchExpr w;
  const int parts = ParseWatchExpression(Expr, w);
  if (parts > 0 && !w.IsPath) {
    TPsVarInfo info;
    Dbg.EvaluateWatch(Expr.trimmed(), info);
    return info.Value;
  }
  if (parts < 0) return watch::SyntaxError;
  QString cls;
  void *obj = Dbg.GetObjectByName(w.Parts[0], cls);
  if (!obj || !Alive(obj)) return EngineText(Dbg, Expr, w.Parts[0]);
  if (w.Parts.size() == 1) return QStringLiteral("class ") + cls;
  const auto it = Renderers().constFind(cls);
  if (it == Renderers().constEnd()) return watch::UnknownIdentifier;
  QString error;
  if (!ResolveIndices(Dbg, w, error)) return error;
  return it.value()(obj, {*Dbg.Exec(), w, 1});
}
