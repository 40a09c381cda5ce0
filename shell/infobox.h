// The info box's page: fetched once at start from the maker's server over HTTPS, its checksum,
// and whether it is shown.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QSslConfiguration;

inline const QString InfoPageName = QStringLiteral("geninfobox.html");
// The page's address on the maker's server.
QString InfoPageURL();

// The CRC-32 of the page as the program holds it in memory: each byte of the page as one
// two-byte character, low byte first. 0 for an empty page.
uint32_t InfoPageChecksum(const QByteArray &Page);

// Not empty, no "<!--DO NOT SHOW-->" (exact case) and not the page dismissed for good (its
// checksum equals Dismissed, the value of "CRCLastInfo").
bool InfoBoxShown(const QByteArray &Page, uint32_t Checksum, int32_t Dismissed);
// "CRCLastInfo" as a signed integer; 0 when absent or no number.
int32_t DismissedInfoChecksum();
// Writes Checksum to "CRCLastInfo" as a signed decimal number.
void StoreDismissedInfoChecksum(uint32_t Checksum);

// TFetchInfoBox: one GET of the page. Only https addresses (and redirects to https) are fetched,
// the maker's placeholder address never; any failure gives an empty page. The answer comes later,
// from the event loop, so the program's start never waits for the server.
class TInfoBoxFetcher : public QObject {
  Q_OBJECT

 public:
  // A request fails after this long without progress.
  static constexpr int DefaultTimeout = 5000;
  // Longest page accepted.
  static constexpr qint64 MaxPageSize = 1 << 20;

  explicit TInfoBoxFetcher(QObject *owner = nullptr);
  ~TInfoBoxFetcher() override;

  void SetSslConfiguration(const QSslConfiguration &Config);
  void SetTimeout(int Milliseconds);

  using TDone = std::function<void(const QByteArray &Page, uint32_t Checksum)>;
  void Fetch(const QString &Url, TDone Done);
  // The fetches whose answer has not come yet.
  int Pending() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> D;
};
