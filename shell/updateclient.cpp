// TUpdateClient: the requests and the signed update list.
#include "shell/updateclient_internal.h"

#include "foundation/singleshot.h"
#include "shell/updatesignature.h"

#include <QFileInfo>
#include <QNetworkRequest>

QNetworkReply *TUpdateClient::TImpl::Get(const QUrl &Url, const QByteArray &UserAgent) {
  QNetworkRequest request(Url);
  request.setSslConfiguration(Ssl);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setTransferTimeout(TransferTimeout);
  request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
  request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
  QNetworkReply *reply = Manager.get(request);
  QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
    if (target.scheme() == QLatin1String("https")) {
      emit reply->redirectAllowed();
      return;
    }
    reply->setProperty(InsecureRedirect, true);
    reply->abort();
  });
  return reply;
}

QString StagedTarget(const TUpdateEntry &Entry) {
  if (!Entry.MainProgram) return Entry.TargetFile;
  const QFileInfo program(Entry.TargetFile);
  return program.absolutePath() + u'/' + StagedProgramPrefix + program.fileName();
}

TUpdateClient::TUpdateClient(QObject *owner) : QObject(owner), D(std::make_unique<TImpl>()) {}

// A run still going ends quietly: its caller is going away too.
TUpdateClient::~TUpdateClient() {
  if (!FRun) return;
  FRun->Done = nullptr;
  Abort();
}

void TUpdateClient::SetSslConfiguration(const QSslConfiguration &Config) {
  D->Ssl = Config;
}

namespace {

// The body of a finished reply (at most Limit bytes), or the error bits of its failure; a server
// that answered with an error status gives StatusBits.
int ReplyBody(QNetworkReply *Reply, qint64 Limit, int StatusBits, QByteArray &Body) {
  if (Reply->property(InsecureRedirect).toBool()) return uebInvalidSrvURL;
  if (Reply->error() != QNetworkReply::NoError)
    return Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() ? StatusBits
                                                                                : uebHttpFault;
  Body = Reply->read(Limit + 1);
  return Body.size() > Limit ? uebHttpFault : 0;
}

}  // namespace

// A list request that is given up once more than Limit bytes arrived.
QNetworkReply *TUpdateClient::LimitedGet(TImpl &Impl, const QUrl &Url, qint64 Limit) {
  QNetworkReply *reply = Impl.Get(Url, "Varelo");
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply, Limit](qint64 received, qint64) {
    if (received > Limit) reply->abort();
  });
  return reply;
}

namespace {

// One list check: the request in flight and the deadline of the whole check, which aborts it.
struct TListCheck {
  std::unique_ptr<TSingleShot> Deadline = NewSingleShot();
  QPointer<QNetworkReply> Reply;
  bool TimedOut = false;
};

}  // namespace

void TUpdateClient::FetchList(const QString &Base, const QByteArray &PublicKey,
                              const TUpdateRoots &Roots, TListDone Done) {
  const auto finish = [this, Done](int bits, const TUpdateList &list) {
    QMetaObject::invokeMethod(
        this, [Done, bits, list] { Done(bits, list); }, Qt::QueuedConnection);
  };
  if (!IsSecureAddress(Base)) return finish(uebInvalidSrvURL, {});
  if (IsPlaceholderAddress(Base)) return finish(uebNoSuchHost, {});
  const auto check = std::make_shared<TListCheck>();
  check->Deadline->OnTimeout = [c = check.get()] {
    c->TimedOut = true;
    if (c->Reply) c->Reply->abort();
  };
  const auto end = [check, Done](int bits, const TUpdateList &list) {
    check->Deadline->Stop();
    if (check->TimedOut) return Done(uebTimedOut, {});
    Done(bits, list);
  };
  QNetworkReply *list = LimitedGet(*D, QUrl(Base + UpdateListName), MaxListSize);
  check->Reply = list;
  check->Deadline->Start(ListDeadline);
  connect(list, &QNetworkReply::finished, this, [=, this] {
    list->deleteLater();
    QByteArray bytes;
    if (const int bits = ReplyBody(list, MaxListSize, uebHttpFault, bytes)) return end(bits, {});
    QNetworkReply *signature =
        LimitedGet(*D, QUrl(Base + UpdateSignatureName), Ed25519SignatureSize);
    check->Reply = signature;
    connect(signature, &QNetworkReply::finished, this, [=] {
      signature->deleteLater();
      QByteArray sig;
      if (const int bits = ReplyBody(signature, Ed25519SignatureSize, uebBadSignature, sig))
        return end(bits, {});
      if (!VerifyEd25519(bytes, sig, PublicKey)) return end(uebBadSignature, {});
      TUpdateList parsed;
      const int bits = ParseUpdateList(bytes, Roots, parsed);
      end(bits, bits ? TUpdateList() : parsed);
    });
  });
}
