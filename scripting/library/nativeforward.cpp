// The var marks of a head's parameters.
#include "scripting/library/nativeforward.h"

// Splits a head's parameter list at semicolons and then at commas, giving one flag per parameter
// name in the head's order: "(var a, b: integer; c: string)" yields true, true, false.
std::vector<bool> HeadVarParams(const QString &Head) {
  std::vector<bool> var;
  const int open = Head.indexOf(u'(');
  const int colon = Head.indexOf(u':');
  // A colon ahead of the parenthesis starts the result type, so such a head has no parameters.
  if (open < 0 || (colon >= 0 && colon < open)) return var;
  const int close = Head.indexOf(u')', open);
  for (QString group : Head.mid(open + 1, close - open - 1).split(u';')) {
    group = group.trimmed();
    const bool isVar = group.startsWith(QLatin1String("var "), Qt::CaseInsensitive) ||
                       group.startsWith(QLatin1String("out "), Qt::CaseInsensitive);
    const int typeColon = group.indexOf(u':');
    const QString names = typeColon >= 0 ? group.left(typeColon) : group;
    for (const QString &n : names.split(u',', Qt::SkipEmptyParts)) {
      if (!n.trimmed().isEmpty()) var.push_back(isVar);
    }
  }
  return var;
}
