// Compile-time types of the VrloPascal engine: ordinal, real, string, structured, class and routine
// types.
#pragma once

#include "platform/pascal/psvalue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

enum class TPsKind {
  Void,
  Integer,
  Real,
  Boolean,
  Char,
  String,
  Enum,
  Set,
  Record,
  StaticArray,
  DynArray,
  OpenArray,  // parameter type "array of T"; "array of const" has a Variant base
  Variant,
  Class,
  ProcType,
  Nil
};

// Storage width of an integer type; stores into narrower types wrap as on the original platform.
enum TPsIntSize : uint8_t { isInt64, isInt8, isUInt8, isInt16, isUInt16, isInt32, isUInt32 };

enum TPsParamMode : uint8_t { pmValue, pmConst, pmVar, pmOut };

struct TPsType;
struct TPsClass;

struct TPsParam {
  QString Name;
  TPsType *Type = nullptr;
  TPsParamMode Mode = pmValue;
  bool HasDefault = false;
  TPsValue Default;
  bool ByRef() const { return Mode == pmVar || Mode == pmOut; }
};

struct TPsSignature {
  std::vector<TPsParam> Params;
  TPsType *Result = nullptr;  // nullptr for procedures
};

struct TPsField {
  QString Name;
  TPsType *Type = nullptr;
};

struct TPsType {
  TPsKind Kind = TPsKind::Void;
  QString Name;
  TPsIntSize IntSize = isInt64;
  int64_t Low = 0, High = 0;     // ordinal bounds; for static arrays the index bounds
  TPsType *Base = nullptr;       // element type of arrays and sets
  std::vector<TPsField> Fields;  // records
  QStringList EnumNames;
  int MaxLength = 0;  // string[n]
  bool IsCurrency = false;
  TPsClass *Class = nullptr;
  TPsSignature Sig;  // routine types
  bool OfObject = false;

  bool IsOrdinal() const {
    return Kind == TPsKind::Integer || Kind == TPsKind::Boolean || Kind == TPsKind::Char ||
           Kind == TPsKind::Enum;
  }
  bool IsNumeric() const { return Kind == TPsKind::Integer || Kind == TPsKind::Real; }
  bool IsArray() const {
    return Kind == TPsKind::StaticArray || Kind == TPsKind::DynArray || Kind == TPsKind::OpenArray;
  }
  int FieldIndex(const QString &upperName) const;
};

// Value a fresh variable of type t starts with (zero, empty string, allocated record or array).
TPsValue PsDefaultValue(const TPsType *t);

// Pascal spelling of a type for messages.
QString PsTypeName(const TPsType *t);
