// The help of the script functions: what each one does, kept as text in routinehelp.txt beside
// the code, joined with its declaration (parameters, result) and a line of example into the
// function's help page.
#pragma once

#include <QString>

#include <map>
#include <vector>

struct TRoutineText {
  QString What;         // what the routine does with its parameters, and its result
  QString Example;      // one line of script; empty: a call made from the declaration
  QString Declaration;  // for a routine of the language itself, which the API table lacks
};
// By routine name in lower case.
using TRoutineTexts = std::map<QString, TRoutineText>;

// The blocks of Text: a routine's name at the start of a line, then its text on lines indented
// by blanks, the example on one of them beginning "Example: ", a declaration on one beginning
// "Declaration: ". Lines beginning with "#" and empty lines are skipped. A name given twice keeps
// its first text.
TRoutineTexts ParseRoutineTexts(const QString &Text);

struct TRoutineParam {
  QString Name, Type;
  QString Mode;  // "var", "const", "out" or empty
};
struct TRoutineSignature {
  QString Name;
  QString ResultType;  // empty for a procedure
  std::vector<TRoutineParam> Params;
};
// "function Name (a, b: integer; var c: TDoubleArray): double;": one parameter per name; the
// marks "[deprecated]." and "[discarded]." are skipped.
TRoutineSignature ParseSignature(const QString &Decl);

// A call of the routine with its parameters' names as the arguments, its result assigned to a
// variable named for the result's type.
QString ExampleCall(const TRoutineSignature &Sig);

// The HTML sections of a routine's page: what it does, its parameters, its result and the
// example (Text's own, else ExampleCall); without a text only what the declaration says. The
// sections' headings are of the level Level (h2 on a page of its own).
QString RoutineHelpHtml(const TRoutineSignature &Sig, const TRoutineText *Text, int Level = 2);
