// The script search window: a text searched in the scripts of one language in the script
// directory, every matching line listed; a double-click opens the match in its editor.
#pragma once

#include "scripting/manager/scriptsearch.h"

#include <QWidget>

class QLineEdit;
class TReportListView;

class TFrmSearchScripts : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmSearchScripts(QWidget *parent = nullptr);

  TSearchMode SearchMode() const { return FSearchMode; }
  void SetSearchMode(TSearchMode Mode) { FSearchMode = Mode; }
  // One empty row under the headings "Script", "Position" and "Program Line".
  void ClearResults();
  // Searches the text of EdSearch (nothing for an empty text).
  void Search();
  // Opens the match of a result row in the language's editor (nothing on the empty row).
  void OpenMatch(int Row);

  QLineEdit *SearchField() const { return EdSearch; }
  TReportListView *Results() const { return RLResults; }

 protected:
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;

 private:
  void FitColumns();

  TSearchMode FSearchMode = smPascal;
  QString srcstr;  // the lower-case text of the last search
  QLineEdit *EdSearch = nullptr;
  TReportListView *RLResults = nullptr;
};

// The search window in Mode, its list cleared, shown; nullptr when it does not exist.
TFrmSearchScripts *ShowScriptSearch(TSearchMode Mode);
// Registers "TFrmSearchScripts", built at start.
void RegisterScriptSearchWindow();
