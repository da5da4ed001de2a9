/*
 * Speaks value changes and can take over the Enter keys of a spin box.
 */
#include "qtextlib/spinboxex.h"

#include "qtextlib/edithelpers.h"
#include "qtextlib/texttospeech.h"

#include <QKeyEvent>

namespace QT_EXT {

SpinBoxEx::SpinBoxEx(QWidget* parent)
    : QSpinBox(parent)
{
    // valueChanged also fires when code sets a new value, so those changes are spoken too.
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &SpinBoxEx::slot_valueChanged);
}

void SpinBoxEx::slot_valueChanged(int value)
{
    if (!isSpeechFeedbackEnabled())
        return;
    const QString text = QStringLiteral("%1").arg(value);
    TextToSpeech::speak(text);
    setAccessibleDescriptionText(this, text);
}

void SpinBoxEx::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return;
    // Returning here skips QSpinBox's own Enter handling, including its editingFinished signal.
    if (enter && m_finishOnEnter) {
        emit signal_editingFinished();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

} // namespace QT_EXT
