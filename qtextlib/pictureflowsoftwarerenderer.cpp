/*
 * Turns the layout's slides into one off-screen image and copies it to the widget. paint calls
 * updateBuffer, which follows a changed widget size or changed colours, renders when dirty is set
 * and leaves the result in m_buffer. Rendering projects the centre slide and then the side slides
 * outwards, taking turned pictures from m_surfaceCache or preparing them on demand. Positions,
 * slopes and steps through a picture are whole numbers in which 1024 stands for 1.
 */
#include "qtextlib/pictureflowsoftwarerenderer.h"

#include "qtextlib/fixedpoint.h"
#include "qtextlib/imageinfo.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/pictureflow.h"
#include "qtextlib/slidelayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <utility>

namespace QT_EXT {

namespace {

constexpr int kCacheSize = 20;
constexpr int kOpaque = 256;

QRgb opaque(QRgb colour)
{
    return colour | 0xff000000u;
}

QRgb* pixels(QImage& image, int row)
{
    return reinterpret_cast<QRgb*>(image.scanLine(row));
}

const QRgb* pixels(const QImage& image, int row)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(row));
}

// Row x of target gets column x of picture, starting at offset.
void turnInto(const QImage& picture, QImage& target, int offset)
{
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* source = pixels(picture, y);
        for (int x = 0; x < picture.width(); ++x)
            pixels(target, x)[offset + y] = source[x];
    }
}

void addReflection(const QImage& picture, QImage& target, int offset, int length, QRgb background)
{
    const int h = picture.height();
    // The picture's rows are read from the bottom up and fade: with a length of 4 the blend runs
    // 128, 96, 64, 32. The length must not exceed the picture's height, or the source row would
    // turn negative.
    for (int y = 0; y < length; ++y) {
        const QRgb* source = pixels(picture, h - y - 1);
        const int blend = 128 * (length - y) / length;
        for (int x = 0; x < picture.width(); ++x)
            pixels(target, x)[offset + y] = blendColor(source[x], background, blend);
    }
}

// Each colour moves half way toward the next pixel's along the line.
void smoothLine(QRgb* first, int stride, int count)
{
    const auto byte = [](QRgb pixel, int c) { return int((pixel >> (8 * c)) & 0xff); };
    // The running values carry four extra bits, so that halving small differences does not lose
    // them at once. Going from 0 to a run of 255, the colour becomes 127, then 191.
    int acc[3];
    for (int c = 0; c < 3; ++c)
        acc[c] = byte(*first, c) * 16;
    for (int i = 1; i < count; ++i) {
        QRgb& pixel = first[i * stride];
        QRgb result = pixel & 0xff000000u;
        for (int c = 0; c < 3; ++c) {
            acc[c] += (byte(pixel, c) * 16 - acc[c]) >> 1;
            result |= QRgb(acc[c] >> 4) << (8 * c);
        }
        pixel = result;
    }
}

// Smooths the area down, right, up and left, twice over. A single direction would drag the colours
// along with it; the sweep back evens that out.
void blur(QImage& image, const QRect& area)
{
    if (area.isEmpty())
        return;
    const int stride = image.bytesPerLine() / 4;
    const int rows = area.height();
    const int columns = area.width();
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = area.left(); c <= area.right(); ++c)
            smoothLine(pixels(image, area.top()) + c, stride, rows);
        for (int r = area.top(); r <= area.bottom(); ++r)
            smoothLine(pixels(image, r) + area.left(), 1, columns);
        for (int c = area.left(); c <= area.right(); ++c)
            smoothLine(pixels(image, area.bottom()) + c, -stride, rows);
        for (int r = area.top(); r <= area.bottom(); ++r)
            smoothLine(pixels(image, r) + area.right(), -1, columns);
    }
}

QImage scaledOnto(const QImage& picture, int w, int h, QRgb background)
{
    const QImage scaled = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!scaled.hasAlphaChannel())
        return scaled.convertToFormat(QImage::Format_RGB32);
    // Transparent parts of a logo show the background, not black.
    QImage result(w, h, QImage::Format_RGB32);
    result.fill(opaque(background));
    QPainter painter(&result);
    painter.drawImage(0, 0, scaled);
    return result;
}

// One buffer column from the middle outwards; the last source pixel stands
// in for the one past the row that the lower half may reach.
template<bool Blend>
void drawColumn(QRgb* middle, int stride, int rows, const QRgb* source, int sourceLength, int dy,
                int blend, QRgb background)
{
    // Both halves start next to the middle and stop together, as soon as one leaves the buffer or
    // the upper one passes the start of the source. p1 and p2 count source pixels in 1024ths: with
    // 180 source pixels and dy 1024 the first pair is 89 and 90, and a row further out moves one
    // pixel on.
    int y1 = rows / 2;
    int y2 = y1 + 1;
    const int centre = sourceLength / 2;
    int p1 = centre * 1024 - dy / 2;
    int p2 = centre * 1024 + dy / 2;
    const int last = sourceLength - 1;
    QRgb* up = middle + y1 * stride;
    QRgb* down = middle + y2 * stride;
    while (y1 >= 0 && y2 < rows && p1 >= 0) {
        const QRgb upper = source[p1 >> 10];
        const QRgb lower = source[qMin(p2 >> 10, last)];
        *up = Blend ? blendColor(upper, background, blend) : upper;
        *down = Blend ? blendColor(lower, background, blend) : lower;
        up -= stride;
        down += stride;
        p1 -= dy;
        p2 += dy;
        --y1;
        ++y2;
    }
}

} // namespace

PictureFlowSoftwareRenderer::PictureFlowSoftwareRenderer()
    : m_surfaceCache(kCacheSize)
{
}

PictureFlowSoftwareRenderer::~PictureFlowSoftwareRenderer() = default;

void PictureFlowSoftwareRenderer::init()
{
    if (!widget)
        return;
    m_surfaceCache.clear();
    m_blankSurface.reset();
    m_size = widget->size();
    const int w = (m_size.width() + 1) / 2;
    const int h = (m_size.height() + 1) / 2;
    m_buffer = QImage(m_size, QImage::Format_RGB32);
    m_buffer.fill(opaque(m_bgColor));
    m_rays.resize(2 * w);
    const int twiceH = qMax(1, 2 * h); // a widget without height draws nothing
    // One ray per column, as its sideways slope per unit of depth, mirrored about the middle: a
    // widget of 4 × 4 gets -384, -128, 128, 384. Rounding w up gives an odd width enough rays too.
    for (int i = 0; i < w; ++i) {
        const int g = (512 + 1024 * i) / twiceH;
        m_rays[w - 1 - i] = -g;
        m_rays[w + i] = g;
    }
    dirty = true;
}

void PictureFlowSoftwareRenderer::paint()
{
    if (!widget)
        return;
    updateBuffer();
    QPainter painter(widget);
    painter.drawImage(0, 0, m_buffer);
}

void PictureFlowSoftwareRenderer::updateBuffer()
{
    if (!widget || !state)
        return;
    if (widget->size() != m_size)
        init();
    takeLayoutColours();
    if (dirty)
        render();
}

void PictureFlowSoftwareRenderer::invalidateSlide(int index)
{
    // Leaves dirty as it is: the picture is prepared again only when something else asks for a
    // render.
    m_surfaceCache.remove(index);
}

// Prepared pictures hold the background and the effect, so a change of
// either prepares them again, the blank one included.
void PictureFlowSoftwareRenderer::takeLayoutColours()
{
    bool changed = false;
    if (state->backgroundColor != m_bgColor) {
        m_bgColor = state->backgroundColor;
        changed = true;
    }
    if (state->textColor != m_textColor) {
        m_textColor = state->textColor;
        changed = true;
    }
    if (state->reflectionEffect != m_effect) {
        m_effect = state->reflectionEffect;
        changed = true;
    }
    if (!changed)
        return;
    m_surfaceCache.clear();
    m_blankSurface.reset();
    dirty = true;
}

void PictureFlowSoftwareRenderer::render()
{
    m_buffer.fill(opaque(state->backgroundColor));
    if (!m_buffer.isNull()) {
        renderSlides();
        drawCentreText();
    }
    dirty = false;
}

void PictureFlowSoftwareRenderer::renderSlides()
{
    // The slides are drawn from the centre outwards, a side slide being clipped at the edge of the
    // last one drawn, so the lists must run from the nearest to the farthest. With the centre on
    // columns 100 to 299 of 400, the left side starts with 0 to 99 and the right side with 300 to
    // 399. The bounds -1, -1 mean the full width.
    const QRect r = renderSlide(state->centerSlide, -1, -1);
    int c1 = r.left();
    int c2 = r.right();
    if (r.isEmpty()) {
        // Without a centre slide each side may use every column.
        c1 = m_buffer.width();
        c2 = -1;
    }
    for (const SlidePosition& slide : qAsConst(state->leftSlides)) {
        const QRect rs = renderSlide(slide, 0, c1 - 1);
        if (!rs.isEmpty())
            c1 = rs.left();
    }
    for (const SlidePosition& slide : qAsConst(state->rightSlides)) {
        const QRect rs = renderSlide(slide, c2 + 1, m_buffer.width());
        if (!rs.isEmpty())
            c2 = rs.right();
    }
}

QRect PictureFlowSoftwareRenderer::renderSlide(const SlidePosition& slide, int col1, int col2)
{
    const int blend = slide.blend;
    if (blend == 0)
        return {};
    const QImage* src = surface(slide.index);
    if (!src)
        return {};

    QRect rect(0, 0, 0, 0);
    const int sw = src->height();
    const int sh = src->width();
    const int h = m_buffer.height();
    const int w = m_buffer.width();

    if (col1 > col2)
        std::swap(col1, col2);
    col1 = qMin(col1 >= 0 ? col1 : 0, w - 1);
    col2 = qMin(col2 >= 0 ? col2 : w - 1, w - 1);

    const int distance = h; // zoom 100 %
    const int sdx = fixedCos(slide.angle);
    const int sdy = fixedSin(slide.angle);
    const int xs = slide.cx - state->slideWidth * sdx / 2;
    const int ys = slide.cy - state->slideWidth * sdy / 2;
    const int eye = distance * 1024;
    if (eye + ys <= 0) // at or behind the viewer
        return rect;

    // The left edge seen in perspective, shrunk by distance / (distance + depth). At depth 0 an
    // edge 75 pixels left of the middle of a 400 wide buffer falls on column 125. The product
    // needs 64 bits, as xs is already scaled by 1024.
    const int xi = qMax(0, (w * 1024 / 2 + fixedDiv(qint64(xs) * h, eye + ys)) >> 10);
    if (xi >= w)
        return rect;
    rect.setLeft(xi);

    QRgb* bits = pixels(m_buffer, 0);
    const int stride = m_buffer.bytesPerLine() / 4;
    bool first = true;
    for (int x = qMax(xi, col1); x <= col2; ++x) {
        int hity = 0;
        // Depth at which this column's ray meets the slide. A slide facing the viewer keeps 0; for
        // a turned one the line of the ray and that of the slide are solved for their common
        // point.
        if (sdy != 0) {
            const int fk = m_rays[x] - fixedDiv(sdx, sdy);
            if (fk == 0) // the ray runs along the slide
                continue;
            hity = -fixedDiv(qint64(m_rays[x]) * distance - slide.cx + qint64(slide.cy) * sdx / sdy, fk);
        }
        const int dist = eye + hity;
        if (dist < 0)
            continue;
        const int hitx = fixedMul(dist, m_rays[x]);
        // The hit's distance from the slide's centre, measured along the slide, which is why it is
        // divided by the cosine sdx; the slide must not stand edge on.
        const int hitdist = fixedDiv(hitx - slide.cx, sdx);
        const int column = sw / 2 + (hitdist >> 10);
        // The loop takes the slide's columns to rise with x, so passing the last one ends it,
        // while a column before the first is only skipped.
        if (column >= sw)
            break;
        if (column < 0)
            continue;

        // Until a column is drawn the right edge stays -1, left of xi, so a slide that hits
        // nothing returns an empty rectangle.
        rect.setRight(x);
        if (first) {
            rect.setLeft(x);
            first = false;
        }
        // dist / h is the step through the source for one screen row: 1024, one pixel, at depth 0,
        // and 2048 at twice the distance, where the slide looks half as high.
        const QRgb* source = pixels(*src, column);
        if (blend == kOpaque)
            drawColumn<false>(bits + x, stride, h, source, sh, dist / h, blend, m_bgColor);
        else
            drawColumn<true>(bits + x, stride, h, source, sh, dist / h, blend, m_bgColor);
    }
    rect.setTop(0);
    rect.setBottom(h - 1);
    return rect;
}

QImage* PictureFlowSoftwareRenderer::surface(int index)
{
    if (!state || index < 0 || index >= state->slides.size())
        return nullptr;
    ImageInfo* record = state->slides.at(index);
    if (record && record->picture.isNull() && widget)
        widget->slideHook(index, record->userData, record);
    if (!record || record->picture.isNull()) {
        m_surfaceCache.remove(index);
        m_imageHash.remove(index);
        return blankSurface();
    }

    // A pixmap's cache key changes with its contents, so a replaced picture is noticed even
    // without invalidateSlide.
    const qint64 key = record->picture.cacheKey();
    if (m_imageHash.value(index) == key && m_surfaceCache.contains(index))
        return m_surfaceCache.object(index);
    auto* prepared = new QImage(prepareSurface(record->picture, state->slideWidth, state->slideHeight, m_bgColor,
                                               state->reflectionEffect));
    qCDebug(lcUi) << "Inserting into image cache " << index << " count: " << m_surfaceCache.count();
    // The cache owns the image from here on and may delete it at a later insert, so the pointer
    // must be used before another slide is asked for.
    m_surfaceCache.insert(index, prepared, 1);
    m_imageHash.insert(index, key);
    return prepared;
}

QImage* PictureFlowSoftwareRenderer::blankSurface()
{
    if (m_blankSurface)
        return m_blankSurface.get();
    const int w = state->slideWidth;
    const int h = state->slideHeight;
    QPixmap blank(qMax(1, w), qMax(1, h));
    QPainter painter(&blank);
    QLinearGradient gradient(w * 4 / 10, 0, w * 6 / 10, h);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(0, 0, w, h, gradient);
    painter.setPen(QPen(QColor(64, 64, 64), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(2, 2, w - 3, h - 3);
    painter.end();
    m_blankSurface = std::make_unique<QImage>(prepareSurface(blank, w, h, m_bgColor, state->reflectionEffect));
    return m_blankSurface.get();
}

void PictureFlowSoftwareRenderer::drawCentreText()
{
    const int index = state->centerSlide.index;
    if (index < 0 || index >= state->slides.size() || !state->slides.at(index))
        return;
    QPainter painter(&m_buffer);
    painter.setPen(QColor(opaque(m_textColor)));
    painter.drawText(m_buffer.rect(), Qt::AlignHCenter | Qt::AlignTop, state->slides.at(index)->text);
}

QImage PictureFlowSoftwareRenderer::prepareSurface(const QPixmap& picture, int w, int h, QRgb background, int effect)
{
    const QRgb bg = opaque(background);
    const QImage img = scaledOnto(picture.toImage(), w, h, bg);
    // With h = 90 a row has 180 pixels: 30 of background, the picture at 30 to 119 and the
    // reflection at 120 to 179, two thirds of the picture's height.
    const int hs = 2 * h;
    const int hofs = h / 3;
    QImage result(hs, w, QImage::Format_RGB32);
    result.fill(bg);
    turnInto(img, result, hofs);
    if (effect == 0)
        return result;

    addReflection(img, result, h + hofs, hs - h - hofs, bg);
    if (effect == 2) {
        // The blur starts at the middle, 90 in that example, so it also covers the picture's last
        // third and the reflection takes on colours from across the join.
        blur(result, QRect(hs / 2, 0, hs / 2, w) & result.rect());
        turnInto(img, result, hofs); // only the reflection stays blurred
    }
    return result;
}

} // namespace QT_EXT
