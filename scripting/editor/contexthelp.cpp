// The keyword groups of context help and their look-up.
#include "scripting/editor/contexthelp.h"

#include "platform/pascal/pscompiler.h"

#include <algorithm>

namespace {

// The lower-case member names of ClassName ("kind Class.Name ...").
QStringList MembersOf(const TScriptDeclarationSet &Set, const QString &ClassName) {
  QStringList names;
  // The dot belongs to the prefix, so that members of a class whose name merely begins with
  // ClassName are not taken.
  const QString prefix = ClassName.toLower() + u'.';
  for (const QStringList *list : {&Set.Members, &Set.Items}) {
    for (const QString &d : *list) {
      QString rest = d.section(u' ', 1).trimmed().toLower();
      if (!rest.startsWith(prefix)) continue;
      rest = rest.mid(prefix.size());
      int end = 0;
      while (end < rest.size() && (rest[end].isLetterOrNumber() || rest[end] == u'_')) ++end;
      // Overloads of a member count once, and the names keep the order of the declarations.
      // "function TMatrix.Sum(x: integer)" adds "sum".
      if (end > 0 && !names.contains(rest.left(end))) names << rest.left(end);
    }
  }
  return names;
}

QStringList Words(const char *List) {
  return QString::fromLatin1(List).split(u' ', Qt::SkipEmptyParts);
}

// With PlusWord the topic is a prefix to which each word is appended; without it all words of the
// group lead to the one topic.
THelpGroup Group(const QString &Category, const QStringList &Words, const QString &Topic,
                 bool PlusWord = false) {
  THelpGroup g;
  g.Category = Category;
  g.Words = Words;
  g.Topic = Topic;
  g.PlusWord = PlusWord;
  return g;
}

// One row of the class table. A null OverviewTopic means that the class name itself is not offered
// as a word, and Chain marks the groups of which only the first match counts.
struct TClassGroup {
  const char *Class, *Category, *Prefix, *OverviewTopic;
  bool Chain;
};

}  // namespace

// The order of the groups matters: ContextHelpEntries offers its entries in this order and lets
// the first matching chain group win, and ScriptHelpPages keeps the first page made for a topic.
std::vector<THelpGroup> ScriptHelpGroups(const TScriptDeclarationSet &Set) {
  static const TClassGroup classes[] = {
      {"TDataTable", "TDataTable", "vrlopas_datatable_", "vrlopas_datatable_overview", true},
      {"TMatrix", "TMatrix", "vrlopas_matrix_", "vrlopas_matrix_overview", true},
      {"TVector", "TVector", "vrlopas_vector_", "vrlopas_vector_overview", true},
      {"TMat4D", "TMat4D", "vrlopas_mat4d_", "vrlopas_tmat4d", true},
      {"TRndForest", "TRndForest", "vrlopas_rndforest_", "vrlopas_trndforest", true},
      {"TChartBook", "TChartBook", "vrlopas_chartbook_", "vrlopas_chartbook_overview", true},
      {"TDEridi", "ChartBook.Charts", "vrlopas_charts_", nullptr, false},
      {"TReportListView", "ChartBook.Tables", "vrlopas_tables_", nullptr, false},
      {"TStringList", "TStringList", "vrlopas_stringlist_", "vrlopas_stringlist_overview", false},
      {"TMemBasedLearner", "TMemBasedLearner", "vrlopas_MemBasedLearner_",
       "vrlopas_MemBasedLearner_overview", false},
      {"TCurveFit", "TCurveFit", "vrlopas_curvefit_", "vrlopas_curvefit", false},
      {"TFrmPCA", "TFrmPCA", "vrlopas_frmpca_", "vrlopas_frmpca", false},
      {"TFrmRot3D", "TFrmRot3D", "vrlopas_frmrot3d_", "vrlopas_frmrot3d_overview", false},
      {"TFrmMLR", "TFrmMLR", "vrlopas_frmmlr_", "vrlopas_frmmlr", false},
      {"TFrmPLS", "TFrmPLS", "vrlopas_frmpls_", "vrlopas_frmpls", false},
      {"TFtpConnection", "TFtpConnection", "vrlopas_ftpconn_", "vrlopas_ftpconnection_overview",
       false},
      {"TFeatureMatrix", "TFeatureMatrix", "vrlopas_featmat_", "vrlopas_featmat", false},
      {"TPlotParams", "TPlotParams", "vrlopas_plotpar_", "vrlopas_plotpar_overview", false},
      {"TFrmPlots", "TFrmPlots", "vrlopas_frmplots_", "vrlopas_frmplots_overview", false},
      {"TAssocArray", "TAssocArray", "vrlopas_assocarray_", "vrlopas_assocarray_overview", false},
      {"T2DArrayStack", "T2DArrayStack", "vrlopas_2darraystack_", "vrlopas_2darraystack_overview",
       false},
      {"TBitFld", "TBitFld", "vrlopas_bitfld_", "vrlopas_bitfld_overview", false},
      {"TMatlab5Workspace", "TMatlab5Workspace", "vrlopas_matlab5ws_",
       "vrlopas_matlab5ws_overview", false},
  };
  std::vector<THelpGroup> groups;
  auto addClass = [&](const TClassGroup &c) {
    THelpGroup g =
        Group(QString::fromLatin1(c.Category), MembersOf(Set, QString::fromLatin1(c.Class)),
              QString::fromLatin1(c.Prefix), true);
    // The class name joins the words so that the look-up finds it; its own topic then replaces the
    // one built from the prefix.
    if (c.OverviewTopic) {
      g.OverviewWord = QString::fromLatin1(c.Class).toLower();
      g.OverviewTopic = QString::fromLatin1(c.OverviewTopic);
      g.Words << g.OverviewWord;
    }
    g.Chain = c.Chain;
    // Only the class groups have a ClassName. It limits their pages to declarations of that class,
    // whereas in the other groups a word takes declarations from any class.
    g.ClassName = QString::fromLatin1(c.Class);
    groups.push_back(std::move(g));
  };
  for (const TClassGroup &c : classes) {
    // The class group has to be the last element here, because the extra words for TChartBook are
    // added to the back of the vector.
    addClass(c);
    if (QLatin1String(c.Class) == u"TChartBook")
      groups.back().Words << Words("chartbook reset configure tabcaption");
    if (QLatin1String(c.Class) == u"TDEridi")
      groups.push_back(Group(QStringLiteral("ChartBook.Memo"),
                             Words("alignment color font lines readonly scrollbars wordwrap clear"),
                             QStringLiteral("vrlopas_memos_"), true));
    if (QLatin1String(c.Class) == u"TReportListView")
      groups.push_back(
          Group(QStringLiteral("global vars"),
                Words("mdata chartbook matclipbd mmoutput application scdata pedata frmpca "
                      "frmmlr"),
                QStringLiteral("vrlopas_globalvariables")));
  }
  groups.push_back(
      Group(QStringLiteral("TMatLab"),
            Words("countml4matrices getml4fileinfo getml4matrixinfo isml4file isml5file "
                  "loadml4matrix"),
            QStringLiteral("vrlopas_matlab_"), true));
  groups.push_back(
      Group(QStringLiteral("control strucs"),
            Words("begin end if then else for to do downto while case of repeat until"),
            QStringLiteral("vrlopas_pascal_controlstrucs")));
  groups.push_back(Group(QStringLiteral("cout"), Words("cout couts coutmat coutvec coutdtab"),
                         QStringLiteral("vrlopas_cout")));
  groups.push_back(
      Group(QStringLiteral("math"),
            Words("abs cos dec exp high inc int length ln low nrand pi power rand round "
                  "sin squash sqr sqrt trunc"),
            QStringLiteral("vrlopas_pascal_math")));
  QStringList consts;
  // Takes the bare name out of the declaration: "const uc_x: integer" is cut at the blanks to
  // "uc_x:" and then at the colon to "uc_x".
  for (const QString &d : Set.Items)
    if (d.startsWith(QLatin1String("const uc_"), Qt::CaseInsensitive))
      consts << d.section(u' ', 1, 1).section(u':', 0, 0).toLower();
  // The compiler's own constants are appended in lower case, since the look-up compares with a
  // lower-case word.
  for (const TPsStandardConstant &c : PsStandardConstants())
    consts << QString::fromLatin1(c.Name).toLower();
  groups.push_back(
      Group(QStringLiteral("const"), consts, QStringLiteral("vrlopas_pascal_predef_constants")));
  groups.push_back(Group(QStringLiteral("Script Metadata"),
                         Words("author caption installbtn minvrloversion publish readonly version"),
                         QStringLiteral("vrlopas_metadescription")));
  groups.push_back(Group(QStringLiteral("Math OPs"),
                         Words(":= + - * / = <> < <= > >= shl shr div mod not or xor"),
                         QStringLiteral("vrlopas_mathoperators")));
  groups.push_back(
      Group(QStringLiteral("types"),
            Words("boolean byte char currency double extended integer longint longword "
                  "single smallint shortint string word"),
            QStringLiteral("vrlopas_pascal_standardtypes")));
  // The registered types in eight groups by their first letter.
  static const char *typeGroups[] = {"ac", "df", "gk", "l", "m", "nr", "s", "tz"};
  for (const char *range : typeGroups) {
    const QString r = QString::fromLatin1(range);
    // The first and last letters bound the range, both included, and a single letter is its own
    // range. Together the eight cover a to z; a name that starts with another character falls in
    // no group.
    const QChar from = r[0], to = r[r.size() - 1];
    QStringList names;
    for (const QString &d : Set.Items) {
      if (!d.startsWith(QLatin1String("type "))) continue;
      const QString n = d.section(u' ', 1, 1).toLower();
      // For example "type TMatrix" yields "tmatrix", which lands in "tz". The range text also ends
      // the topic, here "vrlopas_pascal_predeftypes_tz".
      if (!n.isEmpty() && n[0] >= from && n[0] <= to) names << n;
    }
    groups.push_back(
        Group(QStringLiteral("types"), names, QStringLiteral("vrlopas_pascal_predeftypes_") + r));
  }
  // The script functions' own pages; the topic list names their group.
  const QString functions = QStringLiteral("Script functions");
  groups.push_back(
      Group(functions,
            Words("createplot derivesignal dstore estimatebaselineofsignal getvrlodir "
                  "readheaderofasc selectobjects selectvariables showdavedor smoothsignal"),
            QStringLiteral("vrlopas_"), true));
  QStringList routines;
  for (const QStringList *list : {&Set.LibraryHeads, &Set.HostHeads}) {
    for (const QString &d : *list) {
      QString params, name;
      // The marks are taken out of a copy first, as they would otherwise become part of the
      // routine's name.
      SplitDeclaration(
          QString(d).remove(QStringLiteral("[deprecated].")).remove(QStringLiteral("[discarded].")),
          params, name);
      routines << name.toLower();
    }
  }
  // Shares category and topic prefix with the group before it, so a word found in both leads to
  // the same topic and is offered once.
  groups.push_back(Group(functions, routines, QStringLiteral("vrlopas_"), true));
  return groups;
}

QStringList ContextHelpEntries(const QString &Word, const std::vector<THelpGroup> &Groups) {
  const QString v = Word.toLower();
  QStringList entries;
  bool chainMatched = false;
  for (const THelpGroup &g : Groups) {
    // Once a chain group has matched, later chain groups are skipped. A member name that both
    // TDataTable and TMatrix have is therefore offered for TDataTable only, while groups without
    // Chain still add their entries.
    if (g.Chain && chainMatched) continue;
    if (!g.Words.contains(v)) continue;
    if (g.Chain) chainMatched = true;
    // The overview word is tested first, because class groups have PlusWord set too. In the
    // TMatrix group "tmatrix" gives "vrlopas_matrix_overview", while a member "sum" gives
    // "vrlopas_matrix_sum".
    const QString topic = !g.OverviewWord.isEmpty() && v == g.OverviewWord ? g.OverviewTopic
                          : g.PlusWord                                     ? g.Topic + v
                                                                           : g.Topic;
    // several groups lead some words to one page: it is offered once
    if (std::none_of(entries.begin(), entries.end(),
                     [&](const QString &e) { return EntryTopic(e) == topic; }))
      entries << g.Category + u'#' + Word + u'#' + topic;
  }
  return entries;
}

QString EntryTopic(const QString &Entry) {
  // Takes everything from the third field on. An entry is category, word and topic joined by "#",
  // so neither of the first two may contain that character.
  return Entry.section(u'#', 2);
}

namespace {

QString Escaped(const QString &s) {
  return s.toHtmlEscaped();
}

// Escapes the title only; Body is inserted as HTML, so callers escape their own text. Passing both
// to one arg call keeps a "%1" inside the title or the body from being taken for a placeholder.
QString Page(const QString &Title, const QString &Body) {
  return QStringLiteral(
             "<html>\n<head><title>%1</title>\n<style>pre { white-space: pre-wrap; }</style>"
             "</head>\n<body>\n<h1>%1</h1>\n%2</body>\n</html>\n")
      .arg(Escaped(Title), Body);
}

// Declarations are plain text and may hold characters such as "<", hence the escaping of each one.
QString DeclarationList(const QStringList &Decls) {
  QString body;
  for (const QString &d : Decls) body += QStringLiteral("<pre>%1</pre>\n").arg(Escaped(d));
  return body;
}

// The routine or member name of a declaration, and its class in lower case ("" for none).
void NameAndClass(const QString &Decl, QString &Name, QString &ClassName) {
  QString rest = Decl.section(u' ', 1).trimmed();
  int end = 0;
  // The scan ends at the first other character, such as a parenthesis, colon, semicolon or blank.
  while (end < rest.size() && (rest[end].isLetterOrNumber() || rest[end] == u'_' ||
                               rest[end] == u'.' || rest[end] == u'[' || rest[end] == u']'))
    ++end;
  const QString full = rest.left(end);
  // The last dot separates the two parts: "function TMatrix.Sum(x: integer)" gives the name "Sum"
  // and the class "tmatrix". The name keeps its spelling, as page titles use it.
  const int dot = full.lastIndexOf(u'.');
  Name = full.mid(dot + 1);
  ClassName = dot < 0 ? QString() : full.left(dot).toLower();
}

// The script functions (both function lists, then the language's own routines that Texts
// declare) by lower-case name.
std::map<QString, TRoutineSignature> Routines(const TScriptDeclarationSet &Set,
                                              const TRoutineTexts &Texts) {
  std::map<QString, TRoutineSignature> routines;
  for (const QStringList *list : {&Set.LibraryHeads, &Set.HostHeads})
    for (const QString &d : *list) {
      TRoutineSignature sig = ParseSignature(d);
      // The key is made before the call, and the move takes effect only inside emplace, so
      // sig.Name is still intact when it is read. A name already present keeps its first
      // signature.
      routines.emplace(sig.Name.toLower(), std::move(sig));
    }
  // Comes after the heads, so a declaration from the texts only fills in names that no head has
  // supplied.
  for (const auto &[name, text] : Texts)
    if (!text.Declaration.isEmpty()) routines.emplace(name, ParseSignature(text.Declaration));
  return routines;
}

QStringList RoutineDeclarations(
    const std::multimap<QString, std::pair<QString, QString>> &ByName, const QString &Word) {
  QStringList decls;
  // Only declarations without a class count here, which keeps members of the same name off the
  // routine's entry.
  for (auto [it, end] = ByName.equal_range(Word); it != end; ++it)
    if (it->second.first.isEmpty()) decls << it->second.second;
  return decls;
}

}  // namespace

std::map<QString, QString> ScriptHelpPages(const TScriptDeclarationSet &Set,
                                           const std::vector<THelpGroup> &Groups,
                                           const TRoutineTexts &Texts) {
  // Declarations by lower-case name, each with its lower-case class.
  std::multimap<QString, std::pair<QString, QString>> byName;
  // Equal names keep their insertion order in the multimap, so the first declaration of a routine
  // comes from the library heads if they have one.
  for (const QStringList *list : {&Set.LibraryHeads, &Set.HostHeads, &Set.Members, &Set.Items}) {
    for (const QString &d : *list) {
      QString name, cls;
      NameAndClass(d, name, cls);
      byName.emplace(name.toLower(), std::make_pair(cls, d));
    }
  }
  const std::map<QString, TRoutineSignature> routines = Routines(Set, Texts);
  // The sections of a script function: what it does, parameters, result, example.
  const auto routineHtml = [&](const QString &Word, int Level) {
    // Word has to be in lower case like the keys. An empty result tells the caller that the word
    // is no script function, while a function without a text still gets the sections made from its
    // signature.
    const auto r = routines.find(Word);
    if (r == routines.end()) return QString();
    const auto text = Texts.find(Word);
    return RoutineHelpHtml(r->second, text == Texts.end() ? nullptr : &text->second, Level);
  };
  // A member's text is kept under "class.member"; its sections are read from its declaration.
  const auto memberHtml = [&](const QString &Class, const QString &Word, const QStringList &Decls) {
    const auto text = Texts.find(Class + u'.' + Word);
    // Both the text and a declaration are needed, since the signature is read from the first
    // declaration.
    if (text == Texts.end() || Decls.isEmpty()) return QString();
    return RoutineHelpHtml(ParseSignature(Decls.first()), &text->second, 2);
  };
  std::map<QString, QString> pages;
  for (const THelpGroup &g : Groups) {
    const QString cls = g.ClassName.toLower();
    // Such a group has a single page for all its words: the word list on top, then a section for
    // each word that is a script function.
    if (!g.PlusWord) {
      QString body =
          QStringLiteral("<p>%1</p>\n").arg(Escaped(g.Words.join(QStringLiteral(", "))));
      for (const QString &w : g.Words) {
        const QString html = routineHtml(w, 3);
        if (html.isEmpty()) continue;
        QStringList decls = RoutineDeclarations(byName, w);
        // The language's own routines are not among the declarations of Set, so theirs is taken
        // from the texts.
        if (decls.isEmpty()) decls << Texts.at(w).Declaration;
        body += QStringLiteral("<h2>%1</h2>\n").arg(Escaped(routines.at(w).Name)) +
                DeclarationList(decls) + html;
      }
      // The first page for a topic stays; a later group with the same topic does not replace it.
      pages.emplace(g.Topic, Page(g.Category, body));
      continue;
    }
    for (const QString &w : g.Words) {
      if (!g.OverviewWord.isEmpty() && w == g.OverviewWord) {
        // Works on a copy, because the class name must stay among the group's words for the
        // look-up while its own page lists only the members.
        QStringList members = g.Words;
        members.removeAll(w);
        pages.emplace(g.OverviewTopic,
                      Page(g.ClassName, QStringLiteral("<p>Members: %1</p>\n")
                                            .arg(Escaped(members.join(QStringLiteral(", "))))));
        continue;
      }
      QStringList decls;
      QString name = w, unused;
      for (auto [it, end] = byName.equal_range(w); it != end; ++it)
        if (cls.isEmpty() || it->second.first == cls) decls << it->second.second;
      // The words are in lower case, so the title takes its spelling from the first declaration; a
      // word without one keeps its own.
      if (!decls.isEmpty()) NameAndClass(decls.first(), name, unused);
      const QString title = g.ClassName.isEmpty() ? name : g.ClassName + u'.' + name;
      // A group without a class looks the word up among the script functions, a class group among
      // the texts kept for its members.
      const QString own = cls.isEmpty() ? routineHtml(w, 2) : memberHtml(cls, w, decls);
      // The key is built just as ContextHelpEntries builds its topic, prefix plus lower-case word,
      // and the two have to stay alike for an entry to find its page. A word without a declaration
      // gets a page that shows only the category.
      pages.emplace(g.Topic + w,
                    Page(title, decls.isEmpty()
                                    ? QStringLiteral("<p>%1</p>\n").arg(Escaped(g.Category))
                                    : DeclarationList(decls) + own));
    }
  }
  return pages;
}
