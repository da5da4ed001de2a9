#pragma once

#include <QPixmap>

struct SlideLayout;

namespace QT_EXT {

class PictureFlow;

// Draws the cover flow's slides onto its widget from the layout, which the
// widget and its animation change. GUI thread only.
class PictureFlowAbstractRenderer
{
public:
    virtual ~PictureFlowAbstractRenderer() = default;

    // Prepares for the widget's current size and drops every prepared picture.
    virtual void init() = 0;
    // Called from the widget's paint event.
    virtual void paint() = 0;
    // The slide's picture changed: prepare it again at the next render.
    virtual void invalidateSlide(int index) = 0;

    SlideLayout* state = nullptr; // not owned
    bool dirty = false;           // the scene must be drawn again
    QPixmap defaultImage;         // shown by slides added without a picture
    PictureFlow* widget = nullptr; // not owned
};

} // namespace QT_EXT
