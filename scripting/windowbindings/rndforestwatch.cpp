// The watch renderer of TRndForest: its texts, counts, report, training data and arrays.
#include "datatable/datatable.h"
#include "foundation/platformtext.h"
#include "scripting/editor/watcheval.h"
#include "scripting/windowbindings/rndforestbinding.h"
#include "statistics/rndforest.h"

#include <QDateTime>

using namespace watch;

namespace {

using F = TRndForest;

// Shows the ten figures as two groups of five, in the form "a,b,c,d,e; OOB: f,g,h,i,j". The order
// within each group is that of ReportRecord in rndforestbinding.cpp, so the watch and the script's
// record can be compared position by position.
QString ReportText(const TRFReport &r) {
  const double fit[] = {r.RelClsError, r.AvgCE, r.RMSError, r.AvgError, r.AvgRelError};
  const double oob[] = {r.OOBRelClsError, r.OOBAvgCE, r.OOBRMSError, r.OOBAvgError,
                        r.OOBAvgRelError};
  QStringList a, b;
  for (double x : fit) a << Real(x);
  for (double x : oob) b << Real(x);
  return a.join(u',') + QStringLiteral("; OOB: ") + b.join(u',');
}

// A per-sample (or per-descriptor) array: one element by its index from 1, the whole array
// without an index.
TWatchProp<F> ArrayProp(const char *Name, double (F::*Get)(int) const, int (*Count)(const F &)) {
  // The 1 is the number of indexes the property takes. The first function answers a watch with an
  // index, the second one without.
  return {Name, 1,
          [Get, Count](F &f, const TWatchPlace &p) {
            // The index is checked before the getter is called. With 5 samples, 1 to 5 give a
            // number, while 0 and 6 show InvalidParameter.
            return InRange(p.Index(0), 1, Count(f)) ? Real((f.*Get)(p.Index(0))) : InvalidParameter;
          },
          [Get, Count](F &f) {
            TDoubleArray all;
            // Indexes run from 1 up to and including the count. A forest without data skips the
            // loop, and the text is that of an empty array.
            for (int i = 1; i <= Count(f); ++i) all.push_back((f.*Get)(i));
            return Reals(all);
          }};
}

// A plain function, as is Descriptors below, because ArrayProp takes its count as a function
// pointer. Count is called at each evaluation, so the bounds follow a resize of the training data.
int Samples(const F &f) {
  return f.NSamples();
}

int Descriptors(const F &f) {
  return f.NVarImp();
}

QString RenderForest(void *Obj, const TWatchPlace &P) {
  auto text = [](const char *name, QString (F::*get)() const) {
    // The pointer get is captured by value because props is static: the closures are used long
    // after the first call of RenderForest, and its locals, have gone.
    return TWatchProp<F>{name, 0, [get](F &f, auto &) { return Quoted((f.*get)()); }};
  };
  static const std::vector<TWatchProp<F>> props = {
      {"report", 0, [](F &f, auto &) { return ReportText(f.Report()); }},
      text("author", &F::Author),
      text("caption", &F::Caption),
      text("comment", &F::Comment),
      text("modelfpath", &F::ModelFPath),
      text("targetvarname", &F::TargetVarName),
      {"creationdate", 0,
       [](F &f, auto &) {
         // The pattern is fixed, so the text does not depend on the regional settings. Midday on 5
         // March 2020 shows as 2020-03-05 12:00:00.
         return Quoted(
             DateTimeToQDateTime(f.CreationDate()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
       }},
      {"nsamples", 0, [](F &f, auto &) { return Int(f.NSamples()); }},
      {"ntrees", 0, [](F &f, auto &) { return Int(f.NTrees()); }},
      {"rpar", 0, [](F &f, auto &) { return Real(f.RPar()); }},
      {"trndatax", 0, nullptr, nullptr,
       [](F &f, const TWatchPlace &p) { return RenderDataTableWatch(f.TrnDataX(), Next(p)); }},
      ArrayProp("trndatay", &F::TrnDataY, Samples),
      ArrayProp("varimp", &F::VarImp, Descriptors),
      ArrayProp("yhat", &F::YHat, Samples),
      {"clthresh", 0, [](F &f, auto &) { return Real(f.ClThresh()); }},
  };
  // The cast is unchecked, so the renderer relies on being registered for forests alone, as
  // RegisterRndForestWatchRenderer does.
  return Render(*static_cast<F *>(Obj), props, P);
}

}  // namespace

void RegisterRndForestWatchRenderer() {
  RegisterWatchRenderer(QStringLiteral("TRndForest"), RenderForest);
}
