// Compiled form of a VrloPascal script: routines with instruction lists, line tables and call
// tables.
#pragma once

#include "platform/pascal/pstypes.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// Operands are slot numbers: s >= 0 a slot of the routine's frame, s < 0 the global slot -s-1.
enum TPsOp : uint8_t {
  opNop,
  opLine,       // statement start: stop check and line event
  opMov,        // A := B (Pascal assignment)
  opMovTake,    // A := B, B is a dead temporary
  opMovScalar,  // A := B for ordinal and real values
  opLoadRef,    // A := B^
  opStoreRef,   // A^ := B
  opAddrOf,     // A := reference to B
  opNarrow,     // wrap A.I to the integer size C
  opAddI,
  opSubI,
  opMulI,
  opDivI,  // Add/Sub/Mul/Neg wrap to the integer size in Extra
  opModI,
  opAndI,
  opOrI,
  opXorI,
  opShlI,  // Shl/Shr at the width PsShiftSize in Extra
  opShrI,
  opNegI,
  opNotI,  // narrowed to the integer size in Extra
  opNotB,
  opAddR,
  opSubR,
  opMulR,
  opDivR,
  opNegR,
  opIntToReal,  // A := real(B)
  opEqI,
  opNeI,
  opLtI,
  opLeI,
  opGtI,
  opGeI,
  opEqR,
  opNeR,
  opLtR,
  opLeR,
  opGtR,
  opGeR,
  opEqS,
  opNeS,
  opLtS,
  opLeS,
  opGtS,
  opGeS,
  opConcat,    // A := B + C (strings or chars)
  opAppend,    // A := A + B
  opToStr,     // A := string(B) for a char
  opShortStr,  // cut A to C characters
  opDyn,       // A := B <C: TPsDynOp> D (Variant arithmetic and comparison), D in Extra
  opDynNeg,
  opDynNot,
  opConvert,  // A := B converted to the kind C (TPsConv)
  opJmp,      // goto A
  opJmpF,     // if not B then goto A
  opJmpT,     // if B then goto A
  opForUp,    // if A < B then begin Inc(A); goto C end
  opForDown,  // if A > B then begin Dec(A); goto C end
  opCall,     // call table entry A
  opRet,
  opLdElem,      // A := B[C]; Extra 1: index from 0 (open arrays)
  opStElem,      // A[B] := C; Extra as opLdElem
  opRefElem,     // A := @B[C]; Extra as opLdElem
  opLdChar,      // A := B[C] of a string
  opStChar,      // A[B] := C of a string
  opLdFld,       // A := B.field C
  opStFld,       // A.field B := C
  opRefFld,      // A := @B.field C
  opSetNew,      // A := []
  opSetAdd,      // include B in set A
  opSetRange,    // include B..C in set A
  opSetOp,       // A := B <Extra: TPsDynOp> C on sets
  opIn,          // A := B in C
  opNewArray,    // A := open array of the C slots listed in call table entry B
  opTry,         // push handler: A = handler pc, B = 1 for finally
  opEndTry,      // pop handler
  opEndFinally,  // re-raise the exception that entered the finally part, or finish a pending leave
  opLeave,       // goto A after leaving B try blocks, running their finally parts
  opExcIs,       // A := the current exception is of class (or below) the name in constant B
  opExcObj,      // A := the current exception object
  opDoneExcept,  // the except part finished: the exception is handled
  opRaise,       // raise the exception object in A (A < 0 .. see compiler); B = 1 re-raise
  opLength,      // A := Length(B) of a string or array
  opSetLength,   // SetLength(A, dims of call table entry B), new elements copy slot C
  opCopyArr,     // A := Copy(args of call table entry B) of an array
  opAbs,         // A := Abs(B)
  opSetDel,      // exclude B from set A
  opHalt
};

enum TPsDynOp : uint8_t {
  doAdd,
  doSub,
  doMul,
  doDivide,
  doIntDiv,
  doMod,
  doAnd,
  doOr,
  doXor,
  doShl,
  doShr,
  doEq,
  doNe,
  doLt,
  doLe,
  doGt,
  doGe,
  doIn
};

// cvInt converts as a Variant does (the string '5' and the Char '5' give 5); cvOrd gives the
// ordinal number of a typed Char, Boolean or enumeration value.
enum TPsConv : uint8_t { cvInt, cvOrd, cvReal, cvBool, cvString, cvChar, cvOpenArray };

struct TPsInstr {
  TPsOp Op = opNop;
  uint8_t Extra = 0;
  int32_t A = 0, B = 0, C = 0;
};

struct TPsLineEntry {
  int Pos;  // instruction index
  int Row, Col;
};

// One call site: the routine, the argument slots and the result slot.
struct TPsCallSite {
  int Routine = -1;  // script routine number; -1 for natives
  int Native = -1;   // index into the program's native table
  std::vector<int> Args;
  std::vector<uint8_t> ByRef;
  int Result = 0;              // slot that receives the result, 0x7fffffff when none
  int Self = 0x7fffffff;       // object slot for methods
  int ClassName = 0x7fffffff;  // constructors: constant slot with the class name
  // natives: results and var arguments to bring to their declared type after the call (-1 is the
  // result), so that a native may answer an integer where a real is declared
  std::vector<std::pair<int, const TPsType *>> Fits;
};

inline constexpr int PsNoSlot = 0x7fffffff;

struct TPsRoutine {
  QString Name;
  TPsSignature Sig;
  std::vector<TPsInstr> Code;
  std::vector<TPsLineEntry> Lines;
  std::vector<TPsValue> Frame;  // initial frame: params, Result, locals, temporaries
  std::vector<int> BlockSlots;  // slots whose blocks must be fresh per call
  int ResultSlot = -1;
  QStringList LocalNames;  // upper-case names of parameters and local variables, for watches
  std::vector<int> LocalSlots;
  std::vector<TPsType *> LocalTypes;
  bool Defined = false;
  int DeclRow = 0, DeclCol = 0;
};

struct TPsCall;
using TPsNative = std::function<void(TPsCall &)>;

// Native entry of a compiled program, bound by name when the program is loaded.
struct TPsNativeRef {
  QString Name;  // upper case; "CLASS.MEMBER" for class members, "CLASS.MEMBER@R/@W" for properties
  TPsNative Impl;
};

struct TPsProgram {
  std::vector<TPsRoutine> Routines;  // 0 is the main block
  std::vector<TPsValue> Globals;
  std::vector<TPsCallSite> Calls;
  std::vector<TPsNativeRef> Natives;
  QStringList GlobalNames;  // upper-case names of the script's and registered global variables
  std::vector<int> GlobalSlots;
  std::vector<TPsType *> GlobalTypes;
  QHash<QString, QString> ExceptionParents;  // upper-case class name -> parent
  // routines of the engine's own class members ("CLASS.MEMBER"), for a debugger reading
  // properties the script itself does not use
  std::map<QString, TPsNative> BuiltinMembers;
  std::shared_ptr<void> Keep;  // the compiler's types, which the program refers to
};
