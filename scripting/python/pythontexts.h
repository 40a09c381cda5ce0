// The texts the Python bridge builds without the interpreter: the AdaBoost scripts, the comment
// as it comes back from a script and the shapes named in a refused read-back.
#pragma once

#include <QString>

#include <vector>

// The AdaBoost scripts: depth, number of trees and the learning rate with two decimals.
QString AdaBoostClassifierText(int TreeDepth, int NrOfTrees, double LearningRate);
QString AdaBoostRegressorText(int TreeDepth, int NrOfTrees, double LearningRate);

// A comment from a script: trimmed, wrapped in "<p>" ... "</p>" unless it begins with "<p>".
QString CommentFromScript(const QString &Text);

// "(3, 4)" for the dimensions of an array.
QString ShapeText(const std::vector<long long> &Dims);
// The error of an array that came back in another shape than the program's.
QString ShapeMismatchText(const QString &Name, const std::vector<long long> &Found,
                          const std::vector<long long> &Expected);
