#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

class QAbstractButton;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPainter;
class QPixmap;
class QPushButton;
class QStyleOptionViewItem;
class QTabWidget;
class QWidget;

namespace QT_EXT {

// Details of menus, buttons and list rows. GUI thread only.

// Gives every action of the list an "&" letter that no earlier action of
// the list uses, and does the same, afresh, in every submenu. Without
// lastCharacterAllowed the last character of a text never takes the letter.
void setMenuAccelerators(const QList<QAction*>& actions, bool lastCharacterAllowed);
// Removes the "&" markers; into submenus only when recursive.
void clearMenuAccelerators(const QList<QAction*>& actions, bool recursive);
// Empties the menu. The actions it owns and no other widget shows are
// deleted once control is back in the event loop: a menu may be rebuilt
// from the signal of one of its own entries.
void clearMenuLater(QMenu* menu);

// The two steps of giving a text a unique "&" letter, shared by the menu
// and button accelerators. keepOwnAccelerator keeps the text's own letter
// when it is still free (true: the text is settled) and strips every "&"
// when it is taken; addAccelerator marks the first free character that is
// no blank and no "&".
bool keepOwnAccelerator(QString& text, QSet<QChar>& used);
void addAccelerator(QString& text, QSet<QChar>& used, bool lastCharacterAllowed = true);

// Puts "&" before the character at the position, which lies in the text.
void insertMnemonic(QString& text, int position);
void setButtonMnemonic(QAbstractButton* button, int position);
// Adds "..." unless the text ends with it.
void appendEllipsis(QAbstractButton* button);

// The pieces of the dialogs' forms, named for their saved state and tests:
// a bold caption, a push button, and the sunken horizontal line above a
// button box.
QLabel* boldLabel(const QString& text, const QString& objectName, QWidget* parent);
QPushButton* namedButton(const QString& text, const QString& objectName, QWidget* parent);
QFrame* sunkenLine(const QString& objectName, QWidget* parent);

// An HTML image element holding the picture as a PNG data address.
QString pixmapToHtmlImage(const QPixmap& picture);
// Paints the text as a coloured badge with rounded corners in the row.
void paintItem(const QStyleOptionViewItem* option, QPainter* painter, const QString& text, int alignment,
               const QColor& background, const QColor& textColor);
// first × ratio + second × (1 − ratio), with the ratio raised to 0.3 (and
// written back) when it is 0.3 or less.
QColor blendColors(const QColor& first, const QColor& second, float& ratio);

// The widget the tab widget keeps its pages in. A page made with it as
// parent stays where it is when added; a page moved there is restyled with
// all its children when it or they have a sheet of their own.
QWidget* tabPagesParent(QTabWidget* tabs);

} // namespace QT_EXT
