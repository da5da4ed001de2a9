/*
 * Creates the layout, the animator and the software renderer that a cover flow owns, and destroys
 * them in an order that leaves the layout for last.
 */
#include "qtextlib/pictureflowprivate.h"

#include "qtextlib/pictureflowsoftwarerenderer.h"
#include "qtextlib/slideanimator.h"
#include "qtextlib/slidelayout.h"

namespace QT_EXT {

PictureFlowPrivate::PictureFlowPrivate()
    : layout(std::make_unique<SlideLayout>())
    , animator(std::make_unique<SlideAnimator>())
    , renderer(std::make_unique<PictureFlowSoftwareRenderer>())
{
}

PictureFlowPrivate::~PictureFlowPrivate()
{
    // The renderer and the animator read the layout.
    renderer.reset();
    animator.reset();
    layout.reset();
}

} // namespace QT_EXT
