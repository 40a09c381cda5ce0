// numpy arrays in one pass between the data set and the module: buffers numpy owns (the module
// keeps them between runs), read back in place in any memory order.
#include "scripting/python/pythonexchange.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "scripting/python/pythontexts.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using TArray = py::array_t<double, py::array::c_style | py::array::forcecast>;
using TAnyArray = py::array_t<double, py::array::forcecast>;

// Element [i, j] is Src[j][i]: the program's arrays are indexed by column first.
TArray Transposed(const TDouble2DArray &Src, const char *Name) {
  const size_t cols = Src.size(), rows = cols ? Src[0].size() : 0;
  for (const TDoubleArray &c : Src)
    if (c.size() != rows) throw std::invalid_argument(std::string(Name) + " is not rectangular");
  TArray a({rows, cols});
  double *d = a.mutable_data();
  // Rows outer: the buffer is written in one pass, the columns read side by side.
  std::vector<const double *> v(cols);
  for (size_t j = 0; j < cols; ++j) v[j] = Src[j].data();
  for (size_t i = 0; i < rows; ++i, d += cols)
    for (size_t j = 0; j < cols; ++j) d[j] = v[j][i];
  return a;
}

// Rows outer, so that the buffer is written in one sequential pass. Empty cells and those
// without a number are NaN, whatever value they keep.
TArray DataArray(const TDataTable &T) {
  const int cols = T.NrOfColumns(), rows = T.NrOfRows();
  TArray a({rows, cols});
  double *d = a.mutable_data();
  std::vector<const double *> v(static_cast<size_t>(cols));
  for (int c = 0; c < cols; ++c) v[size_t(c)] = T.NumericData()->Mat[size_t(c)].data();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  for (int r = 0; r < rows; ++r, d += cols)
    for (int c = 0; c < cols; ++c)
      d[c] = (T.CellState(c + 1, r + 1) & csNotNumber) ? nan : v[size_t(c)][r];
  return a;
}

bool SameText(PyObject *Str, const QString &Text) {
  if (!PyUnicode_Check(Str) || PyUnicode_GET_LENGTH(Str) != Text.size()) return false;
  const int kind = PyUnicode_KIND(Str);
  const void *data = PyUnicode_DATA(Str);
  for (qsizetype k = 0; k < Text.size(); ++k)
    if (PyUnicode_READ(kind, data, k) != Text[k].unicode()) return false;
  return true;
}

// The names as str objects; those equal to the same entry of Previous (the list published last
// time) are taken from it, which spares creating and freeing a million strings.
py::list Names(int Count, const std::function<QString(int)> &Name, const py::handle &Previous) {
  py::list l(Count);
  const bool reuse = Previous && PyList_Check(Previous.ptr());
  const Py_ssize_t known = reuse ? PyList_GET_SIZE(Previous.ptr()) : 0;
  for (int i = 0; i < Count; ++i) {
    const QString n = Name(i + 1);
    PyObject *o = i < known ? PyList_GET_ITEM(Previous.ptr(), i) : nullptr;
    if (o && SameText(o, n))
      Py_INCREF(o);
    else
      o = PyUnicode_FromKindAndData(PyUnicode_2BYTE_KIND, n.utf16(), n.size());
    if (!o) throw py::error_already_set();
    PyList_SET_ITEM(l.ptr(), i, o);
  }
  return l;
}

// The names as they were published: an element that is still the same object is unchanged.
constexpr const char *Published = "_vrlo_published";

std::vector<long long> Dims(const TAnyArray &a) {
  return std::vector<long long>(a.shape(), a.shape() + a.ndim());
}

TAnyArray NumericArray(const py::object &o, const char *Name) {
  TAnyArray a = TAnyArray::ensure(o);
  if (!a) throw std::runtime_error(std::string(Name) + " is not an array of numbers");
  return a;
}

bool ReadData(const py::object &Obj, TDataTable &T) {
  const TAnyArray a = NumericArray(Obj, "dstore");
  const int cols = T.NrOfColumns(), rows = T.NrOfRows();
  if (a.ndim() != 2 || a.shape(0) != rows || a.shape(1) != cols)
    throw std::runtime_error(
        ShapeMismatchText(QStringLiteral("dstore"), Dims(a), {rows, cols}).toStdString());
  const auto u = a.unchecked<2>();
  std::vector<double *> v(static_cast<size_t>(cols));
  for (int c = 0; c < cols; ++c) v[size_t(c)] = T.NumericData()->Mat[size_t(c)].data();
  TTableUpdate once(T);
  bool changed = false;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const double x = u(r, c);
      double &cell = v[size_t(c)][r];
      const uint8_t s = T.CellState(c + 1, r + 1);
      // An empty cell or one without a number went out as NaN: NaN coming back leaves it as it
      // was, with its stored value, which the checksum of the data set counts.
      if ((s & csNotNumber) && std::isnan(x)) continue;
      changed |= std::bit_cast<uint64_t>(cell) != std::bit_cast<uint64_t>(x);
      cell = x;
      // A number written into a cell holds that number.
      const uint8_t n = std::isnan(x) ? (s | csNaN) : (s & ~csNotNumber);
      if (n != s) {
        T.SetCellState(c + 1, r + 1, n);
        changed = true;
      }
    }
  if (changed) T.ChangedData();
  return changed;
}

void ReadResult(const py::object &Obj, TDouble2DArray &ResMat) {
  const TAnyArray a = NumericArray(Obj, "resmat");
  const long long cols = ResMat.size(), rows = cols ? ResMat[0].size() : 0;
  const bool column = a.ndim() == 1 && cols == 1 && a.shape(0) == rows;
  if (!column && (a.ndim() != 2 || a.shape(0) != rows || a.shape(1) != cols))
    throw std::runtime_error(
        ShapeMismatchText(QStringLiteral("resmat"), Dims(a), {rows, cols}).toStdString());
  if (column) {
    const auto u = a.unchecked<1>();
    for (long long i = 0; i < rows; ++i) ResMat[0][size_t(i)] = u(i);
    return;
  }
  const auto u = a.unchecked<2>();
  for (long long j = 0; j < cols; ++j)
    for (long long i = 0; i < rows; ++i) ResMat[size_t(j)][size_t(i)] = u(i, j);
}

// The list a script left under Name: its own binding when the run bound one (a star import, or a
// new list), else the module's, which "import varelo as vr" changes in place. A binding an earlier
// run left in the namespace holds that run's names, not this one's.
py::object ScriptList(const py::module_ &M, const py::dict &Main, const py::dict &Before,
                      const char *Name) {
  if (Main.contains(Name)) {
    py::object o = Main[Name];
    if (!Before.contains(Name) || !o.is(Before[Name])) return o;
  }
  return M.attr(Name);
}

// Element i of a list (or any sequence) for entry i + 1 of at most Count entries; elements that
// are the objects of Original are skipped.
void ReadList(const py::object &Obj, const py::handle &Original, int Count,
              const std::function<void(int, py::handle)> &Set) {
  const py::sequence s = py::reinterpret_borrow<py::sequence>(Obj);
  const int n = int(std::min<size_t>(py::len(s), size_t(Count)));
  const bool list = PyList_Check(Obj.ptr());
  const Py_ssize_t known = PyList_Check(Original.ptr()) ? PyList_GET_SIZE(Original.ptr()) : 0;
  for (int i = 0; i < n; ++i) {
    if (list && i < known && PyList_GET_ITEM(Obj.ptr(), i) == PyList_GET_ITEM(Original.ptr(), i))
      continue;
    Set(i + 1, s[size_t(i)]);
  }
}

bool ReadNames(const py::module_ &M, const py::dict &Main, const py::dict &Before, TDataTable &T) {
  const py::tuple published = M.attr(Published);
  TTableUpdate once(T);
  bool changed = false;
  ReadList(ScriptList(M, Main, Before, "colname"), published[0], T.NrOfColumns(), [&](int i, py::handle o) {
    const QString before = T.ColName(i);
    T.SetColName(i, QText(o));
    changed |= T.ColName(i) != before;
  });
  ReadList(ScriptList(M, Main, Before, "rowname"), published[1], T.NrOfRows(), [&](int i, py::handle o) {
    const QString before = T.RowName(i);
    T.SetRowName(i, QText(o));
    changed |= T.RowName(i) != before;
  });
  ReadList(ScriptList(M, Main, Before, "rowattrib"), published[2], T.NrOfRows(), [&](int i, py::handle o) {
    const long long v = py::int_(py::reinterpret_borrow<py::object>(o)).cast<long long>();
    if (v < 0 || v > 255)
      throw std::runtime_error("rowattrib[" + std::to_string(i - 1) + "] is " + std::to_string(v) +
                               ", class numbers are 0 to 255");
    changed |= T.RowAttrib(i) != int(v);
    T.SetRowAttrib(i, int(v));
  });
  return changed;
}

}  // namespace

void FillModule(py::module_ &M, const TDataTable &T, const QString &Comment,
                const TPyRunInput &In) {
  M.attr("workdir") = PyText(WorkDir);
  M.attr("scratchdir") = PyText(ScratchDir);
  M.attr("datafname") = PyText(CurrentDataFile);
  M.attr("nrofcolumns") = T.NrOfColumns();
  M.attr("nrofrows") = T.NrOfRows();
  M.attr("dstore") = DataArray(T);
  M.attr("resmat") = Transposed(In.ResMat ? *In.ResMat : TDouble2DArray{}, "resmat");
  M.attr("comment") = PyText(Comment);
  const py::object last = py::getattr(M, Published, py::none());
  const bool known = py::isinstance<py::tuple>(last) && py::len(last) == 3;
  const auto previous = [&](size_t k) { return known ? last[py::int_(k)] : py::object(); };
  const py::list colname = Names(
      T.NrOfColumns(), [&T](int i) { return T.ColName(i); }, previous(0));
  const py::list rowname = Names(
      T.NrOfRows(), [&T](int i) { return T.RowName(i); }, previous(1));
  py::list attribs(T.NrOfRows());
  for (int r = 0; r < T.NrOfRows(); ++r) attribs[size_t(r)] = T.RowAttrib(r + 1);
  M.attr("colname") = colname;
  M.attr("rowname") = rowname;
  M.attr("rowattrib") = attribs;
  // Copies: a script that changes the lists in place leaves these alone.
  const auto copy = [](const py::list &l) {
    return py::reinterpret_steal<py::list>(PySequence_List(l.ptr()));
  };
  M.attr(Published) = py::make_tuple(copy(colname), copy(rowname), copy(attribs));
  if (In.MatX && !In.MatX->empty()) M.attr("matx") = Transposed(*In.MatX, "matx");
  if (In.MatY && !In.MatY->empty()) M.attr("maty") = Transposed(*In.MatY, "maty");
  if (In.Params && !In.Params->empty()) {
    TArray p(In.Params->size());
    std::copy(In.Params->begin(), In.Params->end(), p.mutable_data());
    M.attr("params") = p;
  }
}

py::dict ListBindings(const py::dict &Main) {
  py::dict d;
  for (const char *name : {"colname", "rowname", "rowattrib"})
    if (Main.contains(name)) d[name] = Main[name];
  return d;
}

void ReadBackResult(const py::module_ &M, TDouble2DArray &ResMat) {
  ReadResult(M.attr("resmat"), ResMat);
}

bool ReadBackModule(py::module_ &M, const py::dict &Main, const py::dict &Before,
                    TDataTable &Table, QString &Comment, TDouble2DArray &ResMat) {
  bool changed = ReadData(M.attr("dstore"), Table);
  ReadResult(M.attr("resmat"), ResMat);
  const QString comment = CommentFromScript(QText(M.attr("comment")));
  // Wrapping the old text in "<p>" shows the same: the comment stays as it was, since storing it
  // in the table announces a new setup, which resets the open windows.
  if (comment != CommentFromScript(Comment)) {
    Comment = comment;
    Table.SetComment(Comment);
    changed = true;
  }
  return ReadNames(M, Main, Before, Table) || changed;
}
