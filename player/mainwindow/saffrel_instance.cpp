// The window and the later copies of the program: their start messages
// bring it back, unless they are scheduled starts.

#include "player/mainwindow/saffrel.h"

#include "player/storage/logcategories.h"

#include <QTimer>

namespace {

const QString kInstanceScheduledMessage = QStringLiteral("scheduled");
// A window that started hidden is laid out again once it is on screen.
const int kRelayoutDelayMs = 500;

} // namespace

void Saffrel::slot_oneInstance(const QString& message)
{
    qCDebug(lcWindow) << "Saffrel::slot_oneInstance" << message;
    if (!message.contains(kInstanceScheduledMessage))
        restoreWindow();
}

void Saffrel::restoreWindow()
{
    qCDebug(lcWindow) << "Saffrel::restoreWindow";
    if (isMaximized())
        showMaximized();
    else
        showNormal();
    activateWindow();
    if (m_startHidden) {
        m_startHidden = false;
        QTimer::singleShot(kRelayoutDelayMs, this, &Saffrel::slot_resize);
    }
}
