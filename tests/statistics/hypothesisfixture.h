// Reference results of the statistical tests (hypothesistests.json, made by gen_tests.py) and of
// p values far out in the tails (tails.json, made by gen_tails.py).
#pragma once

#include "foundation/basetypes.h"

#include <QJsonArray>
#include <QJsonObject>

class TVector;
class TIntVector;

// The top-level entry of that name; an empty value when the file is missing.
QJsonValue HypothesisRef(const char *name);
QJsonValue TailsRef(const char *name);
// Data with a large common offset and their exact results (offsets.json, made by gen_offsets.py).
QJsonValue OffsetsRef(const char *name);
TDoubleArray Doubles(const QJsonValue &list);
// The groups of a list of lists as one value vector and one level vector (levels 1, 2, ...).
void GroupsToVectors(const QJsonValue &groups, TVector &values, TIntVector &levels);
// The same as one array per group and the group sizes.
void GroupsToArrays(const QJsonValue &groups, TDouble2DArray &data, TIntArray &sizes);
// |value - expected| / max(1, |expected|).
double RelDiff(double value, double expected);
