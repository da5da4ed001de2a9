#pragma once

#include "qtextlib/webpage.h"

// The page of the program's HTML views: it loads through the manager every
// web page shares (one cookie jar, one disk cache), without plug-ins and
// without opening windows. GUI thread only.
class AppWebBrowserPage : public QT_EXT::WebPage
{
    Q_OBJECT
public:
    explicit AppWebBrowserPage(QObject* parent = nullptr);
};
