/*
 * Qt stacks override cursors, so nested scopes keep the wait cursor until the outermost ends.
 */
#include "qtextlib/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace QT_EXT {

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace QT_EXT
