#include "player/playback/cspectrumdisplay.h"

#include "bassqt/basscpp.h"
#include "platform/audiolib/bass.h"
#include "player/playback/spectrumbins.h"

#include <QPainter>
#include <QRect>
#include <QVector>
#include <QWidget>
#include <QtGlobal>

#include <cmath>
#include <cstring>

namespace {

// An indexed image has 256 colours: taller bars keep the last one above.
const int kLastColor = 255;

} // namespace

CSpectrumDisplay::~CSpectrumDisplay()
{
    releaseBitmap();
}

void CSpectrumDisplay::init(const QRect& rect, const SpectrumSettings& settings)
{
    releaseBitmap();
    m_settings = settings;
    m_origin = rect.topLeft();
    const int width = rect.width() - rect.width() % 4;
    if (width <= 0 || rect.height() <= 0)
        return;
    m_image = QImage(width, rect.height(), QImage::Format_Indexed8);
    fillColorTable();
    m_image.fill(0);
}

void CSpectrumDisplay::fillColorTable()
{
    QVector<QRgb> table(kLastColor + 1, m_settings.backgroundColor.rgb());
    const int barEntries = qMin(m_image.height(), kLastColor);
    for (int entry = 1; entry <= barEntries; ++entry)
        table[entry] = m_settings.barColor.rgb();
    m_image.setColorTable(table);
}

void CSpectrumDisplay::releaseBitmap()
{
    m_image = QImage();
}

void CSpectrumDisplay::draw(QWidget* widget, BASS::CBass* stream)
{
    float fft[kFftSize] = {};
    if (stream)
        stream->ChannelGetData(fft, BASS_DATA_FFT2048);
    if (m_image.isNull())
        return;
    drawFft(fft);
    if (widget)
        widget->update(QRect(m_origin, m_image.size()));
}

void CSpectrumDisplay::drawFft(const float* fft)
{
    if (m_image.isNull())
        return;
    const int width = m_image.width();
    const int height = m_image.height();
    std::memset(m_image.bits(), 0, size_t(m_image.sizeInBytes()));
    // Kept between 2 and the width, so that every bar has a slot of a pixel or more.
    const int bars = qBound(2, m_settings.bars, width);
    const int slot = width / bars;
    // Each bar leaves a one-pixel gap on its right; a 1-pixel slot shows nothing.
    const int columns = slot - 1;
    if (columns <= 0)
        return;
    SpectrumBins bins(bars);
    while (bins.next()) {
        float sum = 0;
        for (int bin = bins.first(); bin <= bins.last(); ++bin)
            sum += fft[bin];
        if (sum <= 0)
            continue;
        const float scaled = std::sqrt(sum / std::log10(float(bins.scale())));
        const int rows = qBound(0, int(double(scaled) * 1.7 * height - 4.0), height);
        drawBar(bins.bar() * slot, columns, rows);
    }
}

// Row r from the bottom is image line height - 1 - r.
void CSpectrumDisplay::drawBar(int left, int columns, int rows)
{
    const int height = m_image.height();
    for (int row = 0; row < rows; ++row)
        std::memset(m_image.scanLine(height - 1 - row) + left, qMin(row + 1, kLastColor), size_t(columns));
}

void CSpectrumDisplay::paint(QPainter& painter) const
{
    if (!m_image.isNull())
        painter.drawImage(m_origin, m_image);
}
