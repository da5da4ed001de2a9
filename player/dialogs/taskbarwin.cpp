#include "player/dialogs/taskbarwin.h"

#include "platform/win/displaypower.h"
#include "platform/win/jumplist.h"

#include <cmath>

namespace {

const int kMaxToolTipLength = 128;
const double kPercent = 100.0;

} // namespace

const QString TaskBarWin::appId = QStringLiteral("com.ondrel.velmora");

TaskBarWin::TaskBarWin(QObject* parent)
    : QObject(parent)
    , m_mediaPlayer(appId)
{
}

// The jump list commits itself on the way out.
TaskBarWin::~TaskBarWin() = default;

bool TaskBarWin::init(quintptr mainWindow)
{
    Q_UNUSED(mainWindow)
    if (m_initialized || !m_mediaPlayer.registerOnSessionBus())
        return m_initialized;
    m_jumpList = std::make_unique<Win::JumpList>(true);
    m_jumpList->SetAppID(appId);
    connectMediaPlayer();
    m_initialized = true;
    return true;
}

void TaskBarWin::connectMediaPlayer()
{
    connect(&m_mediaPlayer, &Win::MprisPlayer::playPauseRequested, this,
            [this] { handleButtonClick(PlayButton, 0); });
    connect(&m_mediaPlayer, &Win::MprisPlayer::playRequested, this, [this] { clickPlayWhile(false); });
    connect(&m_mediaPlayer, &Win::MprisPlayer::pauseRequested, this, [this] { clickPlayWhile(true); });
    connect(&m_mediaPlayer, &Win::MprisPlayer::stopRequested, this, [this] { clickPlayWhile(true); });
    connect(&m_mediaPlayer, &Win::MprisPlayer::nextRequested, this, &TaskBarWin::next);
    connect(&m_mediaPlayer, &Win::MprisPlayer::previousRequested, this, &TaskBarWin::signal_PreviousStation);
    connect(&m_mediaPlayer, &Win::MprisPlayer::raiseRequested, this, &TaskBarWin::signal_Raise);
    connect(&m_mediaPlayer, &Win::MprisPlayer::volumeRequested, this,
            [this](double volume) { emit signal_Volume(static_cast<int>(std::lround(volume * kPercent))); });
}

// Play while playing and stop while stopped leave things as they are.
void TaskBarWin::clickPlayWhile(bool playing)
{
    if (m_playing == playing)
        handleButtonClick(PlayButton, 0);
}

void TaskBarWin::next()
{
    if (m_nextEnabled)
        emit signal_NextTrack();
    else
        emit signal_NextStation();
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

void TaskBarWin::setPlayingState(bool playing)
{
    m_playing = playing;
    m_mediaPlayer.setPlaying(playing);
}

void TaskBarWin::setNextButtonEnabled(bool enabled)
{
    m_nextEnabled = enabled;
    updateNavigation();
}

void TaskBarWin::setStationSwitchEnabled(bool enabled)
{
    m_stationSwitchEnabled = enabled;
    updateNavigation();
}

void TaskBarWin::updateNavigation()
{
    m_mediaPlayer.setCanGoNext(m_nextEnabled || m_stationSwitchEnabled);
    m_mediaPlayer.setCanGoPrevious(m_stationSwitchEnabled);
}

void TaskBarWin::setNowPlaying(const QString& station, const QString& artist, const QString& title)
{
    m_mediaPlayer.setNowPlaying(station, artist, title);
}

void TaskBarWin::setVolume(int percent)
{
    m_mediaPlayer.setVolume(percent / kPercent);
}

void TaskBarWin::monitorOff()
{
    Win::setDisplayPower(false);
}

void TaskBarWin::monitorOn()
{
    Win::setDisplayPower(true);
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
