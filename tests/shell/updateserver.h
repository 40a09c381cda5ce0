// A small HTTPS server on 127.0.0.1 for the update tests (ephemeral port, the test certificate),
// answering GET requests from a table of paths, and the TLS settings that trust it.
#pragma once

#include <QByteArray>
#include <QSslConfiguration>
#include <QSslServer>
#include <QStringList>

#include <map>
#include <vector>

struct TRoute {
  enum TMode { rmWhole, rmDropHalfway, rmStallHalfway };
  int Status = 200;
  QByteArray Body{};
  QByteArray Location{};  // a redirect's target
  TMode Mode = rmWhole;
};

class TUpdateServer : public QObject {
  Q_OBJECT

 public:
  // Serves with the certificate and key of that name in the test data ("update_server" is the
  // trusted one).
  explicit TUpdateServer(const QString &CertName = QStringLiteral("update_server"));

  // "https://127.0.0.1:<port>/"
  QString Base() const;
  QString PlainBase() const;  // the same with http
  // Paths from "/" on; a path without a route gets 404.
  std::map<QByteArray, TRoute> Routes;
  QStringList Requests;

 private:
  void Answer(QTcpSocket *Socket, const QByteArray &Path);

  QSslServer FServer;
};

// The bytes of that file of the test data; empty when it cannot be read.
QByteArray TestFile(const QString &Name);

// The client's TLS settings: the system's, with the test certificate as the only trusted one.
QSslConfiguration TrustingTestServer();

// Ed25519 signature of Message with the PEM private key of that name in the test data.
QByteArray SignWithTestKey(const QByteArray &Message, const QString &KeyName);
// The hexadecimal public key of that name in the test data.
QString TestPublicKey(const QString &KeyName);

// An update list as the maker writes it: the version line, then a report list of the rows (file,
// size, CRC-32, SHA-256).
QByteArray UpdateListBytes(const QString &Version, const std::vector<QStringList> &Rows);
