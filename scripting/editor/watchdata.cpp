// Watch renderers of the data table, the curve fit, the memory-based learner and the feature
// matrix.
#include "datatable/datatable.h"
#include "foundation/featurematrix.h"
#include "scripting/editor/watchrenderers.h"
#include "statistics/curvefit.h"
#include "statistics/mblearner.h"

using namespace watch;

namespace {

// In this and the next four arrays the position is the ordinal, so a new identifier belongs where
// the enumeration has it: scale type 2 shows stOrdinal.
const std::array<const char *, 5> ScaleIdents = {"stUnknown", "stNominal", "stOrdinal",
                                                 "stInterval", "stRatio"};
const std::array<const char *, 3> DistIdents = {"mblDistEuclid", "mblDistManhattan",
                                                "mblDistMahalanobis"};
const std::array<const char *, 4> LocalIdents = {"mblLMAverage", "mblLMWgtGauss", "mblLMMajority",
                                                 "mblLMRegress"};
const std::array<const char *, 2> ScalingIdents = {"mblUnscaled", "mblStandardized"};
const std::array<const char *, 3> VarTypeIdents = {"mblVarIgnore", "mblVarIndep", "mblVarTarget"};

// N is deduced from the array, so the range check follows a list that grows or shrinks, with no
// second number to update.
template <size_t N>
QString Ident(const std::array<const char *, N> &idents, int v) {
  // With the five scale types, 4 shows stRatio, while 5 and -1 give InvalidValue.
  return v >= 0 && size_t(v) < N ? Quoted(QLatin1String(idents[size_t(v)])) : InvalidValue;
}

// The column comes first, then the row, both from 1; a table without rows or columns has no valid
// cell.
bool InTable(const TDataTable &t, int c, int r) {
  return InRange(c, 1, t.NrOfColumns()) && InRange(r, 1, t.NrOfRows());
}

// A cell property: checked against the table's size first.
template <class F>
auto Cell(F f) {
  // The reader takes two indices, so an entry that uses it has to declare 2, as those below do. In
  // return f may rely on a pair that lies in the table.
  return [f](TDataTable &t, const TWatchPlace &p) {
    return InTable(t, p.Index(0), p.Index(1)) ? f(t, p.Index(0), p.Index(1)) : InvalidParameter;
  };
}

// A column (or row) property.
template <class F>
auto Line(bool Columns, F f) {
  return [Columns, f](TDataTable &t, const TWatchPlace &p) {
    // The limit depends on the direction: with 4 columns and 10 rows, colattrib[5] gives
    // InvalidParameter, while rowattrib[5] is read.
    return InRange(p.Index(0), 1, Columns ? t.NrOfColumns() : t.NrOfRows()) ? f(t, p.Index(0))
                                                                            : InvalidParameter;
  };
}

TIntArray Attribs(const TDataTable &t, bool Columns) {
  TIntArray a(size_t(Columns ? t.NrOfColumns() : t.NrOfRows()));
  // The table counts from 1 and the array from 0, hence the + 1: a[0] holds the attribute of
  // column or row 1.
  for (size_t i = 0; i < a.size(); ++i)
    a[i] = Columns ? t.ColAttrib(int(i) + 1) : t.RowAttrib(int(i) + 1);
  return a;
}

// Takes a typed reference, so that it serves both a table variable and the "modeldata" of the
// learner. The property table is static and shared by them, so its entries get the data table as a
// parameter.
QString RenderTable(TDataTable &t, const TWatchPlace &P) {
  static const std::vector<TWatchProp<TDataTable>> props = {
      {"elem", 2, Cell([](TDataTable &t, int c, int r) { return Real(t.NumberOrNaN(c, r)); })},
      {"elemnominal", 2, Cell([](TDataTable &t, int c, int r) { return t.ElemNominal(c, r); })},
      {"cellstate", 2, Cell([](TDataTable &t, int c, int r) { return Int(t.CellState(c, r)); })},
      {"rowattrib", 1, Line(false, [](TDataTable &t, int i) { return Int(t.RowAttrib(i)); }),
       [](TDataTable &t) { return Ints(Attribs(t, false)); }},
      {"colattrib", 1, Line(true, [](TDataTable &t, int i) { return Int(t.ColAttrib(i)); }),
       [](TDataTable &t) { return Ints(Attribs(t, true)); }},
      {"isnumber", 2, Cell([](TDataTable &t, int c, int r) { return Bool(t.IsNumber(c, r)); })},
      {"isempty", 2, Cell([](TDataTable &t, int c, int r) { return Bool(t.IsEmpty(c, r)); })},
      {"isimputed", 2, Cell([](TDataTable &t, int c, int r) { return Bool(t.IsImputed(c, r)); })},
      {"colname", 1, Line(true, [](TDataTable &t, int i) { return Quoted(t.ColName(i)); })},
      {"rowname", 1, Line(false, [](TDataTable &t, int i) { return Quoted(t.RowName(i)); })},
      {"mscaletype", 1,
       Line(true, [](TDataTable &t, int i) { return Ident(ScaleIdents, t.MScaleType(i)); })},
      {"nominalid", 2,
       [](TDataTable &t, const TWatchPlace &p) {
         // The second index is an ordinal, not a row: it starts at 0 and ends at MaxNominalOrdinal
         // whatever the number of rows. That is why this entry does not go through Cell.
         return InRange(p.Index(0), 1, t.NrOfColumns()) && InRange(p.Index(1), 0, MaxNominalOrdinal)
                    ? Quoted(t.NominalID(p.Index(0), p.Index(1)))
                    : InvalidParameter;
       }},
      {"comment", 0, [](TDataTable &t, auto &) { return t.Comment(); }},
      {"nrofcolumns", 0, [](TDataTable &t, auto &) { return Int(t.NrOfColumns()); }},
      {"nrofrows", 0, [](TDataTable &t, auto &) { return Int(t.NrOfRows()); }},
  };
  return Render(t, props, P);
}

// A real property read by index from first to last.
template <class F>
auto RealAt(F f, int (TCurveFit::*Count)() const) {
  // Count points to the member function that gives the last valid index, asked at each read:
  // NumData for "datax" and "datay", NumResiduals for "residual". Both captures are copies, as the
  // reader outlives this call.
  return [f, Count](TCurveFit &c, const TWatchPlace &p) {
    return InRange(p.Index(0), 1, (c.*Count)()) ? Real(f(c, p.Index(0))) : InvalidParameter;
  };
}
// The counterpart of RealAt for the name without an index. An entry must pass the same f and Count
// to both, or the array and its single elements would disagree.
template <class F>
auto RealsOf(F f, int (TCurveFit::*Count)() const) {
  return [f, Count](TCurveFit &c) {
    TDoubleArray a(size_t((c.*Count)()));
    // With a count of 3, f is called for 1, 2 and 3 and fills a[0], a[1] and a[2].
    for (size_t i = 0; i < a.size(); ++i) a[i] = f(c, int(i) + 1);
    return Reals(a);
  };
}

// Model parameters 0 .. 10.
constexpr int LastModelPar = 10;

}  // namespace

// WatchValueText picks this function by the class name TDATATABLE, which is what makes the cast
// from the void pointer hold.
QString RenderDataTableWatch(void *Obj, const TWatchPlace &P) {
  return RenderTable(*static_cast<TDataTable *>(Obj), P);
}

QString RenderCurveFitWatch(void *Obj, const TWatchPlace &P) {
  using C = TCurveFit;
  auto real = [](const char *name, auto f) { return Plain<C>(name, f, Real); };
  auto dataX = [](C &c, int i) { return c.DataX(i); };
  auto dataY = [](C &c, int i) { return c.DataY(i); };
  auto resid = [](C &c, int i) { return c.Residual(i); };
  // Only the readers are static; the values are fetched from the fit at each call, so the watch
  // follows its present state.
  static const std::vector<TWatchProp<C>> props = {
      real("corrcoeff", [](C &c) { return c.CorrCoeff(); }),
      real("cpxshift", [](C &c) { return c.CPXShift(); }),
      real("fitqual", [](C &c) { return c.FitQual(); }),
      real("kruskalgamma", [](C &c) { return c.KruskalGamma(); }),
      real("kurtosisx", [](C &c) { return c.KurtosisX(); }),
      real("kurtosisy", [](C &c) { return c.KurtosisY(); }),
      real("maxx", [](C &c) { return c.MaxX(); }),
      real("maxy", [](C &c) { return c.MaxY(); }),
      real("meananglex", [](C &c) { return c.MeanAngleX(); }),
      real("meanangley", [](C &c) { return c.MeanAngleY(); }),
      real("meandiff", [](C &c) { return c.MeanDiff(); }),
      real("meanx", [](C &c) { return c.MeanX(); }),
      real("meany", [](C &c) { return c.MeanY(); }),
      real("minx", [](C &c) { return c.MinX(); }),
      real("miny", [](C &c) { return c.MinY(); }),
      real("rmsdiff", [](C &c) { return c.RMSDiff(); }),
      real("skewnessx", [](C &c) { return c.SkewnessX(); }),
      real("skewnessy", [](C &c) { return c.SkewnessY(); }),
      real("spearmanrankcorr", [](C &c) { return c.SpearmanRankCorr(); }),
      real("splinederivy1", [](C &c) { return c.SplineDerivY1(); }),
      real("splinederivyn", [](C &c) { return c.SplineDerivYN(); }),
      real("splinesmoothingfactor", [](C &c) { return c.SplineSmoothingFactor(); }),
      real("stddevdiff", [](C &c) { return c.StdDevDiff(); }),
      real("stddevx", [](C &c) { return c.StdDevX(); }),
      real("stddevy", [](C &c) { return c.StdDevY(); }),
      real("stddevresid", [](C &c) { return c.StdDevResid(); }),
      {"splinenatural1", 0, [](C &c, auto &) { return Bool(c.SplineNatural1()); }},
      {"splinenaturaln", 0, [](C &c, auto &) { return Bool(c.SplineNaturalN()); }},
      {"numdata", 0, [](C &c, auto &) { return Int(c.NumData()); }},
      {"polyorder", 0, [](C &c, auto &) { return Int(c.PolyOrder()); }},
      {"datax", 1, RealAt(dataX, &C::NumData), RealsOf(dataX, &C::NumData)},
      {"datay", 1, RealAt(dataY, &C::NumData), RealsOf(dataY, &C::NumData)},
      {"residual", 1, RealAt(resid, &C::NumResiduals), RealsOf(resid, &C::NumResiduals)},
      {"modelpar", 1,
       [](C &c, const TWatchPlace &p) {
         // Parameters count from 0, unlike the data points, so 0 and 10 are both valid and 11 is
         // not. The first argument is 1 here and in the whole array below; they must stay alike
         // for both to show the same parameters.
         return InRange(p.Index(0), 0, LastModelPar) ? Real(c.ModelPar(1, p.Index(0)))
                                                     : InvalidParameter;
       },
       [](C &c) {
         TDoubleArray a;
         // Eleven values are read, with parameter 0 in a[0], so the shift by one of RealsOf is not
         // needed.
         for (int i = 0; i <= LastModelPar; ++i) a.push_back(c.ModelPar(1, i));
         return Reals(a);
       }},
  };
  return Render(*static_cast<C *>(Obj), props, P);
}

QString RenderMemBasedLearnerWatch(void *Obj, const TWatchPlace &P) {
  using L = TMemBasedLearner;
  // The first index is the neighbor, the second the row of the model data: with 5 neighbors and
  // 100 rows, [5,100] passes and [6,1] does not.
  auto knn = [](L &l, const TWatchPlace &p) {
    return InRange(p.Index(0), 1, l.NumNearestNb()) &&
           InRange(p.Index(1), 1, l.ModelData->NrOfRows());
  };
  // The entries capture knn by copy; as a local it would be gone by the next call, while the
  // static table is still in use.
  static const std::vector<TWatchProp<L>> props = {
      {"comment", 0, [](L &l, auto &) { return l.Comment(); }},
      {"modelname", 0, [](L &l, auto &) { return l.ModelName(); }},
      {"distmode", 0, [](L &l, auto &) { return Ident(DistIdents, l.DistMode()); }},
      {"localmodel", 0, [](L &l, auto &) { return Ident(LocalIdents, l.LocalModel()); }},
      {"scalingmode", 0, [](L &l, auto &) { return Ident(ScalingIdents, l.ScalingMode()); }},
      {"knndistofmodeldata", 2,
       [knn](L &l, const TWatchPlace &p) {
         return knn(l, p) ? Real(l.kNNDistOfModelData(p.Index(0), p.Index(1))) : InvalidParameter;
       }},
      {"knnofmodeldata", 2,
       [knn](L &l, const TWatchPlace &p) {
         return knn(l, p) ? Int(l.kNNOfModelData(p.Index(0), p.Index(1))) : InvalidParameter;
       }},
      {"numnearestnb", 0, [](L &l, auto &) { return Int(l.NumNearestNb()); }},
      {"modeldata", 0, nullptr, nullptr,
       [](L &l, const TWatchPlace &p) { return RenderTable(*l.ModelData, Next(p)); }},
      {"vartype", 1,
       [](L &l, const TWatchPlace &p) {
         // The type is asked per column of the model data, so that table's column count is the
         // limit.
         return InRange(p.Index(0), 1, l.ModelData->NrOfColumns())
                    ? Ident(VarTypeIdents, l.VarType(p.Index(0)))
                    : InvalidParameter;
       }},
  };
  return Render(*static_cast<L *>(Obj), props, P);
}

// Serves a variable of the class itself and, called from RenderFeatureMatrixWatch, one feature of
// a matrix; P then stands at the part after featprops[i].
QString RenderFeatMatPropsWatch(void *Obj, const TWatchPlace &P) {
  using F = TFeatMatProps;
  static const std::vector<TWatchProp<F>> props = {
      {"featnum", 0, [](F &f, auto &) { return Int(f.FeatNum()); }},
      {"featname", 0, [](F &f, auto &) { return Quoted(f.FeatName()); }},
      {"comment", 0, [](F &f, auto &) { return Quoted(f.Comment()); }},
      {"presetvalues", 0, [](F &f, auto &) { return Quoted(f.PresetValues()); }},
      {"featkind", 0, [](F &f, auto &) { return Quoted(FeatKindNames[size_t(f.FeatKind())]); }},
      {"sorted", 0, [](F &f, auto &) { return Bool(f.Sorted()); }},
  };
  return Render(*static_cast<F *>(Obj), props, P);
}

QString RenderFeatureMatrixWatch(void *Obj, const TWatchPlace &P) {
  using M = TFeatureMatrix;
  static const std::vector<TWatchProp<M>> props = {
      {"featprops", 1, nullptr, nullptr,
       [](M &m, const TWatchPlace &p) {
         // The count is checked before Index(0) is read: "featprops" alone or with two indices is
         // a syntax error.
         if (p.Count() != 1) return SyntaxError;
         if (!InRange(p.Index(0), 1, m.NFeatures())) return InvalidParameter;
         // For featprops[2].featname, the result of FeatProps(2) passes as a void pointer, is cast
         // back in the called renderer, and Next(p) leads to "featname".
         return RenderFeatMatPropsWatch(m.FeatProps(p.Index(0)), Next(p));
       }},
      {"featval", 2,
       [](M &m, const TWatchPlace &p) {
         // The feature comes first, then the object: with 3 features and 50 objects, featval[3,50]
         // is read and featval[50,3] gives InvalidParameter.
         return InRange(p.Index(0), 1, m.NFeatures()) && InRange(p.Index(1), 1, m.NObjects())
                    ? Quoted(m.FeatVal(p.Index(0), p.Index(1)))
                    : InvalidParameter;
       }},
      {"nfeatures", 0, [](M &m, auto &) { return Int(m.NFeatures()); }},
      {"nobjects", 0, [](M &m, auto &) { return Int(m.NObjects()); }},
  };
  return Render(*static_cast<M *>(Obj), props, P);
}
