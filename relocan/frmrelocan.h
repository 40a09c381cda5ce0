// TForm1, the update copier's window: a picture, the progress bar counting timer ticks, and the
// timer that copies the download at tick 12 and starts the installed program from tick 28 on.
#pragma once

#include "relocan/updatecopy.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class TProgBar;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int CopyTick = 12;
  static constexpr int StartTick = 28;

  // Args are the command-line arguments without the program's name; ProgramFolder is the folder
  // of the program the copier may replace (its own); TickInterval is the timer's interval in
  // milliseconds (tests make it short).
  TForm1(const QStringList &Args, const QString &ProgramFolder, int TickInterval = 350,
         QWidget *parent = nullptr);

  QString CpFrom, CpTo, CpToParam;
  int TimeCount = 0;
  bool CopyFinished = false;

  // The error box (default: a modal message box with OK).
  std::function<void(const QString &Text)> OnMessage;
  // Starts the installed program (default: StartDetachedProgram).
  TProgramStarter OnStartProgram;
  // Ends the program (default: the application's event loop ends).
  std::function<void()> OnEnd;

  TProgBar *PBar = nullptr;
  QLabel *Picture = nullptr;
  const QTimer &Timer1() const { return FTimer; }

  void Timer1Timer();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void FormShow();
  void CopyStep();
  void StartStep();

  QStringList FArgs;
  QString FProgramFolder;
  TCopierArgs FCopierArgs;
  QTimer FTimer;
};
