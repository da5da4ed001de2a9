#pragma once

#include "qtextlib/webpage.h"

#include <QString>

// The page of the program's HTML views: it loads through the manager every
// web page shares (one cookie jar, one disk cache), without plug-ins and
// without opening windows. Besides clicked links it offers its view every
// navigation to an artist page of the program's web site, whatever moves
// the page there. GUI thread only.
class AppWebBrowserPage : public QT_EXT::WebPage
{
    Q_OBJECT
public:
    explicit AppWebBrowserPage(QObject* parent = nullptr);

    // The web site's artist address: "/?artist=" under the site's root.
    static QString artistAddress();

protected:
    bool isOfferedToOwner(const QNetworkRequest& request, NavigationType type) const override;
};
