// Meta-tag block, compiler positions and the run's version check.
#include "scripting/editor/scripttextcommands.h"

#include "foundation/formatting.h"
#include "scripting/host/scriptheader.h"

#include <QProcessEnvironment>

// Text and number helpers of the script editor that keep no state. MetaTagBlock supplies a fixed
// template and leaves its placeholders to FillMetaTagTemplate, which also takes other templates.
// The remaining functions each answer one question for the editor, such as where a compiler
// message points or whether a script may run.
QString MetaTagBlock(const QString &Name, const QDateTime &Time) {
  const QString block = QStringLiteral(
      "{\r\n"
      "  #AUTHOR  <%0%>\r\n"
      "  #DATETIME <%1%>\r\n"
      "  #VERSION 1.0\r\n"
      "  #CAPTION a short description of the purpose of the script\r\n"
      "  #MINVRLOVERSION  <%2%>\r\n"
      "  #READONLY FALSE\r\n"
      "  #INSTALLBTN 0 scrbtn_1.bmp this_text_is_shown_when_the_mouse_hovers_the_button\r\n"
      "}\r\n");
  return FillMetaTagTemplate(block, Name, Time, QString());
}

QString FillMetaTagTemplate(QString Template, const QString &Author, const QDateTime &Time,
                            const QString &ScriptName) {
  Template.replace(QLatin1String("<%0%>"), Author);
  Template.replace(QLatin1String("<%1%>"), Time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  Template.replace(QLatin1String("<%2%>"), strff(VrloVersion, 1, 3));
  Template.replace(QLatin1String("<%3%>"), ScriptName);
  return Template;
}

bool MetaTagsFitAt(int CaretLine, int MetaLines) {
  // With MetaLines 50 the last line allowed is 39.
  return CaretLine <= MetaLines - 11;
}

QString MetaTagAuthor(const QString &ProgramUserName) {
  if (!ProgramUserName.isEmpty()) return ProgramUserName;
  // USER is tried before LOGNAME; the result is empty when neither is set.
  const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString login = env.value(QStringLiteral("USER"));
  return login.isEmpty() ? env.value(QStringLiteral("LOGNAME")) : login;
}

namespace {

int IntOrMinus1(const QString &s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : -1;
}

}  // namespace

// "x.pas (12:5) error" gives row 12 and column 5, "(12)" gives 12 and -1. On false Row and Col
// keep their values.
bool CompilerLinePosition(const QString &Line, int &Row, int &Col) {
  const int open = Line.indexOf(u'(');
  const int close = Line.indexOf(u')');
  if (open < 0 || close < open) return false;
  const QString inner = Line.mid(open + 1, close - open - 1);
  const int colon = inner.indexOf(u':');
  Row = IntOrMinus1(colon < 0 ? inner : inner.left(colon));
  Col = colon < 0 ? -1 : IntOrMinus1(inner.mid(colon + 1));
  return true;
}

// Rounding to whole thousandths keeps tiny differences between doubles from refusing an equal
// version: 2.0499999 and 2.05 both become 2050.
bool VersionAllows(double Required) {
  // Compared at the three decimals the tags are written with.
  return qRound64(Required * 1000) <= qRound64(VrloVersion * 1000);
}

QString ReplaceQuestion(const QString &Search, const QString &Replacement) {
  // Both texts go into one arg call, so a "%2" within Search is not itself replaced.
  return QStringLiteral("Replace \"%1\" by \"%2\"?").arg(Search, Replacement);
}
