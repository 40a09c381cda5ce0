// Opening links and saying why one did not open.
#include "controls/linkopen.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "foundation/shellopen.h"

#include <QGuiApplication>
#include <QUrl>

// Hands a link to UrlOpener under a busy cursor and, if that fails, shows the address with the
// reason.
bool OpenLink(const QUrl &Url) {
  QString reason;
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  const bool opened = UrlOpener(Url, reason);
  // Restored before the message dialog, which would otherwise appear under the busy cursor.
  QGuiApplication::restoreOverrideCursor();
  if (opened) return true;
  // An opener that gives no reason gets a general text.
  if (reason.isEmpty()) reason = Translator->Translate(QStringLiteral("MSG_LINK_NO_HANDLER"));
  const QString address = Url.isLocalFile() ? Url.toLocalFile() : Url.toString();
  MsgDialog(Translator->Translate(QStringLiteral("MSG_LINK_OPEN_FAILED"), {address, reason}),
            mtError, {mbOK}, 0);
  return false;
}
