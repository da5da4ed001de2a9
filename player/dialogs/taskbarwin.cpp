#include "player/dialogs/taskbarwin.h"

namespace {

const int kMaxToolTipLength = 128;

} // namespace

TaskBarWin::TaskBarWin(QObject* parent)
    : QObject(parent)
{
}

bool TaskBarWin::init(quintptr mainWindow)
{
    Q_UNUSED(mainWindow)
    return false;
}

long TaskBarWin::handleButtonClick(quintptr wParam, qintptr lParam)
{
    Q_UNUSED(lParam)
    switch (static_cast<int>(wParam & 0xFFFF)) {
    case VolumeMuteButton:
        emit signal_VolumeMute();
        break;
    case PlayButton:
        emit signal_Play();
        break;
    case RecordButton:
        emit signal_Record();
        break;
    case AddToWishListButton:
        emit signal_AddToWishList();
        break;
    case PurchaseTrackButton:
        emit signal_PurchaseTrack();
        break;
    case NextTrackButton:
        emit signal_NextTrack();
        break;
    default:
        break;
    }
    return 0;
}

void TaskBarWin::setOverlay(Overlay overlay, bool on)
{
    if (on)
        m_overlay = overlay;
    else if (m_overlay == overlay)
        m_overlay = NoOverlay;
}

void TaskBarWin::setButtonToolTip(int button, const QString& text)
{
    m_toolTips.insert(button, text.left(kMaxToolTipLength));
}
