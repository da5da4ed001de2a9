/*
 * Sends the slider's value changes and drag moves through emitPosition, the one place that checks
 * whether reports are suppressed and emits signal_updatePos.
 */
#include "player/dialogs/audiofileslider.h"

#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/logcategories.h"

AudioFileSlider::AudioFileSlider(QWidget* parent)
    : QSlider(parent)
{
    setStyleSheet(AppSettings::instance().styleSheet(StyleSheetSlider));
    setTracking(false);
    connect(this, &QSlider::valueChanged, this, &AudioFileSlider::slot_valueChanged);
    connect(this, &QSlider::sliderMoved, this, &AudioFileSlider::slot_sliderMoved);
    connect(this, &QSlider::sliderReleased, this, &AudioFileSlider::slot_sliderReleased);
}

void AudioFileSlider::emitPosition(int seconds)
{
    if (!m_suppressed)
        emit signal_updatePos(seconds);
}

void AudioFileSlider::slot_valueChanged(int value)
{
    qCDebug(QT_EXT::lcUi) << "AudioFileSlider::slot_sliderChanged() " << value;
    emitPosition(value);
}

void AudioFileSlider::slot_sliderMoved(int value)
{
    qCDebug(QT_EXT::lcUi) << "AudioFileSlider::slot_sliderMoved() " << value;
    // During a drag value() still holds the old position, so the moved value is passed on instead.
    emitPosition(value);
}

void AudioFileSlider::slot_sliderReleased()
{
    // Nothing is emitted here: with tracking off QSlider takes over the dragged value on release,
    // and slot_valueChanged passes it on.
    qCDebug(QT_EXT::lcUi) << "AudioFileSlider::slot_sliderReleased()";
}
