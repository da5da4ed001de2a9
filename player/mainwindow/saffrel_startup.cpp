// The deferred start-up: what needs the running event loop, one second
// after the window was built, whether it is shown or not.

#include "player/mainwindow/saffrel.h"

#include "qtextlib/messageboxes.h"

#include <QScopedValueRollback>

void Saffrel::slot_selectFavs()
{
    {
        QScopedValueRollback<bool> busy(m_busy, true);
        if (!m_languageError.isEmpty())
            QT_EXT::showError(m_languageError);
    }
    // Not while busy: the layout would skip its work.
    slot_resize();
}
