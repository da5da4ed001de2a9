#include "player/dialogs/textbrowserex.h"

#include <QMouseEvent>

// The right button is reported, so the text's own menu stays shut.
TextBrowserEx::TextBrowserEx(QWidget* parent)
    : QTextBrowser(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

// The left button alone, or the right one that caused the press; the
// standard handling never runs.
void TextBrowserEx::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton)
        emit signal_mouseButtonLeft(this, event->globalPos());
    else if (event->button() == Qt::RightButton)
        emit signal_mouseButtonRight(this, event->globalPos());
}

// The text would follow a link under a release even without the press.
void TextBrowserEx::mouseReleaseEvent(QMouseEvent*)
{
}
