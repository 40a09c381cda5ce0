// Default values and names of VrloPascal types.
#include "platform/pascal/pstypes.h"

#include "platform/pascal/pscompiler.h"

// Makes the starting values of types, copies aggregate blocks and spells types for messages. The
// ByValue flag that PsDefaultValue sets on sets, records and static arrays later makes
// PsAssignBlock copy them, while blocks without it are shared. Copying recurses through PsAssign,
// so a record inside a record is copied too, but a dynamic array inside it stays shared.
// FieldIndex upper-cases only the declared names, so callers must pass an upper-case name; it
// returns -1 when no field matches.
int TPsType::FieldIndex(const QString &upperName) const {
  for (size_t i = 0; i < Fields.size(); ++i) {
    if (Fields[i].Name.toUpper() == upperName) return int(i);
  }
  return -1;
}

// b must not be null. The new items have no blocks yet, so PsAssign clones each nested value block
// instead of overwriting one.
std::shared_ptr<TPsBlock> PsCloneBlock(const std::shared_ptr<TPsBlock> &b) {
  auto c = std::make_shared<TPsBlock>();
  c->Bits = b->Bits;
  c->Low = b->Low;
  c->ByValue = b->ByValue;
  c->Items.resize(b->Items.size());
  for (size_t i = 0; i < b->Items.size(); ++i) PsAssign(c->Items[i], b->Items[i]);
  return c;
}

void PsAssignBlock(TPsValue &dst, const TPsValue &src) {
  if (!src.B->ByValue || src.K == vkRef) {
    dst.B = src.B;
    return;
  }
  if (dst.B == src.B) return;
  // Storage can be reused only when the item counts match. Sets keep no Items, so two sets match
  // at size 0 and just their Bits and Low are copied.
  if (dst.B && dst.B->ByValue && dst.B->Items.size() == src.B->Items.size()) {
    dst.B->Bits = src.B->Bits;
    dst.B->Low = src.B->Low;
    for (size_t i = 0; i < src.B->Items.size(); ++i) PsAssign(dst.B->Items[i], src.B->Items[i]);
    return;
  }
  dst.B = PsCloneBlock(src.B);
}

TPsValue PsDefaultValue(const TPsType *t) {
  TPsValue v;
  switch (t->Kind) {
    case TPsKind::Integer:
    case TPsKind::Enum:
      v.K = vkInt;
      break;
    case TPsKind::Real:
      v.K = vkReal;
      break;
    case TPsKind::Boolean:
      v.K = vkBool;
      break;
    case TPsKind::Char:
      v.K = vkChar;
      break;
    case TPsKind::String:
      v.K = vkString;
      v.S = QString("");
      break;
    case TPsKind::Set:
      v.K = vkBlock;
      v.B = std::make_shared<TPsBlock>();
      v.B->ByValue = true;
      break;
    case TPsKind::Record:
      v.K = vkBlock;
      v.B = std::make_shared<TPsBlock>();
      v.B->ByValue = true;
      for (const TPsField &f : t->Fields) v.B->Items.push_back(PsDefaultValue(f.Type));
      break;
    case TPsKind::StaticArray: {
      v.K = vkBlock;
      v.B = std::make_shared<TPsBlock>();
      v.B->ByValue = true;
      v.B->Low = t->Low;
      TPsValue e = PsDefaultValue(t->Base);
      // Both bounds count: array[1..3] gets 3 items. The default element is built once, and
      // PsAssign gives each item its own copy of any value block.
      v.B->Items.resize(size_t(t->High - t->Low + 1));
      for (TPsValue &item : v.B->Items) PsAssign(item, e);
      break;
    }
    case TPsKind::DynArray:
    case TPsKind::OpenArray:
      // B stays null until the array gets storage, so code that reads the items must test it
      // first.
      v.K = vkBlock;
      break;
    case TPsKind::Class:
    case TPsKind::Nil:
      v.K = vkObject;
      v.P = nullptr;
      break;
    case TPsKind::ProcType:
      v.K = vkProc;
      v.I = -1;
      break;
    // Variants fall through to here and stay vkEmpty, which means unassigned.
    default:
      break;
  }
  return v;
}

QString PsTypeName(const TPsType *t) {
  if (!t) return "untyped";
  // A declared name wins; the spellings below serve anonymous types and recurse into the element
  // type, as in "array[1..3] of Integer".
  if (!t->Name.isEmpty()) return t->Name;
  switch (t->Kind) {
    case TPsKind::Integer:
      return "Integer";
    case TPsKind::Real:
      return "Double";
    case TPsKind::Boolean:
      return "Boolean";
    case TPsKind::Char:
      return "Char";
    case TPsKind::String:
      return t->MaxLength ? QString("string[%1]").arg(t->MaxLength) : "string";
    case TPsKind::Enum:
      return "enumeration";
    case TPsKind::Set:
      return "set of " + PsTypeName(t->Base);
    case TPsKind::Record:
      return "record";
    case TPsKind::StaticArray:
      return QString("array[%1..%2] of %3").arg(t->Low).arg(t->High).arg(PsTypeName(t->Base));
    case TPsKind::DynArray:
    case TPsKind::OpenArray:
      return "array of " + PsTypeName(t->Base);
    case TPsKind::Variant:
      return "Variant";
    case TPsKind::Class:
      return t->Class ? t->Class->Name : "class";
    case TPsKind::ProcType:
      return "procedural type";
    case TPsKind::Nil:
      return "nil";
    case TPsKind::Void:
      return "untyped";
  }
  return "untyped";
}
