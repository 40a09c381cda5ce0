// The lists behind code completion and the parameter hint, built once from the declaration
// texts of the script API, and the scan that finds the routine whose arguments are typed.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Insert text (the plain name; a member without its class) and item text with the list's codes
// "\column{}" (kind | class | name) and "\style{+B}"/"\style{-B}" (the bold name).
void FormatCompletionItem(const QString &Decl, QString &InsertText, QString &ItemText);
// The routine name and its parameter list as quoted items separated by commas
// ("\"x: double\",\"n: integer\""); an empty list for a declaration without "(".
void SplitDeclaration(const QString &Decl, QString &ParamList, QString &Name);
// The quoted items of a parameter list.
QStringList ParamItems(const QString &ParamList);

// The item text split into its three columns and the bold name inside the third:
// Kind, Class, Before (text before the name), Bold, After.
struct TCompletionColumns {
  QString Kind, Class, Bold, After;
};
TCompletionColumns CompletionColumns(const QString &ItemText);

struct TScriptDeclarationSet {
  QStringList LibraryHeads, HostHeads;  // with their "[deprecated]." / "[discarded]." marks
  QStringList Items;                    // constants, variables, types, properties
  QStringList Members;                  // class members and built-in routines
};

class TCompletionLists {
 public:
  // Sorted by insert text without regard to case (duplicates kept); the three lists in step.
  QStringList CCNiceList, CCFmtList, CCDecl;
  // Routine and member names in table order, and name -> parameter list (case ignored).
  QStringList FuncLookUpList;

  void BuildCompletionLists(const TScriptDeclarationSet &Set);
  void BuildParamLookup(const TScriptDeclarationSet &Set);
  bool IsRoutine(const QString &Name) const { return FFuncParams.contains(Name.toUpper()); }
  QString FuncParams(const QString &Name) const { return FFuncParams.value(Name.toUpper()); }
  // The item indices whose insert text starts with Prefix (case ignored), in list order; with a
  // Class (upper case), only that class's members.
  QList<int> Matching(const QString &Prefix, const QString &Class = QString()) const;
  // Word (case ignored) names something with members: a class that has members in the lists, a
  // global variable of such a class, or a name Script declares of such a class.
  bool NamesSomethingWithMembers(const QString &Word, const QString &Script) const;
  // The class (upper case) with members in the lists that Word names in that way; empty when
  // Word names none.
  QString ClassOf(const QString &Word, const QString &Script) const;
  // The class whose members complete the word that ends BeforeCaret (the line's text before the
  // caret) when a dot stands before that word and a name of such a class before the dot
  // ("DStore.Col" gives TDATATABLE); empty elsewhere, where every item may follow.
  QString MemberClassAt(const QString &BeforeCaret, const QString &Script) const;

 private:
  void NoteMemberHolder(const QString &Decl);
  QHash<QString, QString> FFuncParams;
  QStringList FItemClass;            // per item, in step with CCNiceList: its class, upper case
  QSet<QString> FClasses;            // upper case, those with members
  QHash<QString, QString> FGlobals;  // upper-case global variable -> its upper-case class
};

// A list of members may follow the dot at DotIndex of Line: the identifier before it names
// something with members (HasMembers), or an element or a call result stands there. Never after
// a number or a reserved word such as "end".
bool MembersMayFollow(const QString &Line, int DotIndex,
                      const std::function<bool(const QString &)> &HasMembers);

// The routine whose argument list the caret is in: scans Line from the character left of
// CaretIndex (characters before the caret) to the left, counting commas and skipping nested
// parentheses. Found: Name and the parameter number (from 0) in Param.
bool FindParamHint(const QString &Line, int CaretIndex,
                   const std::function<bool(const QString &)> &IsRoutine, QString &Name,
                   int &Param);

// The text after the kind word: what Ctrl+completion inserts.
QString DeclarationWithoutKind(const QString &Decl);
