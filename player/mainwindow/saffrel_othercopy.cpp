// Telling another running copy of Velmora that this one started: the copy
// is the first other top-level window whose title holds the program's.

#include "player/mainwindow/saffrel.h"

#include "platform/win/windowmessages.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"

namespace {

const QString kWindowClass = QStringLiteral("QWidget");
// The title buffer of the window walk, terminator included.
const int kTitleLength = 260;

} // namespace

Win::WindowHandle Saffrel::findOtherCopy(Win::WindowHandle own)
{
    const QString title = AppSettings::appTitle();
    Win::WindowHandle window = 0;
    while ((window = Win::findWindowEx(window, kWindowClass)) != 0) {
        if (window != own && Win::windowText(window, kTitleLength).contains(title))
            return window;
    }
    return 0;
}

void Saffrel::notifyOtherCopy(uint number)
{
    qCDebug(lcWindow) << "Saffrel::notifyOtherCopy" << number;
    const Win::WindowHandle window = findOtherCopy(m_nativeWindow.handle());
    if (!window)
        return;
    Win::CopyData record;
    record.dwData = number;
    Win::sendCopyData(window, record, m_nativeWindow.handle());
}
