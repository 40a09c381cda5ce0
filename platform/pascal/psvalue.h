// Run-time values of the VrloPascal engine: tagged slots, aggregate blocks and set bits.
#pragma once

#include <QString>

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

// Tag of a value; typed code keeps it right so that Variants and generic routines can read it.
enum TPsVKind : uint8_t {
  vkEmpty,  // unassigned Variant, fresh slot
  vkNull,   // Variant Null
  vkInt,
  vkReal,
  vkBool,
  vkChar,  // I holds the character code
  vkString,
  vkBlock,   // record, array or set: B
  vkObject,  // host object: P (nil is P == nullptr)
  vkProc,    // script routine reference: I is the routine number
  vkRef      // var parameter or element address: P points to a TPsValue
};

struct TPsBlock;

struct TPsValue {
  union {
    int64_t I;
    double R;
    void *P;
  };
  TPsVKind K = vkEmpty;
  QString S;
  std::shared_ptr<TPsBlock> B;

  TPsValue() : I(0) {}
  TPsValue(TPsVKind k, int64_t i) : I(i), K(k) {}
  static TPsValue Int(int64_t v) { return TPsValue(vkInt, v); }
  static TPsValue Bool(bool v) { return TPsValue(vkBool, v ? 1 : 0); }
  static TPsValue Char(int64_t c) { return TPsValue(vkChar, c); }
  static TPsValue Real(double v) {
    TPsValue r(vkReal, 0);
    r.R = v;
    return r;
  }
  static TPsValue Str(const QString &s) {
    TPsValue r(vkString, 0);
    r.S = s;
    return r;
  }
  // P-carrying kinds: vkObject and vkRef
  static TPsValue Pointer(TPsVKind k, void *p) {
    TPsValue r(k, 0);
    r.P = p;
    return r;
  }
  static TPsValue Object(void *p) { return Pointer(vkObject, p); }
  static TPsValue Ref(TPsValue *p) { return Pointer(vkRef, p); }
};

// Records and static arrays copy on assignment (ByValue); dynamic arrays are shared references.
struct TPsBlock {
  std::vector<TPsValue> Items;
  std::bitset<256> Bits;  // sets
  int64_t Low = 0;
  bool ByValue = false;
};

inline TPsValue &PsDeref(TPsValue &v) {
  return v.K == vkRef ? *static_cast<TPsValue *>(v.P) : v;
}

// Deep copy of value-semantic blocks; shared blocks stay shared.
std::shared_ptr<TPsBlock> PsCloneBlock(const std::shared_ptr<TPsBlock> &b);

// Pascal assignment: dst takes src's value. Records and static arrays are copied into dst's own
// storage, so references into dst stay valid; dynamic arrays and references are shared.
void PsAssignBlock(TPsValue &dst, const TPsValue &src);
inline void PsAssign(TPsValue &dst, const TPsValue &src) {
  dst.I = src.I;
  dst.K = src.K;
  if (src.K == vkString || !dst.S.isNull()) dst.S = src.S;
  if (src.B) {
    PsAssignBlock(dst, src);
  } else if (dst.B) {
    dst.B.reset();
  }
}
