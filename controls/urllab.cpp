// The hyperlink label.
#include "controls/urllab.h"

#include "controls/linkopen.h"

#include <QMouseEvent>
#include <QUrl>

// Shows a plain-text label that swaps fonts as the mouse enters and leaves and acts as a link when
// clicked. Both fonts start as the label's own, so hovering changes nothing until SetFontActive or
// SetNormalFont sets them apart. A left-button release goes to PerformClick, which checks and
// opens FURL before it calls OnClick.
TUrlLab::TUrlLab(QWidget *owner) : QLabel(owner), FFontActive(font()), FBakFont(font()) {
  setTextFormat(Qt::PlainText);
}

void TUrlLab::SetURL(const QString &Value) {
  FURL = Value.trimmed();
  if (isVisible()) update();
}

void TUrlLab::SetTaskParams(const QString &Value) {
  FTaskParam = Value.trimmed();
  if (isVisible()) update();
}

void TUrlLab::SetFontActive(const QFont &Value) {
  FFontActive = Value;
  if (isVisible()) update();
}

void TUrlLab::SetNormalFont(const QFont &Value) {
  FBakFont = Value;
  setFont(Value);
}

void TUrlLab::enterEvent(QEnterEvent *event) {
  if (isEnabled()) setFont(FFontActive);
  QLabel::enterEvent(event);
}

void TUrlLab::leaveEvent(QEvent *event) {
  if (isEnabled()) setFont(FBakFont);
  QLabel::leaveEvent(event);
}

void TUrlLab::mouseReleaseEvent(QMouseEvent *event) {
  QLabel::mouseReleaseEvent(event);
  // Qt sends the release to the widget that was pressed, so dragging off the label before letting
  // go cancels the click.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  // No exception may leave an event handler: a bad address is logged.
  try {
    PerformClick();
  } catch (const EQKTURLLabError &e) {
    qWarning("%s", qPrintable(e.Message()));
  }
}

void TUrlLab::PerformClick() {
  if (!FURL.isEmpty()) {
    const QString lower = FURL.toLower();
    // Only web addresses: a link text never starts a program.
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")))
      RaiseComponentError<EQKTURLLabError>(this, QStringLiteral("URL of URLLab is invalid"));
    OpenLink(QUrl(FURL));
  }
  if (OnClick) OnClick(this);
}
