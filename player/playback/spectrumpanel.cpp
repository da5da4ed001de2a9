/*
 * Places two spectrum displays over the lower corners of a panel and passes settings, colours and
 * stream updates on to both. createSpectrum has to come first. applySettings then hands the
 * settings to the displays and calls placeSpectrum, which gets two rectangles from spectrumRects
 * and gives them to the displays, so that their images are built for the new size. The percentages
 * and bar counts are read back from the displays' own settings; the panel keeps no copy.
 */
#include "player/playback/spectrumpanel.h"

#include "player/playback/spectrumwidget.h"
#include "player/storage/spectrumsettings.h"

#include <QRect>
#include <QWidget>
#include <QtGlobal>

namespace {

// A rounded panel (a style sheet with a border radius after its first
// character) keeps the bars further from its edges.
const int kInset = 3;
const int kPanelMargin = 3;
const int kRoundedInset = 6;
const int kRoundedMargin = 2;
const int kExtraBottomMargin = 2;

// Rectangles with inclusive edges throughout, as QRect keeps them.
void trimToBars(QRect& rect, int bars, bool keepRightEdge)
{
    // Cuts the width to a multiple of the bar count, so that the bars can share it evenly: 103
    // pixels and 20 bars leave a surplus of 3 and a width of 100. The qMax also keeps a count of
    // zero from dividing by zero.
    const int surplus = rect.width() % qMax(2, bars);
    if (keepRightEdge)
        rect.setLeft(rect.left() + surplus);
    else
        rect.setRight(rect.right() - surplus);
}

} // namespace

// Without a parent the displays would open as windows of their own.
void SpectrumPanel::createSpectrum(QWidget* geometryWidget, QWidget* parent)
{
    if (!geometryWidget || !parent)
        return;
    m_geometryWidget = geometryWidget;
    m_parent = parent;
    // A later call keeps displays that still exist, under their first parent, and changes only the
    // widget they follow. A display deleted in the meantime leaves a null QPointer and is created
    // again.
    if (!m_left)
        m_left = new SpectrumWidget(parent);
    if (!m_right)
        m_right = new SpectrumWidget(parent);
    m_left->setPaletteWidget(geometryWidget);
    m_right->setPaletteWidget(geometryWidget);
}

void SpectrumPanel::applySettings(const SpectrumSettings& settings, bool extraBottomMargin)
{
    if (!hasSpectrum())
        return;
    // The displays need the new settings before placeSpectrum, because spectrumRects reads sizes
    // and bar counts from them; the margin flag is read there too.
    m_left->applySettings(settings);
    m_right->applySettings(settings);
    m_extraBottomMargin = extraBottomMargin;
    placeSpectrum();
}

void SpectrumPanel::placeSpectrum()
{
    if (!hasSpectrum() || !m_geometryWidget)
        return;
    QRect left;
    QRect right;
    // A virtual call: a derived panel can choose other rectangles and keep the rest of the
    // placement.
    spectrumRects(left, right);
    m_left->setSpectrumGeometry(left);
    m_right->setSpectrumGeometry(right);
}

void SpectrumPanel::updateSpectrum(BASS::CBass* stream)
{
    if (!hasSpectrum())
        return;
    m_left->updateSpectrum(stream, 0);
    m_right->updateSpectrum(stream, 0);
}

void SpectrumPanel::spectrumRects(QRect& left, QRect& right) const
{
    // Both rectangles stay as the caller passed them when there is nothing to place.
    if (!hasSpectrum() || !m_geometryWidget)
        return;
    const QSize panel = m_geometryWidget->size();
    const SpectrumSettings& settings = m_left->settings();
    const int height = qMin(panel.height() * settings.height / 100, panel.height());
    // The settings are percentages of the panel. The width is capped at half the panel less 4: at
    // 300 pixels, 50 percent gives 150, which is cut to 146.
    const int width = qMin(panel.width() * settings.width / 100, panel.width() / 2 - 4);

    int inset = kInset;
    int margin = kPanelMargin;
    if (m_geometryWidget->styleSheet().indexOf(QLatin1String("border-radius")) > 0) {
        inset = kRoundedInset;
        margin = kRoundedMargin + (m_extraBottomMargin ? kExtraBottomMargin : 0);
    }

    left = QRect(QPoint(inset, 0), QPoint(inset + width, 0));
    right = QRect(QPoint(panel.width() - width, 0), QPoint(panel.width(), 0));
    // Moves the whole rectangle, keeping its width, so that the right display has the same inset
    // as the left one. The trimming that follows takes pixels from the inner edges only.
    right.moveRight(panel.width() - inset);
    trimToBars(right, m_right->settings().bars, true);
    trimToBars(left, settings.bars, false);

    const int top = panel.height() - height;
    for (QRect* rect : {&left, &right}) {
        rect->setTop(top);
        // With a panel 100 high, a height of 40 and a margin of 3, the top is 60 and the bottom
        // 97, which leaves rows 98 and 99 free.
        rect->setBottom(top + height - margin);
        // Adds the panel's position in its own parent, so the geometry widget has to be a direct
        // child of the widget that holds the displays.
        rect->translate(m_geometryWidget->mapToParent(QPoint(0, 0)));
    }
}

void SpectrumPanel::saveBarColors()
{
    if (!hasSpectrum())
        return;
    m_left->saveBarColor();
    m_right->saveBarColor();
}

void SpectrumPanel::setRecordingBarColors()
{
    if (!hasSpectrum())
        return;
    m_left->useRecordingColor();
    m_right->useRecordingColor();
    placeSpectrum();
}

void SpectrumPanel::restoreBarColors()
{
    if (!hasSpectrum())
        return;
    m_left->restoreBarColor();
    m_right->restoreBarColor();
    placeSpectrum();
}

void SpectrumPanel::showSpectrum()
{
    if (!hasSpectrum())
        return;
    m_left->show();
    m_right->show();
}

void SpectrumPanel::hideSpectrum()
{
    if (!hasSpectrum())
        return;
    m_left->hide();
    m_right->hide();
}
