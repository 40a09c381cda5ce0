// The all-or-nothing install of an update's staged files.
#include "shell/updateinstall.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <memory>

namespace {

bool RenameFile(const QString &From, const QString &To, QString &Reason) {
  std::error_code error;
  std::filesystem::rename(QFile::encodeName(From).toStdString(),
                          QFile::encodeName(To).toStdString(), error);
  if (error) Reason = QString::fromStdString(error.message());
  return !error;
}

// A rename the install made; Aside is the reservation an old file was moved onto.
struct TDoneRename {
  QString From, To;
  QTemporaryFile *Aside = nullptr;
};

}  // namespace

bool InstallAllOrNothing(const std::vector<TInstallStep> &Steps, TInstallFailure &Failure) {
  // An old file goes aside onto a name reserved by a temporary file beside it, which removes it
  // once the install is through. A folder in a target's place cannot go onto a reserved file.
  std::vector<std::unique_ptr<QTemporaryFile>> asides;
  std::vector<TDoneRename> done;
  const auto fail = [&](size_t index, const QString &reason) {
    Failure = {int(index), reason};
    QString ignored;
    for (auto it = done.rbegin(); it != done.rend(); ++it)
      if (!RenameFile(it->To, it->From, ignored) && it->Aside)
        it->Aside->setAutoRemove(false);  // the old file stays where it went rather than be lost
    return false;
  };
  for (size_t i = 0; i < Steps.size(); ++i) {
    const TInstallStep &step = Steps[i];
    const QFileInfo target(step.Target);
    QString reason;
    if (target.exists() || target.isSymLink()) {
      auto aside = std::make_unique<QTemporaryFile>(target.absolutePath() +
                                                    QStringLiteral("/.varelo-old-XXXXXX"));
      if (!aside->open()) return fail(i, aside->errorString());
      aside->close();
      if (!RenameFile(step.Target, aside->fileName(), reason)) return fail(i, reason);
      done.push_back({step.Target, aside->fileName(), aside.get()});
      asides.push_back(std::move(aside));
    }
    if (!RenameFile(step.Staged, step.Target, reason)) return fail(i, reason);
    done.push_back({step.Staged, step.Target});
  }
  return true;
}
