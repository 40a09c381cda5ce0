// Help topics of the program's help, the topic of a save question, and the maker's web pages.
#pragma once

#include <QString>

#include <functional>

// The help file every topic is shown from; set by each ShowHelpTopic.
inline QString ApplicationHelpFile;

// Shows Topic ("webbook/" + topic name) of HelpFile; installed by the program's help viewer.
inline std::function<void(const QString &HelpFile, const QString &Topic)> OnShowHelpTopic;
// Closes every open help window; installed by the help viewer.
inline std::function<void()> OnCloseHelpWindows;

// Sets the help file to HomeDir + "varelo.chm" and jumps to "webbook/" + Topic. Reports nothing.
void ShowHelpTopic(const QString &Topic);
void CloseHelpWindows();

// "idt", "asc", "csv", "xml" (any case) have their own topics; every other extension "saving_data".
QString HelpTopicForFileType(const QString &Extension);

// The web commands let pending events run once, then open the address; a failure shows the
// address and the reason.
void OpenHomePage();
// The German edition for language 2, the English one for every other.
QString StatisticsTutorialURL(int Language);
void OpenStatisticsTutorial();
void OpenVideoChannel();
void OpenDevelopersBlog();
void MailHelpDesk();
