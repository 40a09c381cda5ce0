// What the Python script editor shows without a widget: its completion and hint declarations
// and its meta-tag block.
#pragma once

#include "scripting/editor/completionlists.h"

#include <QDateTime>
#include <QString>

// The 16 declarations of the module and of numpy arrays.
QStringList PythonModuleDeclarations();
// The 89 declarations of Python's built-in functions and common numpy functions.
QStringList PythonFunctionDeclarations();
// Completion: both lists above. Hints: the first 89 host functions of VrloPascal (HostHeads of
// Pascal) and the Python functions.
TScriptDeclarationSet PythonCompletionSet();
TScriptDeclarationSet PythonParamSet(const TScriptDeclarationSet &Pascal);

// The meta tags between two "#" lines (CR LF, a line break at the end) for the author, the time
// and the script's name without extension.
QString PythonMetaTagBlock(const QString &Author, const QDateTime &Time, const QString &Name);
