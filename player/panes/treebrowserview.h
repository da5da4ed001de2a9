#pragma once

#include "player/dialogs/appwebbrowser.h"

#include <QString>

// The web view of the Currently Playing pane: lyrics and artist pages,
// without pictures or scripts. GUI thread only.
class TreeBrowserView : public AppWebBrowser
{
    Q_OBJECT
public:
    explicit TreeBrowserView(QWidget* parent = nullptr);

    // The body inside the program's plain page, loaded without a start
    // report.
    void showBody(const QString& body);
};
