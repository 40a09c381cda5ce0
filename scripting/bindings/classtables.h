// The tables of the data and math classes, the mains that declare and register them in the
// fixed class order, and the rows this folder adds to the script API.
#pragma once

#include "scripting/bindings/classbinding.h"
#include "scripting/library/scriptapi.h"

class T2DArrayStack;

const TClassBinding &T2DArrayStackBinding();
const TClassBinding &TAssocArrayBinding();
const TClassBinding &TBitFldBinding();
const TClassBinding &TVectorBinding();
const TClassBinding &TMatrixBinding();
const TClassBinding &TCurveFitBinding();
const TClassBinding &TFeatMatPropsBinding();
const TClassBinding &TFeatureMatrixBinding();
const TClassBinding &TDataTableBinding();
const TClassBinding &TMat4DBinding();
const TClassBinding &TFtpConnectionBinding();
const TClassBinding &TMixedFStreamBinding();
const TClassBinding &TMatlab5WorkspaceBinding();
const TClassBinding &TMLRModelBinding();
const TClassBinding &TMemBasedLearnerBinding();

// The bound tables in the compile-time class order (later bindings join them).
std::vector<const TClassBinding *> ExtenderClasses();

// Compile-time main: the event types, then the classes in order. The limits and cell states
// come with the library's constants, which are registered before.
void SIRegister_extender(TPSPascalCompiler &c);
// Run-time main.
void RIRegister_extender(TPSRuntimeClassImporter &x);

// The host functions for MAT files on a script's TMixedFStream.
std::vector<TScriptHead> MatFileHostHeads();

// The program's matrix stack, the global variable MatStack (created at first use, freed at
// program end).
T2DArrayStack &ProgramMatStack();

// Adds the classes, MatStack, coutMat and coutVec to the script API (once per program) and
// releases the objects of a run when it ends.
void AddScriptBindingsApi();
