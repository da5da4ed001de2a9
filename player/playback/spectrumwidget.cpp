/*
 * Shows a stream's spectrum bars on top of a level meter and switches the bars between a normal
 * and a recording colour. Settings and palette colours meet in m_settings, which setDisplayRect
 * passes to the painter when it rebuilds the image. A colour changed by useRecordingColor or
 * restoreBarColor therefore shows in the bars only after the next setDisplayRect.
 */
#include "player/playback/spectrumwidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QResizeEvent>

// m_settings is declared before m_savedBarColor, so it is already built when its colour is read
// here.
SpectrumWidget::SpectrumWidget(QWidget* parent)
    : PeakMeter(parent)
    , m_savedBarColor(m_settings.barColor)
{
}

void SpectrumWidget::applySettings(const SpectrumSettings& settings)
{
    m_settings = settings;
    setColors(m_settings.backgroundColor, m_settings.barColor, m_settings.barColor);
    // Replaces the colour saved under the former settings, which restoreBarColor would otherwise
    // bring back.
    saveBarColor();
}

void SpectrumWidget::takePaletteColors()
{
    if (!m_paletteWidget)
        return;
    const QPalette palette = m_paletteWidget->palette();
    // The background follows the palette at each call, whatever the settings held. The bar colour
    // is filled in once and is valid from then on, so later palette changes leave it alone.
    m_settings.backgroundColor = palette.color(QPalette::Window);
    if (!m_settings.barColor.isValid())
        m_settings.barColor = palette.color(QPalette::WindowText);
}

void SpectrumWidget::updateSpectrum(BASS::CBass* stream, int level)
{
    if (level == 0)
        m_display.draw(this, stream);
    else
        setLevel(level, true);
}

void SpectrumWidget::setDisplayRect(const QRect& rect)
{
    takePaletteColors();
    m_display.init(rect, m_settings);
    // The rectangle is in the parent's coordinates, but paintEvent draws in the widget's own,
    // which begin at 0,0.
    m_display.setOrigin(QPoint(0, 0));
}

void SpectrumWidget::setSpectrumGeometry(const QRect& rect)
{
    setGeometry(rect);
    // Needed besides resizeEvent: a new place or colour at the same size causes no resize, and a
    // hidden widget gets its resize event only when shown.
    setDisplayRect(rect);
}

void SpectrumWidget::saveBarColor()
{
    m_savedBarColor = m_settings.barColor;
}

// A second call while recording keeps the normal colour saved.
void SpectrumWidget::useRecordingColor()
{
    if (m_settings.barColor != m_settings.recordingBarColor)
        m_savedBarColor = m_settings.barColor;
    m_settings.barColor = m_settings.recordingBarColor;
}

void SpectrumWidget::restoreBarColor()
{
    if (m_savedBarColor.isValid())
        m_settings.barColor = m_savedBarColor;
}

void SpectrumWidget::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    setDisplayRect(geometry());
}

// The meter first, then the bars over it.
void SpectrumWidget::paintEvent(QPaintEvent* event)
{
    PeakMeter::paintEvent(event);
    QPainter painter(this);
    m_display.paint(painter);
}
