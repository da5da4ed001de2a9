/*
 * Keeps a combo box's accessible texts in step with its selection and speaks them on focus. An
 * index change updates the edit field, the box and the label, and focusInEvent later reads the
 * name back from them.
 */
#include "qtextlib/comboboxex.h"

#include "qtextlib/edithelpers.h"
#include "qtextlib/texttospeech.h"

#include <QLabel>
#include <QLineEdit>

namespace QT_EXT {

ComboBoxEx::ComboBoxEx(QWidget* parent)
    : QComboBox(parent)
{
    // The slot wants the text, not the index; index -1, no selection, gives an empty text.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slot_currentIndexChanged(itemText(index)); });
}

QString ComboBoxEx::name() const
{
    if (m_label)
        return m_label->text();
    if (!m_spokenName.isEmpty())
        return m_spokenName;
    return accessibleName();
}

void ComboBoxEx::focusInEvent(QFocusEvent* event)
{
    if (isSpeechFeedbackEnabled()) {
        const QString spokenName = name();
        const QString current = currentText();
        // The label and the accessible name follow the current text, which
        // is said right after: never say it twice.
        if (!spokenName.isEmpty() && spokenName != current)
            TextToSpeech::speak(spokenName);
        if (!current.isEmpty())
            TextToSpeech::speak(current);
    }
    QComboBox::focusInEvent(event);
}

void ComboBoxEx::slot_currentIndexChanged(const QString& text)
{
    // Only an editable box has an edit field.
    if (QLineEdit* field = lineEdit())
        setAccessibleNameText(field, text);
    setAccessibleNameText(this, text);
    // The label is a QPointer, so a label deleted elsewhere reads as null here.
    if (m_label) {
        m_label->setText(text);
        m_label->setAccessibleName(text);
    }
}

} // namespace QT_EXT
