// Context help of the script editor: the word at the caret mapped to help topics by keyword
// groups built from the script API's declarations.
#pragma once

#include "scripting/editor/completionlists.h"
#include "scripting/editor/routinehelp.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

struct THelpGroup {
  QString Category;
  QStringList Words;  // lower case
  QString Topic;      // the topic, or its prefix when PlusWord
  bool PlusWord = false;
  QString OverviewWord, OverviewTopic;  // a word with a topic of its own (lower case)
  bool Chain = false;                   // of the leading chain only the first match counts
  QString ClassName;                    // a class group: the class whose members the words are
};

// The groups in their order: the class chain, the other classes, the fixed lists of the
// language and the routine names, all filled from Set.
std::vector<THelpGroup> ScriptHelpGroups(const TScriptDeclarationSet &Set);

// The entries "category#word#topic" for Word (as found in the text), each once.
QStringList ContextHelpEntries(const QString &Word, const std::vector<THelpGroup> &Groups);
// The topic of an entry (the text after its second "#").
QString EntryTopic(const QString &Entry);

// The help pages of every topic the groups lead to (topic -> HTML): for a member its
// declarations, for a script function also what Texts say of it, its parameters, result and an
// example, for a class its members, for the other topics the words they cover and the script
// functions among them.
std::map<QString, QString> ScriptHelpPages(const TScriptDeclarationSet &Set,
                                           const std::vector<THelpGroup> &Groups,
                                           const TRoutineTexts &Texts);
