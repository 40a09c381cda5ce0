// TUrlLab, the hyperlink label: a click opens a web address; the label takes a second font while
// the mouse is over it.
#pragma once

#include "foundation/errors.h"

#include <QFont>
#include <QLabel>

#include <functional>

class EQKTURLLabError : public EQKTError {
  using EQKTError::EQKTError;
};

class TUrlLab : public QLabel {
  Q_OBJECT

 public:
  explicit TUrlLab(QWidget *owner = nullptr);

  const QString &URL() const { return FURL; }
  void SetURL(const QString &Value);
  // Kept for forms that set it; links never start programs, so nothing reads it.
  const QString &TaskParams() const { return FTaskParam; }
  void SetTaskParams(const QString &Value);
  const QFont &FontActive() const { return FFontActive; }
  void SetFontActive(const QFont &Value);
  // The font shown while the mouse is not over the label.
  void SetNormalFont(const QFont &Value);

  // Opens an http or https address with the desktop's handler (a failure shows the address and
  // the reason), then OnClick; an empty URL only fires OnClick. EQKTURLLabError for any other
  // address.
  void PerformClick();

  std::function<void(QObject *Sender)> OnClick;

 protected:
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  QString FURL, FTaskParam;
  QFont FFontActive, FBakFont;
};
