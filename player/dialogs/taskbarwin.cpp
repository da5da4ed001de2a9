/*
 * Translates between the window and a media player on the session bus. Requests from the bus
 * arrive at the connections made in connectMediaPlayer and leave as this class's signals; the
 * window's play state, song and volume go the other way, to m_mediaPlayer. The kept flags decide
 * what a request means: isListening settles play, pause and stop, and m_nextEnabled settles next.
 * No request is connected until init succeeds.
 */
#include "player/dialogs/taskbarwin.h"

#include "platform/win/displaypower.h"
#include "platform/win/jumplist.h"

#include <QStringList>

#include <cmath>

namespace {

const int kMaxToolTipLength = 128;
const double kPercent = 100.0;

// Station addresses, and the playlist files the program reads.
const QStringList kOpenableSchemes {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")};
const QStringList kPlaylistSuffixes {QStringLiteral(".pls"), QStringLiteral(".m3u"), QStringLiteral(".m3u8"),
                                     QStringLiteral(".asx"), QStringLiteral(".wax")};
const QStringList kOpenableMimeTypes {
    QStringLiteral("audio/mpeg"),      QStringLiteral("audio/aac"),          QStringLiteral("audio/aacp"),
    QStringLiteral("audio/ogg"),       QStringLiteral("application/ogg"),    QStringLiteral("audio/flac"),
    QStringLiteral("audio/x-ms-wma"),  QStringLiteral("audio/x-scpls"),      QStringLiteral("audio/x-mpegurl"),
    QStringLiteral("audio/mpegurl"),   QStringLiteral("application/vnd.apple.mpegurl"),
    QStringLiteral("video/x-ms-asf"),  QStringLiteral("audio/x-ms-wax")};

} // namespace

const QString TaskBarWin::appId = QStringLiteral("com.ondrel.velmora");

TaskBarWin::TaskBarWin(QObject* parent)
    : QObject(parent)
    , m_mediaPlayer(appId)
{
}

// The jump list commits itself on the way out.
TaskBarWin::~TaskBarWin() = default;

// A second call after success returns true and connects nothing again, which would otherwise
// double the signals. When registering fails, m_initialized stays false and nothing has been
// connected, so init can be called again.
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

// Play while listening and stop while not leave things as they are.
void TaskBarWin::connectMediaPlayer()
{
    m_mediaPlayer.setOpenableUris(kOpenableSchemes, kPlaylistSuffixes, kOpenableMimeTypes);
    connect(&m_mediaPlayer, &Win::MprisPlayer::playPauseRequested, this, &TaskBarWin::playPause);
    connect(&m_mediaPlayer, &Win::MprisPlayer::playRequested, this, [this] {
        if (!isListening())
            emit signal_MediaPlay();
    });
    // Shared by pause and stop: there is no separate pause signal, so both end listening the same
    // way.
    const auto stopListening = [this] {
        if (isListening())
            emit signal_MediaStop();
    };
    connect(&m_mediaPlayer, &Win::MprisPlayer::pauseRequested, this, stopListening);
    connect(&m_mediaPlayer, &Win::MprisPlayer::stopRequested, this, stopListening);
    connect(&m_mediaPlayer, &Win::MprisPlayer::openRequested, this, &TaskBarWin::signal_OpenAddress);
    connect(&m_mediaPlayer, &Win::MprisPlayer::nextRequested, this, &TaskBarWin::next);
    connect(&m_mediaPlayer, &Win::MprisPlayer::previousRequested, this, &TaskBarWin::signal_PreviousStation);
    connect(&m_mediaPlayer, &Win::MprisPlayer::raiseRequested, this, &TaskBarWin::signal_Raise);
    // The request carries a fraction, 1.0 being full volume. Rounding matters: 0.29 times 100
    // comes out just below 29 in floating point, and a plain cast would give 28.
    connect(&m_mediaPlayer, &Win::MprisPlayer::volumeRequested, this,
            [this](double volume) { emit signal_Volume(static_cast<int>(std::lround(volume * kPercent))); });
}

void TaskBarWin::playPause()
{
    // While paused the player does not count as listening even though m_playing is true, so the
    // toggle then asks to play.
    if (isListening())
        emit signal_MediaStop();
    else
        emit signal_MediaPlay();
}

void TaskBarWin::next()
{
    // A next track takes precedence; station switching is the fallback.
    if (m_nextEnabled)
        emit signal_NextTrack();
    else
        emit signal_NextStation();
}

long TaskBarWin::handleButtonClick(quintptr wParam, qintptr lParam)
{
    // The mask drops the upper bits: 0x18000065 leaves 0x65, which is 101, the play button. An
    // unknown id emits nothing.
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

void TaskBarWin::setPausedState(bool paused)
{
    m_paused = paused;
    m_mediaPlayer.setPaused(paused);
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
    // Next is offered with either flag, matching the fallback in next(); previous depends on
    // station switching alone.
    m_mediaPlayer.setCanGoNext(m_nextEnabled || m_stationSwitchEnabled);
    m_mediaPlayer.setCanGoPrevious(m_stationSwitchEnabled);
}

void TaskBarWin::setNowPlaying(const QString& station, const QString& artist, const QString& title)
{
    m_mediaPlayer.setNowPlaying(station, artist, title);
}

void TaskBarWin::setVolume(int percent)
{
    // kPercent is a double, so 50 becomes 0.5 and not the 0 of an integer division.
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
    // One overlay is remembered, not a stack. Playing on, recording on, then recording off leaves
    // NoOverlay, not playing; playing off while recording is shown changes nothing.
    if (on)
        m_overlay = overlay;
    else if (m_overlay == overlay)
        m_overlay = NoOverlay;
}

void TaskBarWin::setButtonToolTip(int button, const QString& text)
{
    m_toolTips.insert(button, text.left(kMaxToolTipLength));
}
