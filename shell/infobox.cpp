// Fetching the info box's page and the rules for showing it.
#include "shell/infobox.h"

#include "foundation/checksums.h"
#include "foundation/registryhelpers.h"
#include "shell/commdata.h"
#include "shell/updatelist.h"
#include "shell/webaddresses.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <vector>

QString InfoPageURL() {
  return MakerWebSite + u'/' + InfoPageName;
}

uint32_t InfoPageChecksum(const QByteArray &Page) {
  if (Page.isEmpty()) return 0;
  // The vector starts as zeros and only even places are filled: the bytes 41 42 become 41 00 42
  // 00.
  std::vector<uint8_t> wide(size_t(Page.size()) * 2, 0);
  for (qsizetype i = 0; i < Page.size(); ++i) wide[size_t(i) * 2] = uint8_t(Page[i]);
  return CRC32OfBuffer(wide, int(wide.size()));
}

bool InfoBoxShown(const QByteArray &Page, uint32_t Checksum, int32_t Dismissed) {
  return !Page.isEmpty() && !Page.contains("<!--DO NOT SHOW-->") && int32_t(Checksum) != Dismissed;
}

int32_t DismissedInfoChecksum() {
  bool ok = false;
  // Read as 64 bits and then narrowed, so "-1" and "4294967295" give the same checksum.
  const qlonglong v = GetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("CRCLastInfo"))
                          .trimmed()
                          .toLongLong(&ok);
  return ok ? int32_t(uint32_t(v)) : 0;
}

void StoreDismissedInfoChecksum(uint32_t Checksum) {
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("CRCLastInfo"),
              QString::number(int32_t(Checksum)));
}

struct TInfoBoxFetcher::TImpl {
  QNetworkAccessManager Manager;
  QSslConfiguration Ssl = QSslConfiguration::defaultConfiguration();
  int Timeout = DefaultTimeout;
  int Pending = 0;
};

TInfoBoxFetcher::TInfoBoxFetcher(QObject *owner) : QObject(owner), D(std::make_unique<TImpl>()) {}

// Defined here because unique_ptr needs the complete TImpl to delete it.
TInfoBoxFetcher::~TInfoBoxFetcher() = default;

void TInfoBoxFetcher::SetSslConfiguration(const QSslConfiguration &Config) {
  D->Ssl = Config;
}

void TInfoBoxFetcher::SetTimeout(int Milliseconds) {
  D->Timeout = Milliseconds;
}

int TInfoBoxFetcher::Pending() const {
  return D->Pending;
}

void TInfoBoxFetcher::Fetch(const QString &Url, TDone Done) {
  const QUrl url(Url);
  // Counted before the branch; both paths lower the count before calling Done, so the callback no
  // longer sees its own fetch as pending.
  ++D->Pending;
  if (url.scheme() != QLatin1String("https") || IsPlaceholderAddress(Url)) {
    // A refused address is also answered from the event loop, so Done never runs inside Fetch.
    // With this as context, the call is dropped once the fetcher is destroyed.
    QTimer::singleShot(0, this, [this, Done] {
      --D->Pending;
      Done({}, 0);
    });
    return;
  }
  QNetworkRequest request(url);
  request.setSslConfiguration(D->Ssl);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(D->Timeout);
  request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
  request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Varelo"));
  QNetworkReply *reply = D->Manager.get(request);
  // Stops an oversized download early. The abort makes the reply finish with an error, so the
  // handler below still answers, with an empty page.
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > MaxPageSize) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply, Done] {
    // The reply is still emitting its signal here, so it may only be deleted later, from the event
    // loop.
    reply->deleteLater();
    --D->Pending;
    QByteArray page;
    if (reply->error() == QNetworkReply::NoError && reply->url().scheme() == u"https")
      page = reply->read(MaxPageSize + 1);
    // One byte more than the limit was requested, so a page of 1048576 bytes passes and a longer
    // one shows itself by its size and is dropped.
    if (page.size() > MaxPageSize) page.clear();
    Done(page, InfoPageChecksum(page));
  });
}
