#pragma once

#include <QString>

class QFont;
class QKeyEvent;
class QMenu;
class QPoint;
class QWidget;

namespace QT_EXT {

// What the edits and the speaking widgets share: the hint text, the spoken
// cursor character, the published accessible texts and the context menu.
// GUI thread only.

// Draws the hint over the widget in the disabled text colour, from 4 pixels
// off the left edge.
void paintHintText(QWidget* widget, QWidget* surface, const QString& hint, const QFont& font, int alignment);
// The text to publish when the cursor reaches the position: the character
// there, or the spoken text grown by it when it repeats; empty when the
// position holds no character.
QString spokenCharacter(const QString& text, int position, const QString& spoken);
// The character a key is about to delete (Backspace, before the key) or
// the one now under the cursor (Delete, after it); empty when there is none.
QString characterAt(const QString& text, int position);
// Sets the widget's accessible description and announces the change.
void setAccessibleDescriptionText(QWidget* widget, const QString& text);
// Sets the widget's accessible name and announces the change.
void setAccessibleNameText(QWidget* widget, const QString& text);
// Gives the menu's entries unique accelerators, runs it and deletes it.
void runContextMenu(QMenu* menu, const QPoint& globalPosition);

} // namespace QT_EXT
