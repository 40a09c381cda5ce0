// The class binding scheme: one table per script class, from which the compile-time declaration,
// the run-time registration, the editor's declaration list and the completeness checks all come.
#pragma once

#include "platform/pascal/pscompiler.h"
#include "platform/pascal/psexec.h"

#include <QString>
#include <QStringList>

#include <vector>

// What runs for a member (see TBindingRow).
enum TBindingKind {
  bkDirect,     // the native as it is; never traced
  bkTraced,     // the native, then the data flag, then the trace line while the monitor is on
  bkDiscarded,  // stops the run with the discarded line; the native is not used
};

// When a member sets DataChangedByScript after its native returned.
enum TDataFlag {
  dfNone,
  dfAlways,       // every call, also one that reports a failure by its result
  dfProgramData,  // only when the instance is the program's data matrix (ScriptDataMatrix)
};

struct TBindingRow {
  TBindingRow(QString decl, TPsNative native, TBindingKind kind = bkTraced, TDataFlag data = dfNone,
              QString trace = QString())
      : Decl(std::move(decl)),
        Native(std::move(native)),
        Kind(kind),
        Data(data),
        Trace(std::move(trace)) {}
  QString Decl;  // the Pascal head given to the compiler verbatim
  TPsNative Native;
  TBindingKind Kind;
  TDataFlag Data;
  QString Trace;  // template over the head's parameters; empty: no line
};

struct TPropertyRow {
  TPropertyRow(QString name, QString typeText, TPsNative read, TPsNative write,
               TDataFlag data = dfNone)
      : Name(std::move(name)),
        TypeText(std::move(typeText)),
        Read(std::move(read)),
        Write(std::move(write)),
        Data(data) {}
  QString Name;
  QString TypeText;  // value type, then the index types, separated by blanks
  TPsNative Read;
  TPsNative Write;  // empty: read only
  TDataFlag Data;
};

struct TClassBinding {
  QString Name;
  std::vector<TBindingRow> Methods;  // in declaration order, constructor included
  std::vector<TPropertyRow> Properties;
};

// The program's data matrix (the values of DStore); unmarked members that change a matrix set the
// data flag when their instance is this one. Nullptr while none is bound.
inline const void *ScriptDataMatrix = nullptr;

// The member name of a declaration ("function Add (MatB: TMatrix): boolean;" -> "Add").
QString BindingMemberName(const QString &Decl);

// Declares the class as a root class and registers its members in table order.
void SIRegisterClass(TPSPascalCompiler &c, const TClassBinding &b);
// Adds the class and one run-time routine per member and property, wrapped by its kind.
void RIRegisterClass(TPSRuntimeClassImporter &x, const TClassBinding &b);
// The declarations as the editor lists them: the heads, then "property Name: Type;" lines.
QStringList DeclarationTable(const TClassBinding &b);
// The same for several classes, each member written with its class after the kind word
// ("function TMatrix.Fill (...)", "property TMatrix.NrOfRows: integer;").
QStringList ClassDeclarations(const std::vector<const TClassBinding *> &Classes);
