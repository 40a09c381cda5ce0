// The declaration lists and the meta-tag block of the Python script editor.
#include "scripting/python/pyeditortexts.h"

#include "scripting/editor/scripttextcommands.h"

// Supplies the texts by which the Python editor completes names, shows parameter hints and starts
// a new script's header. Two fixed declaration lists are the source: completion takes both, the
// hints combine the function list with part of VrloPascal's host functions. The lists are plain
// text that nothing here compares with the installed Python or numpy, so they change only by hand.
QStringList PythonModuleDeclarations() {
  return {"property varelo.colname: list",          "property varelo.comment: string",
          "property varelo.dstore: ndarray",        "property varelo.inmat: ndarray",
          "property varelo.nrofrows: integer",      "property varelo.nrofcolumns: integer",
          "property varelo.resmat: ndarray",        "property varelo.rowattrib: list",
          "property varelo.rowname: list",          "property varelo.targetmat: ndarray",
          "property ndarray.data: buffer",          "property ndarray.dtype: type",
          "property ndarray.itemsize: int64",       "property ndarray.ndim: int64",
          "property ndarray.shape: tuple of int64", "property ndarray.size: int64"};
}

QStringList PythonFunctionDeclarations() {
  QStringList d;
  // Turns a list of names into declarations without parameters: "abs all" gives "function
  // [Python].abs(): unknown" and "function [Python].all(): unknown". Names must be parted by
  // exactly one blank, because split keeps empty parts and a double blank would add an entry
  // without a name.
  const auto unknown = [&d](const char *names) {
    for (const QString &n : QString::fromLatin1(names).split(u' '))
      d << QStringLiteral("function [Python].") + n + QStringLiteral("(): unknown");
  };
  // The compiler joins these literals into one, so each but the last ends in a blank; without it
  // "compile" and "complex" would become a single name.
  unknown(
      "abs all any ascii bin bool breakpoint bytearray bytes callable chr classmethod compile "
      "complex delattr dict dir divmod enumerate eval exec filter float format frozenset getattr "
      "globals hasattr hash help hex id input int isinstance issubclass iter len list locals map "
      "max memoryview min next object oct open");
  // These six have written-out declarations and stand between the two name lists, which keeps the
  // built-in functions in alphabetical order.
  d << "function [Python].ord(c): int"
    << "function [Python].pow (base, exp[, mod]): float"
    << "procedure [Python].print (*objects, sep=' ', end='\\n', file=sys.stdout, flush=False)"
    << "class [Python].property(fget=None, fset=None, fdel=None, doc=None): propatt"
    << "function [Python].range(): unknown"
    << "function [Python].repr(): string";
  unknown("reversed round set setattr slice sorted staticmethod str sum super tuple type vars zip");
  d << "function numpy.array(object, dtype=None, copy=True, order='K', subok=False, ndmin=0): "
       "ndarray"
    << "function numpy.asmatrix(data, dtype=None): matrix"
    << "function numpy.copyto(dst, src, casting='same_kind', where=True): None"
    << "function numpy.cos(x): ndarray"
    << "function numpy.empty(shape, dtype=float, order='C'): ndarray"
    << "function numpy.empty_like(prototype, dtype=None, order='K', subok=True, shape=None): "
       "ndarray"
    << "function numpy.eye(N, M=None, k=0, dtype=float, order='C'): ndarray"
    << "function numpy.identity(n, dtype=None): ndarray"
    << "function numpy.full(shape, fill_value, dtype=None, order='C'): ndarray"
    << "function numpy.full_like(a, fill_value, dtype=None, order='K', subok=True, shape=None): "
       "ndarray"
    << "function numpy.lib.scimath.log(x): ndarray"
    << "function numpy.lib.scimath.log2(x): ndarray"
    << "function numpy.ones(shape, dtype=None, order='C'): ndarray"
    << "function numpy.ones_like(a, dtype=None, order='K', subok=True, shape=None): ndarray"
    << "function numpy.ravel(a, order='C'): array_like"
    << "function numpy.reshape(a, newshape, order='C'): ndarray"
    << "function numpy.sin(x): ndarray"
    << "function numpy.sort(a, axis=-1, kind=None, order=None): ndarray"
    << "function numpy.shape(a): tuple"
    << "function numpy.zeros(shape, dtype=float, order='C'): ndarray"
    << "function numpy.zeros_like(a, dtype=None, order='K', subok=True, shape=None): ndarray";
  // The total is 48 + 6 + 14 built-in entries and 21 for numpy, 89 in all; the header states this
  // number, so an added entry changes it there too.
  return d;
}

TScriptDeclarationSet PythonCompletionSet() {
  TScriptDeclarationSet set;
  set.Items = PythonModuleDeclarations();
  set.Members = PythonFunctionDeclarations();
  return set;
}

TScriptDeclarationSet PythonParamSet(const TScriptDeclarationSet &Pascal) {
  TScriptDeclarationSet set;
  // The cut goes by position, so a host function inserted among the first 89 pushes the last of
  // them out of the hints. This 89 counts VrloPascal's functions and is independent of the equal
  // length of the Python list.
  set.HostHeads = Pascal.HostHeads.mid(0, 89);
  set.Members = PythonFunctionDeclarations();
  return set;
}

QString PythonMetaTagBlock(const QString &Author, const QDateTime &Time, const QString &Name) {
  // Each line starts with "#", so Python reads the whole block as comments. The markers are filled
  // by number and not by position: <%3%> stands first in the text. The block has four markers but
  // the call passes three values, so the one for MINVRLOVERSION does not come from this function's
  // parameters.
  const QString block = QStringLiteral(
      "#\r\n"
      "##PROGNAME <%3%>\r\n"
      "##AUTHOR  <%0%>\r\n"
      "##DATETIME <%1%>\r\n"
      "##VERSION 1.0\r\n"
      "##CAPTION a short description of the purpose of the script\r\n"
      "##MINVRLOVERSION  <%2%>\r\n"
      "##READONLY FALSE\r\n"
      "##INSTALLBTN 0 scrbtn_1.bmp this_text_is_shown_when_the_mouse_hovers_the_button\r\n"
      "#\r\n");
  return FillMetaTagTemplate(block, Author, Time, Name);
}
