// Announcing changes of the data set and of shared settings to the open windows: a queued call
// to each receiver, and a debounced variant that collects bursts into one announcement.
#pragma once

#include <QString>

class QObject;

// Change bits (what the sender changed).
inline constexpr int bcValues = 0x0001;
inline constexpr int bcColors = 0x0002;
inline constexpr int bcClasses = 0x0004;
inline constexpr int bcHeadings = 0x0008;
inline constexpr int bcMLRVariables = 0x0010;
inline constexpr int bcMarks = 0x0020;
inline constexpr int bcEmptyStates = 0x0040;
inline constexpr int bcPreferences = 0x0400;
inline constexpr int bcScriptFiles = 0x0800;
inline constexpr int bcEverything = 0xFFFF;

inline constexpr int BroadcastDelayMs = 400;

// What a receiving window implements. The call arrives after the sender's command has
// finished; NewData is 1 when a new data set replaced the old one.
class TBroadcastReceiver {
 public:
  virtual ~TBroadcastReceiver() = default;
  virtual void BroadcastReceived(int ChangeBits, int NewData) = 0;
};

// The receiving window kinds by class name, in posting order.
int BroadcastFormCount();
QString BroadcastFormClass(int ix);  // ix 0..count-1

// Program-wide references (those of the window registry): a window of a listed kind sets its own
// (the class name of Form picks the entry; false for a kind not listed); chart windows set slot
// 1..9. A destroyed window
// empties its reference by itself; nullptr empties it explicitly.
bool SetBroadcastForm(QObject *Form);
void ClearBroadcastForm(const QString &ClassName);
void SetChartWindow(int Slot, QObject *Form);
QObject *ChartWindow(int Slot);

// Queues the call on every existing chart window (the sender included), then on every existing
// listed window except the sender. Receivers that are not TBroadcastReceiver are skipped.
void BroadcastToForms(QObject *Sender, int ChangeBits, int NewData);

// Stores the pair (the last call before the timer fires wins) and restarts the 400 ms timer;
// when it fires, BroadcastToForms runs once with the main window as sender.
void ScheduleBroadcast(QObject *Sender, int ChangeBits, int NewData);
void SetBroadcastMainWindow(QObject *MainWindow);
// The timer's event (public so that the main window can flush a pending broadcast).
void BroadCastTimerTriggered();
bool BroadcastPending();
