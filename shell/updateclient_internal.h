// The inner state of TUpdateClient, shared by its list and download files.
#pragma once

#include "shell/updateclient.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QTemporaryFile>
#include <QUrl>

struct TUpdateClient::TImpl {
  QNetworkAccessManager Manager;
  QSslConfiguration Ssl = QSslConfiguration::defaultConfiguration();

  // A GET of an https address: redirects are followed only to https (the reply then carries the
  // property InsecureRedirect and is aborted), transfers time out.
  QNetworkReply *Get(const QUrl &Url, const QByteArray &UserAgent);
};

struct TUpdateClient::TRun {
  QString Base;
  std::vector<TUpdateEntry> Entries;
  TRunDone Done;
  size_t Next = 0;
  QPointer<QNetworkReply> Reply;
  QCryptographicHash Hash{QCryptographicHash::Sha256};
  qint64 Received = 0;
  std::unique_ptr<QTemporaryFile> Current;
  std::vector<std::unique_ptr<QTemporaryFile>> Staged;  // in the order of Entries
  std::vector<QString> CreatedFolders;                  // by the run, outermost first
};

inline const char *const InsecureRedirect = "InsecureRedirect";

// The file an entry is downloaded into: its target, or for the main program "$$$" + its name
// beside it.
QString StagedTarget(const TUpdateEntry &Entry);
