// The script manager window: the installed scripts of one language with their header tags, a
// filter, and the commands New, Execute, Edit, Delete, Install and Search.
#pragma once

#include "scripting/manager/scriptlist.h"
#include "shell/broadcast.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TReportListView;

class TFrmVrloScripts : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmVrloScripts(QWidget *parent = nullptr);

  TProgLang ProgLang() const { return FProgLang; }
  // The language, the caption and the install button; the list is not read again.
  void SetProgLang(TProgLang Lang);
  // Reads the script directory again and applies the filter.
  void RefreshScriptList();
  // Install: the file dialog, then InstallFiles with the chosen files.
  void SButInstallscriptClick();
  // Installs the files with the questions and messages shown, then refreshes, newest first.
  void InstallFiles(const QStringList &Files);
  void NewScript();
  void EditScript();
  void ExecuteScript();
  void DeleteScript();
  void SearchScripts();
  // The full file name of the selected row; empty when none is selected.
  QString SelectedFile() const;

  TReportListView *List() const { return RLModules; }
  QLineEdit *FilterField() const { return EdFilter; }
  QLabel *CountLabel() const { return LblCount; }
  // The file dialog of Install (tests answer it): the chosen files, none for Cancel.
  std::function<QStringList(const QString &Filter, const QString &Folder)> OnChooseFiles;

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  // Return or Enter in the list opens the selected script, as a double click does; Down in the
  // filter field moves into the list.
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  void ApplyFilter();
  void KeepCursorOnShownRows();
  void AddAccessLetters();
  void FitColumns();
  void SortNewestFirst();
  void UpdateButtons();
  QPushButton *AddButton(const char *Name, const char *Text, void (TFrmVrloScripts::*Command)());

  TScriptList FScripts;
  TProgLang FProgLang = plPascal;
  QHBoxLayout *FBar = nullptr;
  TReportListView *RLModules = nullptr;
  QLineEdit *EdFilter = nullptr;
  QLabel *LblFilter = nullptr;
  QLabel *LblCount = nullptr;
  QPushButton *SButExecute = nullptr, *SButEdit = nullptr, *SButDelete = nullptr;
  QPushButton *SButInstallscript = nullptr;
};

// Registers "TFrmVrloScripts" (on demand) and "TFrmSearchScripts" (at start) in the window
// registry and the script list, install and search entries of the script service.
void RegisterScriptManagerWindows();
