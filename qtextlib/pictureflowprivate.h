#pragma once

#include "qtextlib/qhttpext.h"

#include <QMap>
#include <QTimer>

#include <memory>

struct ImageInfo;
struct SlideLayout;
struct SlideAnimator;

namespace QT_EXT {

class PictureFlowSoftwareRenderer;
class PictureListView;

// What a PictureFlow holds.
struct PictureFlowPrivate
{
    PictureFlowPrivate();
    ~PictureFlowPrivate();

    std::unique_ptr<SlideLayout> layout;
    std::unique_ptr<SlideAnimator> animator;
    std::unique_ptr<PictureFlowSoftwareRenderer> renderer;
    PictureListView* listView = nullptr; // a child of the widget
    bool listViewShown = false;
    QTimer triggerTimer;
    QTimer cacheTimer;
    bool navigated = false; // moved since the last periodic cache release
    QHttpExt httpClient;
    QMap<int, ImageInfo*> pendingRequests; // request id to the slide it fetches for
};

} // namespace QT_EXT
