// The update tests' HTTPS server and signing helpers.
#include "updateserver.h"

#include "controls/reportlistdata.h"
#include "tests/common/testpaths.h"

#include <QBuffer>
#include <QFile>
#include <QSslKey>
#include <QSslSocket>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

QByteArray TestFile(const QString &Name) {
  QFile file((VareloTestData() + QStringLiteral("/")) + Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

QByteArray StatusLine(int Status) {
  switch (Status) {
    case 200:
      return "200 OK";
    case 302:
      return "302 Found";
    default:
      return QByteArray::number(Status) + " Not Found";
  }
}

}  // namespace

TUpdateServer::TUpdateServer(const QString &CertName) {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setLocalCertificate(QSslCertificate(TestFile(CertName + ".crt")));
  config.setPrivateKey(QSslKey(TestFile(CertName + ".key"), QSsl::Ec));
  FServer.setSslConfiguration(config);
  connect(&FServer, &QTcpServer::pendingConnectionAvailable, this, [this] {
    while (QTcpSocket *socket = FServer.nextPendingConnection()) {
      socket->setParent(this);
      auto request = std::make_shared<QByteArray>();
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        request->append(socket->readAll());
        if (!request->contains("\r\n\r\n")) return;
        const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
        Answer(socket, words.value(1));
      });
    }
  });
  FServer.listen(QHostAddress::LocalHost, 0);
}

QString TUpdateServer::Base() const {
  return QStringLiteral("https://127.0.0.1:%1/").arg(FServer.serverPort());
}

QString TUpdateServer::PlainBase() const {
  return QStringLiteral("http://127.0.0.1:%1/").arg(FServer.serverPort());
}

void TUpdateServer::Answer(QTcpSocket *Socket, const QByteArray &Path) {
  Requests << QString::fromLatin1(Path);
  const auto it = Routes.find(Path);
  const TRoute route = it == Routes.end() ? TRoute{404, "not here", {}} : it->second;
  QByteArray head = "HTTP/1.1 " + StatusLine(route.Status) +
                    "\r\nContent-Type: " + "application/octet-stream\r\nContent-Length: " +
                    QByteArray::number(route.Body.size()) + "\r\nConnection: close\r\n";
  if (!route.Location.isEmpty()) head += "Location: " + route.Location + "\r\n";
  Socket->write(head + "\r\n");
  if (route.Mode == TRoute::rmWhole) {
    Socket->write(route.Body);
    Socket->disconnectFromHost();
    return;
  }
  Socket->write(route.Body.left(route.Body.size() / 2));
  if (route.Mode == TRoute::rmDropHalfway) Socket->disconnectFromHost();
}

QSslConfiguration TrustingTestServer() {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setCaCertificates({QSslCertificate(TestFile("update_server.crt"))});
  return config;
}

QByteArray SignWithTestKey(const QByteArray &Message, const QString &KeyName) {
  const QByteArray pem = TestFile(KeyName + ".pem");
  const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), pem.size()),
                                                      &BIO_free);
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
  QByteArray signature(64, '\0');
  size_t length = size_t(signature.size());
  if (!key || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                     reinterpret_cast<const unsigned char *>(Message.constData()),
                     size_t(Message.size())) != 1)
    return {};
  return signature;
}

QString TestPublicKey(const QString &KeyName) {
  return QString::fromLatin1(TestFile(KeyName + ".pub")).trimmed();
}

QByteArray UpdateListBytes(const QString &Version, const std::vector<QStringList> &Rows) {
  TRLData data;
  data.SetNrOfColumns(4);
  data.SetNrOfRows(int(Rows.size()));
  for (int r = 1; r <= int(Rows.size()); ++r)
    for (int c = 1; c <= 4; ++c) data.SetElem(c, r, Rows[size_t(r - 1)].value(c - 1));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  buffer.write(Version.toLatin1() + "\r\n");
  data.WriteToXMLStream(buffer, true, QString());
  return buffer.data();
}
