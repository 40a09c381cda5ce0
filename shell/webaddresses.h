// The maker's endpoints: web site, forum, textbook, video channel, blog, help-desk mail and
// updates.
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

// The update folder the update list and files are fetched from, the page on the latest release,
// and the public half of the key the update list is signed with (Ed25519, 64 hexadecimal digits;
// the setting "UpdatePublicKey" replaces it).
inline const QString UpdateFolderURL = MakerWebSite + QStringLiteral("/update/");
inline const QString LatestReleaseURL = MakerWebSite + QStringLiteral("/whatsnew.html");
inline const QString UpdatePublicKeyHex =
    QStringLiteral("46a009500ac616cbe2bbc08775c6cb03f2ce39b854c679f1624f506333515e3c");
