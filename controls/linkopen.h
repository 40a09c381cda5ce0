// Opening the program's web links and document links, with the reason shown when it fails.
#pragma once

class QUrl;

// Opens Url with the program's opener (UrlOpener); when that fails the message dialog names the
// address and the reason. True when it opened.
bool OpenLink(const QUrl &Url);
