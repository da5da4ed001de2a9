#pragma once

#include "qtextlib/pictureflowabstractrenderer.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QVector>

#include <memory>

struct SlidePosition;

namespace QT_EXT {

// Draws the cover flow with integer arithmetic only: each slide is prepared
// once (scaled, turned a quarter so that a screen column reads one source
// row, its reflection added) and projected column by column into an
// off-screen image. GUI thread only.
class PictureFlowSoftwareRenderer : public PictureFlowAbstractRenderer
{
public:
    PictureFlowSoftwareRenderer();
    ~PictureFlowSoftwareRenderer() override;

    void init() override;
    void paint() override;
    void invalidateSlide(int index) override;

    // Everything paint does except copying the image onto the widget.
    void updateBuffer();
    const QImage& buffer() const { return m_buffer; }
    const QVector<int>& rays() const { return m_rays; }
    bool isPrepared(int index) const { return m_surfaceCache.contains(index); }

    // The picture scaled to w × h, turned so that row x is its column x,
    // standing h / 3 from the top of a 2h wide image, with its reflection
    // (effect 1) or blurred reflection (effect 2) after it.
    static QImage prepareSurface(const QPixmap& picture, int w, int h, QRgb background, int effect);

private:
    void takeLayoutColours();
    void render();
    void renderSlides();
    // The columns drawn, empty when none.
    QRect renderSlide(const SlidePosition& slide, int col1, int col2);
    // The prepared picture of the slide, or none.
    QImage* surface(int index);
    QImage* blankSurface();
    void drawCentreText();

    QSize m_size;
    QRgb m_bgColor = 0;
    QRgb m_textColor = 0;
    int m_effect = -1;
    QImage m_buffer;
    QVector<int> m_rays;
    std::unique_ptr<QImage> m_blankSurface;
    QCache<int, QImage> m_surfaceCache;
    QHash<int, qint64> m_imageHash; // slide index to the picture prepared for it
};

} // namespace QT_EXT
