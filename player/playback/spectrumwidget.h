#pragma once

#include "player/playback/cspectrumdisplay.h"
#include "player/playback/peakmeter.h"
#include "player/storage/spectrumsettings.h"

#include <QColor>
#include <QPointer>

class QPaintEvent;
class QRect;
class QResizeEvent;

namespace BASS {
class CBass;
}

// One spectrum display over a panel: a level meter whose painter draws the
// stream's spectrum bars. The palette widget (the panel) gives the
// background colour, and the bar colour when the settings have none.
// GUI thread only.
class SpectrumWidget : public PeakMeter
{
    Q_OBJECT
public:
    explicit SpectrumWidget(QWidget* parent = nullptr);

    SpectrumSettings& settings() { return m_settings; }
    const CSpectrumDisplay& display() const { return m_display; }
    void applySettings(const SpectrumSettings& settings);
    void setPaletteWidget(QWidget* widget) { m_paletteWidget = widget; }
    void takePaletteColors();
    // Level 0 draws the stream's spectrum; another level goes to the meter.
    virtual void updateSpectrum(BASS::CBass* stream, int level);
    // Rebuilds the painter's image for the rectangle's size.
    virtual void setDisplayRect(const QRect& rect);
    void setSpectrumGeometry(const QRect& rect);
    void saveBarColor();
    void useRecordingColor();
    void restoreBarColor();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CSpectrumDisplay m_display;
    SpectrumSettings m_settings;
    QColor m_savedBarColor; // the normal bar colour while the recording colour shows
    QPointer<QWidget> m_paletteWidget;
};
