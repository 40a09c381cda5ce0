// The maker's endpoints: web site, forum, textbook, video channel, blog and help-desk mail.
#pragma once

#include <QString>

inline const QString MakerName = QStringLiteral("Korvel Software");
inline const QString MakerWebSite = QStringLiteral("https://www.korvel.example");
inline const QString ForumURL = MakerWebSite + QStringLiteral("/forum/viewforum.php?f=2");
inline const QString HomePageURL = MakerWebSite + QStringLiteral("/en_home.html");
inline const QString TutorialURLEnglish = MakerWebSite + QStringLiteral("/textbook/en/");
inline const QString TutorialURLGerman = MakerWebSite + QStringLiteral("/textbook/de/");
inline const QString VideoChannelURL = MakerWebSite + QStringLiteral("/videos/");
inline const QString DevelopersBlogURL = MakerWebSite + QStringLiteral("/blog/");
inline const QString HelpDeskMail = QStringLiteral("mailto:helpdesk@korvel.example");
