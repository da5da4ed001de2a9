#pragma once

#include "videoplayer/appbrowser.h"

// A page that lists videos and tells the window which one the user picked.
class VideoListBrowser : public AppBrowser
{
    Q_OBJECT
public:
    explicit VideoListBrowser(QWidget* parent = nullptr);

signals:
    void signal_videoClicked(const QString& id);

public slots:
    void slot_videoClicked(const QString& id);
};
