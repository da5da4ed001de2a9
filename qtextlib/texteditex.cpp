/*
 * A text box that adds a hint and screen reader texts to Qt's editing. Cursor moves and certain
 * keys pick a text, and all of them publish it through the virtual updateAccessibleText, so a
 * subclass can redirect them in one place.
 */
#include "qtextlib/texteditex.h"

#include "qtextlib/edithelpers.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace QT_EXT {

TextEditEx::TextEditEx(QWidget* parent)
    : QTextEdit(parent)
    , m_hintFont(font())
{
    setTabChangesFocus(true);
    connect(this, &QTextEdit::cursorPositionChanged, this, &TextEditEx::slot_cursorPositionChanged);
}

void TextEditEx::updateAccessibleText(const QString& text)
{
    setAccessibleDescriptionText(this, text);
}

void TextEditEx::slot_PasteAndGo()
{
    // Clearing first makes the pasted text replace the old one. The signal follows even if the
    // clipboard had nothing to paste.
    clear();
    paste();
    emit signal_Go();
}

void TextEditEx::slot_cursorPositionChanged()
{
    if (!QAccessible::isActive())
        return;
    const QString spoken = spokenCharacter(toPlainText(), textCursor().position(), m_spokenCharacter);
    if (spoken.isEmpty())
        return;
    m_spokenCharacter = spoken;
    updateAccessibleText(m_spokenCharacter);
}

void TextEditEx::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        updateAccessibleText(toPlainText());
    if (key == Qt::Key_Backspace) {
        // Read before the base class handles the key, because the character left of the cursor is
        // gone afterwards.
        const QString deleted = characterAt(toPlainText(), textCursor().position() - 1);
        if (!deleted.isEmpty())
            updateAccessibleText(deleted);
    }
    QTextEdit::keyPressEvent(event);
    // Read after the base class has deleted: with the cursor between "b" and "c" in "abcd", the
    // text published is "d", the character that moved up.
    if (key == Qt::Key_Delete) {
        const QString next = characterAt(toPlainText(), textCursor().position());
        if (!next.isEmpty())
            updateAccessibleText(next);
    }
}

void TextEditEx::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    // Drawn over the finished base painting, and only while the box is empty and without focus.
    if (toPlainText().isEmpty() && !hasFocus() && !m_hintText.isEmpty())
        paintHintText(this, viewport(), m_hintText, m_hintFont, Qt::AlignLeft | Qt::AlignTop);
}

void TextEditEx::contextMenuEvent(QContextMenuEvent* event)
{
    runContextMenu(createStandardContextMenu(), event->globalPos());
}

} // namespace QT_EXT
