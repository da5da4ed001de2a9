#pragma once

#include "player/playback/spectrumwidget.h"

#include <QPointer>

class QRect;
class QWidget;
class SpectrumSettings;

namespace BASS {
class CBass;
}

// The two spectrum displays of a panel, over its bottom-left and
// bottom-right corners: a base that a panel class adds to its own. The
// widgets are children of the parent widget; the geometry widget (the panel)
// gives their place and colours. Every call does nothing before
// createSpectrum. GUI thread only.
class SpectrumPanel
{
public:
    SpectrumPanel() = default;
    virtual ~SpectrumPanel() = default;

    SpectrumPanel(const SpectrumPanel&) = delete;
    SpectrumPanel& operator=(const SpectrumPanel&) = delete;

    void createSpectrum(QWidget* geometryWidget, QWidget* parent);
    void applySettings(const SpectrumSettings& settings, bool extraBottomMargin);
    virtual void placeSpectrum();
    virtual void updateSpectrum(BASS::CBass* stream);
    // In the parent's coordinates.
    virtual void spectrumRects(QRect& left, QRect& right) const;
    void saveBarColors();
    // Both rebuild the images: the colours are baked into them.
    void setRecordingBarColors();
    void restoreBarColors();
    void showSpectrum();
    void hideSpectrum();

    SpectrumWidget* leftSpectrum() const { return m_left; }
    SpectrumWidget* rightSpectrum() const { return m_right; }

private:
    bool hasSpectrum() const { return m_left && m_right; }

    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_geometryWidget;
    QPointer<SpectrumWidget> m_left;
    QPointer<SpectrumWidget> m_right;
    bool m_extraBottomMargin = false;
};
