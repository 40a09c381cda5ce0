// TFrmSplash: the borderless start-up window with the program's logo and one line of state.
#pragma once

#include <QWidget>

class QLabel;

class TFrmSplash : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmSplash(QWidget *parent = nullptr);

  QLabel *Image1 = nullptr;
  QLabel *LblState = nullptr;

 protected:
  // Sizes the window to its picture and lets the state text show through.
  void showEvent(QShowEvent *event) override;
};

// The program-wide splash window once the start-up has created it.
inline TFrmSplash *FrmSplash = nullptr;

inline const QString SplashLogoFileName = QStringLiteral("vrlologo.bmp");

// Creates the splash window; shows it at once with "starting Varelo..." when HomeDir holds the
// logo, else it stays hidden for the whole run.
void CreateSplash();
// The translation of Key as the state text (a hidden window takes it without effect).
void SetSplashState(const QString &Key);
void HideSplash();
// Frees the splash window at program end.
void ReleaseSplash();
