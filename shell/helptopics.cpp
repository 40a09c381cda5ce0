// Help topics and the web commands.
#include "shell/helptopics.h"

#include "controls/linkopen.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"
#include "shell/webaddresses.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

// Routes help requests to an installed viewer and web commands to the link opener. Help goes
// through two std::function hooks that may be empty: without a viewer, ShowHelpTopic still sets
// ApplicationHelpFile but shows nothing, and CloseHelpWindows does nothing. The web commands hand
// their address to OpenAddress, which lets waiting events run before the link opens.
void OpenAddress(const QString &address) {
  QCoreApplication::processEvents();
  OpenLink(QUrl(address));
}

}  // namespace

void ShowHelpTopic(const QString &Topic) {
  ApplicationHelpFile = HomeDir + QStringLiteral("varelo.chm");
  if (OnShowHelpTopic) OnShowHelpTopic(ApplicationHelpFile, QStringLiteral("webbook/") + Topic);
}

void CloseHelpWindows() {
  if (OnCloseHelpWindows) OnCloseHelpWindows();
}

QString HelpTopicForFileType(const QString &Extension) {
  // Lower case makes "CSV" match "csv". The extension is compared without a dot, so ".csv" falls
  // through to saving_data.
  const QString ext = Extension.toLower();
  if (ext == QLatin1String("idt")) return QStringLiteral("saving_data_in_idt_format");
  if (ext == QLatin1String("asc")) return QStringLiteral("saving_data_in_asc_format");
  if (ext == QLatin1String("csv")) return QStringLiteral("export_csv");
  if (ext == QLatin1String("xml")) return QStringLiteral("export_xml");
  return QStringLiteral("saving_data");
}

void OpenHomePage() {
  OpenAddress(HomePageURL);
}

QString StatisticsTutorialURL(int Language) {
  return Language == 2 ? TutorialURLGerman : TutorialURLEnglish;
}

void OpenStatisticsTutorial() {
  OpenAddress(StatisticsTutorialURL(LanguageIndex));
}
void OpenVideoChannel() {
  OpenAddress(VideoChannelURL);
}
void OpenDevelopersBlog() {
  OpenAddress(DevelopersBlogURL);
}
void MailHelpDesk() {
  OpenAddress(HelpDeskMail);
}
