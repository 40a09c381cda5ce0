// pybind11 and Python.h for the bridge files only, and the bridge's conversions: Python's headers
// use the identifier "slots", which Qt defines as a macro.
#pragma once

// The lock goes through PyGILState on every thread: the user-interface thread takes it too.
#define PYBIND11_SIMPLE_GIL_MANAGEMENT
#pragma push_macro("slots")
#undef slots
#include <pybind11/embed.h>
#include <pybind11/numpy.h>
#pragma pop_macro("slots")

#include <QString>

namespace py = pybind11;

inline py::str PyText(const QString &s) {
  const QByteArray u = s.toUtf8();
  return py::str(u.constData(), size_t(u.size()));
}

// str(o) as a QString.
inline QString QText(const py::handle &o) {
  return QString::fromStdString(py::str(o).cast<std::string>());
}

// Prints the traceback of e to the script output; "Type: message" (the interpreter lock held).
QString ReportPythonError(py::error_already_set &e);
