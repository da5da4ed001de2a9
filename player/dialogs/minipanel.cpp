/*
 * Builds the small window from one of two forms, writes the state it is handed into the form's
 * widgets, and turns clicks, keys, wheel turns and drops into signals for the main window to act
 * on. The slots mostly just emit, and the outcome comes back through the setters. Construction
 * order matters: widgets are found before they are set up, and icons are loaded before
 * updateStopButton uses them. setStayOnTop then shows the window, and only after that is the saved
 * geometry restored. Each show starts the place check; the geometry is saved shortly after
 * construction, on a system hide and on close.
 */
#include "player/dialogs/minipanel.h"

#include "bassqt/basscpp.h"
#include "player/dialogs/infopanel.h"
#include "player/dialogs/labelclick.h"
#include "player/dialogs/logolabel.h"
#include "player/storage/appsettings.h"
#include "player/storage/spectrumsettings.h"
#include "ui_frmminipanel.h"
#include "ui_frmminipanelvertical.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>

namespace {

const QString kResources = QStringLiteral(":/Saffrel/Resources/");
const int kSaveGeometryDelayMs = 2000;
const int kPanelExitDelayMs = 500;
// The window manager frames a shown window within a few turns of its own,
// or seconds later on a busy desktop: the look goes on for up to 10 s.
const int kPlaceCheckMs = 50;
const int kPlaceChecks = 200;
const int kLightWeight = 25;
const QString kSliderStyle = QStringLiteral(
    "QSlider::groove:horizontal { border: 1px solid #999999; height: 4px;  background: rgb(199, 199, 199); "
    "margin: 2px 0; border-radius: 3px;}\t\t\t\tQSlider::handle:horizontal { background: rgb(199, 199, 199); "
    "border: 1px solid #5c5c5c; width: 6px; margin: -3px 0px; border-radius: 4px; }");

// Both speaker pictures are forced to 16 by 14 pixels whatever their own ratio, so that switching
// between them does not change the icon's size.
QIcon speakerIcon(const QString& name)
{
    return QIcon(QPixmap(kResources + name).scaled(16, 14, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// The form object may die at the end of the call: it holds only pointers, while setupUi makes the
// widgets children of the panel, where findWidgets looks them up by name.
template <typename Form>
void setUpForm(QWidget* panel)
{
    Form form;
    form.setupUi(panel);
}

void setButtonLook(QPushButton* button, const QString& icon, const QString& toolTip)
{
    button->setIcon(QIcon(kResources + icon));
    button->setToolTip(toolTip);
}

} // namespace

MiniPanel::MiniPanel(int orientation, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint)
    , m_orientation(orientation)
    , m_opacity(AppSettings::instance().GetMiniPlayerOpacity())
{
    setWindowOpacity(m_opacity);
    setMouseTracking(true);
    setAcceptDrops(true);
    buildForm();
    findWidgets();
    // Only a first guess from the form's size; GetWindowSize below may replace it with the saved
    // place.
    placeAtScreenCorner();
    setUpWidgets();
    // The slider already holds its first value here, so that setting it up sends no
    // signal_volumeChanged.
    makeConnections();
    m_volumeIcon = speakerIcon(QStringLiteral("speaker_quiet_16.png"));
    m_mutedIcon = speakerIcon(QStringLiteral("speaker_mute_16.png"));
    m_recordIdleIcon = QIcon(kResources + QStringLiteral("Recording_Mini.png"));
    m_recordingIcon = QIcon(kResources + QStringLiteral("Recording_Hover.png"));
    m_playIcon = QIcon(kResources + QStringLiteral("Play_Mini.png"));
    m_stopIcon = QIcon(kResources + QStringLiteral("Stop_Mini.png"));
    m_loading.setFileName(kResources + QStringLiteral("wait.gif"));
    updateStopButton();
    lblCoverArt->clearLogo();
    lblInfo->clear();
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // The window becomes visible here, inside the constructor: showNormal leads to showEvent,
    // which starts the place check before GetWindowSize has run. The check's second look has to
    // wait for the event loop, so it sees the restored geometry.
    setStayOnTop(true);
    btRecord->setIcon(m_recordIdleIcon);
    frameInfo->createSpectrum();
    m_muteState = 0;
    GetWindowSize();
    // With this as its context, the timer is dropped if the panel is deleted before the two
    // seconds are over.
    QTimer::singleShot(kSaveGeometryDelayMs, this, &MiniPanel::SaveWindowSize);
}

void MiniPanel::buildForm()
{
    if (m_orientation == 1)
        setUpForm<Ui::frmMiniPanel>(this);
    else
        setUpForm<Ui::frmMiniPanelVertical>(this);
}

void MiniPanel::findWidgets()
{
    // findChild gives null when no child has both the name and the type, and the constructor goes
    // on to use these pointers unchecked. A form must therefore keep the names and the classes
    // asked for here.
    frameInfo = findChild<InfoPanel*>(QStringLiteral("frameInfo"));
    lblInfo = findChild<QLabel*>(QStringLiteral("lblInfo"));
    lblStreamType = findChild<QLabel*>(QStringLiteral("lblStreamType"));
    lblBitrate = findChild<QLabel*>(QStringLiteral("lblBitrate"));
    sldVolume = findChild<QSlider*>(QStringLiteral("sldVolume"));
    lblCoverArt = findChild<LogoLabel*>(QStringLiteral("lblCoverArt"));
    lblStatus = findChild<LabelClick*>(QStringLiteral("lblStatus"));
    btStop = findChild<QPushButton*>(QStringLiteral("btStop"));
    btRecord = findChild<QPushButton*>(QStringLiteral("btRecord"));
    btMuteVolume = findChild<QPushButton*>(QStringLiteral("btMuteVolume"));
    btOrientation = findChild<QPushButton*>(QStringLiteral("btOrientation"));
    btExpand = findChild<QPushButton*>(QStringLiteral("btExpand"));
    btStayOnTop = findChild<QPushButton*>(QStringLiteral("btStayOnTop"));
    btLyrics = findChild<QPushButton*>(QStringLiteral("btLyrics"));
    btAddFav = findChild<QPushButton*>(QStringLiteral("btAddFav"));
    btArtistInfo = findChild<QPushButton*>(QStringLiteral("btArtistInfo"));
}

void MiniPanel::placeAtScreenCorner()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // QRect::right() is the last pixel inside, so one pixel stays free: in an area from 0 to 1919
    // a window 300 wide goes to x 1619 and ends at 1918. The frame is not counted yet;
    // keepOnScreen makes up for it.
    move(area.right() - width(), area.bottom() - height());
}

// The frame is known only once the window manager has framed the window,
// which may come after the show has been handled, and the manager may place
// the window again as it maps it: the window is looked at until its frame
// was seen inside the screen's area.
void MiniPanel::keepOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint corner = frame.topLeft();
    // The + 1 turns the last pixel into the edge: with an area from 0 to 1919 and a frame 400
    // wide, the largest x is 1520, which ends the frame at 1919. For a frame wider than the area,
    // qMax falls back to the left edge, so that its start stays visible.
    corner.setX(qBound(area.left(), corner.x(), qMax(area.left(), area.right() + 1 - frame.width())));
    corner.setY(qBound(area.top(), corner.y(), qMax(area.top(), area.bottom() + 1 - frame.height())));
    // A move is not taken as final; the next look checks where the window ended up. Placing ends
    // only when nothing needs moving and the frame's size differs from the bare window's, which
    // shows that the window has been framed.
    if (corner != frame.topLeft())
        move(corner);
    else if (frame.size() != size())
        m_placing = false;
}

void MiniPanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // The count starts again, so a window shown once more gets the full number of looks.
    m_placing = true;
    m_placeChecks = 0;
    checkPlace();
}

// One look always follows the turn of the show, which may restore a saved
// place.
void MiniPanel::checkPlace()
{
    keepOnScreen();
    // The first look orders a second one without delay, even if it has just cleared m_placing.
    // Later looks come 50 ms apart while m_placing holds, and the 200th orders no more: 198 waits
    // of 50 ms make 9.9 s.
    if ((m_placing || m_placeChecks == 0) && ++m_placeChecks < kPlaceChecks)
        QTimer::singleShot(m_placeChecks == 1 ? 0 : kPlaceCheckMs, this, &MiniPanel::checkPlace);
}

// Only a minimize the system reports: the window's own hide() is not one.
void MiniPanel::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (!event->spontaneous())
        return;
    // Saved before the signal, because the receiver may put the window away. A system hide that is
    // no minimize ends with the saving.
    SaveWindowSize();
    if (isMinimized())
        emit signal_minimized();
}

void MiniPanel::setUpWidgets()
{
    sldVolume->setStyleSheet(kSliderStyle);
    sldVolume->setPageStep(2);
    sldVolume->setSingleStep(1);
    // The range comes before the value: a QSlider starts with a maximum of 99, which would cut a
    // volume of 100.
    sldVolume->setRange(0, 100);
    sldVolume->setTracking(true);
    sldVolume->setValue(BASS::CBass::GetGlobalStreamVolume());
    setButtonLook(btOrientation,
                  m_orientation == 1 ? QStringLiteral("vertical.png") : QStringLiteral("horizontal.png"),
                  tr("Switch orientation between vertical and horizontal"));
    btRecord->setToolTip(tr("Start recording"));
    btMuteVolume->setToolTip(tr("Toggle volume mute"));
    btMuteVolume->setFlat(true);
    setButtonLook(btExpand, QStringLiteral("Player_Next.ico"), tr("Next track"));
    // btLyrics serves as the previous-station button and btArtistInfo as the next-station one,
    // with the Left and Right keys as shortcuts, whatever their names say.
    setButtonLook(btLyrics, QStringLiteral("Left_Gray_Round.ico"), tr("Previous Station"));
    btLyrics->setShortcut(QKeySequence(QKeySequence::MoveToPreviousChar));
    setButtonLook(btArtistInfo, QStringLiteral("Right_Gray_Round.ico"), tr("Next Station"));
    btArtistInfo->setShortcut(QKeySequence(QKeySequence::MoveToNextChar));
    // Stays hidden until setStationButtonTips hands it a tip.
    btArtistInfo->hide();
    btStayOnTop->setCheckable(false);
    setButtonLook(btStayOnTop, QStringLiteral("not_on_top.png"), tr("Click here for a menu"));
    // F6 is the previous station's key, which a button's shortcut would take.
    btAddFav->setShortcut(QKeySequence());
    QFont font = btAddFav->font();
    font.setWeight(kLightWeight);
    btAddFav->setFont(font);
    lblCoverArt->setScaledContents(true);
    lblCoverArt->setOpenExternalLinks(true);
    // Its right click opens the song menu; the menu event that follows the
    // press must not open the window's menu after it.
    lblStatus->setContextMenuPolicy(Qt::PreventContextMenu);
    // Station and song texts are never read as markup.
    for (QLabel* label : {lblInfo, lblStreamType, lblBitrate, static_cast<QLabel*>(lblStatus)})
        label->setTextFormat(Qt::PlainText);
}

void MiniPanel::makeConnections()
{
    // QWidget sends this signal only while the context menu policy is Qt::CustomContextMenu.
    connect(this, &QWidget::customContextMenuRequested, this, &MiniPanel::slot_ContextMenu);
    connect(btStop, &QPushButton::clicked, this, &MiniPanel::slot_Stop);
    connect(btRecord, &QPushButton::clicked, this, &MiniPanel::slot_Record);
    connect(btMuteVolume, &QPushButton::clicked, this, &MiniPanel::slot_volumeMute);
    connect(sldVolume, &QSlider::valueChanged, this, &MiniPanel::slot_volumeChanged);
    connect(btExpand, &QPushButton::clicked, this, &MiniPanel::slot_Expand);
    connect(btStayOnTop, &QPushButton::clicked, this, &MiniPanel::slot_StayOnTop);
    connect(frameInfo, &InfoPanel::signal_mouseButtonLeft, this, &MiniPanel::slot_infoPanelMouseLeftButton);
    // The right button is wired to a slot named for the left one. It ends in
    // signal_nowPlayingMenu, just as the left button on frameInfo does.
    connect(lblStatus, &LabelClick::signal_mouseButtonRight, this, &MiniPanel::slot_statusMouseLeftButton);
    connect(btOrientation, &QPushButton::clicked, this, &MiniPanel::slot_Orientation);
    connect(btLyrics, &QPushButton::clicked, this, &MiniPanel::slot_Lyrics);
    connect(btArtistInfo, &QPushButton::clicked, this, &MiniPanel::slot_ArtistInfo);
    connect(btAddFav, &QPushButton::clicked, this, &MiniPanel::slot_addToFavs);
}

void MiniPanel::setVolume(int percent, int muteState)
{
    sldVolume->setToolTip(QStringLiteral("%1: %2%").arg(tr("Volume")).arg(percent));
    // A changed value comes back through slot_volumeChanged as signal_volumeChanged. If the
    // receiver answers with setVolume and the same number, the round ends there, as QSlider does
    // not report an unchanged value.
    sldVolume->setValue(percent);
    if (muteState == m_muteState)
        return;
    btMuteVolume->setIcon(muteState == 2 ? m_mutedIcon : m_volumeIcon);
    m_muteState = muteState;
}

void MiniPanel::setPlaying(bool playing)
{
    btStop->setIcon(playing ? m_stopIcon : m_playIcon);
    btStop->setToolTip(playing ? tr("Stop playing") : tr("Start playing"));
    // While playing, this also ends the rest that setTrackBookmarked gave the next-station button.
    for (QPushButton* button : {btRecord, btLyrics, btArtistInfo, btAddFav})
        button->setEnabled(playing);
    m_playState = playing ? kPlaying : kStopped;
}

void MiniPanel::setRecording(bool recording)
{
    btRecord->setToolTip(recording ? tr("Stop recording") : tr("Start recording"));
    btRecord->setIcon(recording ? m_recordingIcon : m_recordIdleIcon);
    if (recording)
        frameInfo->setRecordingBarColors();
    else
        frameInfo->restoreBarColors();
}

// Goes further than setPlaying(false), which leaves the texts, the status link and the spectrum as
// they are. The constructor uses it for the first look.
void MiniPanel::updateStopButton()
{
    lblBitrate->clear();
    lblStreamType->clear();
    lblStatus->clearLabel();
    lblStatus->setToolTip(QString());
    lblStatus->setUrl(QString());
    lblCoverArt->setToolTip(QString());
    btStop->setIcon(m_playIcon);
    for (QPushButton* button : {btLyrics, btArtistInfo, btAddFav})
        button->setEnabled(false);
    btStop->setToolTip(tr("Stop playing") + QStringLiteral(" - ") + tr("Hold control key and click to stop all stations"));
    m_playState = kStopped;
    frameInfo->hideSpectrum();
}

void MiniPanel::setInfoText(const QString& text, const QString& toolTip)
{
    // Measured with the label's present font and width, so a later resize does not choose anew. A
    // text of 260 pixels in a label of 200 is left-aligned and shows its beginning, where centring
    // would lose both ends; one of exactly 200 is centred.
    const bool wider = QFontMetrics(lblInfo->font()).horizontalAdvance(text) > lblInfo->width();
    lblInfo->setAlignment(wider ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    lblInfo->setText(text);
    lblInfo->setToolTip(toolTip);
}

void MiniPanel::setTitleText(const QString& text, const QString& toolTip)
{
    setInfoText(text, toolTip);
}

void MiniPanel::setTrackTexts(const QString& title, const QString& type, const QString& bitrate,
                               const QString& toolTip)
{
    setTitleText(title, toolTip);
    lblStreamType->setText(type);
    lblBitrate->setText(bitrate);
}

void MiniPanel::setBitrateText(const QString& text)
{
    lblBitrate->setText(text);
}

void MiniPanel::setStatusText(const QString& text)
{
    lblStatus->setText(text);
    lblStatus->setToolTip(text);
}

void MiniPanel::setActiveStationsText(const QString& text)
{
    btAddFav->setText(text);
}

void MiniPanel::setStationButtonTips(const QString& nextTip, const QString& prevTip, const QString& listTip)
{
    const QList<QPair<QPushButton*, QString>> tips {{btArtistInfo, nextTip}, {btLyrics, prevTip}, {btAddFav, listTip}};
    for (const auto& tip : tips) {
        tip.first->setToolTip(tip.second);
        // Hiding also turns off the button's shortcut, since Qt matches shortcuts only for
        // visible, enabled widgets.
        tip.first->setVisible(!tip.second.isEmpty());
    }
}

void MiniPanel::setLogo(const QPixmap& picture)
{
    stopLoading(picture);
}

void MiniPanel::showLoading()
{
    btArtistInfo->setEnabled(true);
    if (m_loading.state() != QMovie::Running)
        m_loading.start();
    lblCoverArt->clearLogo();
    lblCoverArt->setToolTip(QString());
    // The animation plays at its own size; stopLoading turns the scaling on again for a picture.
    lblCoverArt->setScaledContents(false);
    lblCoverArt->setMovie(&m_loading);
}

void MiniPanel::stopLoading(const QPixmap& picture)
{
    if (m_loading.state() == QMovie::Running)
        m_loading.stop();
    // Without a picture only the movie halts, and the label keeps what it shows. setLogo comes
    // this way too, so a null logo does not clear an earlier one.
    if (picture.isNull())
        return;
    lblCoverArt->setScaledContents(true);
    lblCoverArt->setPixmap(picture);
}

void MiniPanel::setTrackBookmarked()
{
    btArtistInfo->setEnabled(false);
}

void MiniPanel::setLogoControlClickUrl(const QString& url)
{
    lblCoverArt->setControlClickUrl(url);
}

void MiniPanel::setSpectrumSettings(const SpectrumSettings& settings)
{
    frameInfo->setSpectrumSettings(settings, true);
    // Runs after the new settings are applied, so that restoreBarColors has the new colours to go
    // back to when a recording ends.
    frameInfo->saveBarColors();
    frameInfo->showSpectrum();
}

void MiniPanel::showSpectrum()
{
    frameInfo->showSpectrum();
}

void MiniPanel::hideSpectrum()
{
    frameInfo->hideSpectrum();
}

void MiniPanel::updateSpectrum(BASS::CBass* stream)
{
    if (!isHidden())
        frameInfo->updateSpectrum(stream);
}

// Linux window managers take the stay-on-top wish as a window flag.
void MiniPanel::setStayOnTop(bool on)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // New flags make a tool window one that keeps no program running: with
    // the main window hidden, closing any box would end the program.
    setAttribute(Qt::WA_QuitOnClose);
    AppSettings::instance().SetMiniStayOnTop(on);
    // Changing the flags of a visible window hides it, so it has to be shown again. showNormal
    // also brings back a minimized panel.
    showNormal();
    setFocus();
}

void MiniPanel::GetWindowSize()
{
    AppSettings::instance().restoreWindowGeometry(this);
}

void MiniPanel::SaveWindowSize()
{
    AppSettings::instance().saveWindowGeometry(this);
}

// The window's own setVolume moves the slider too: without a window (in
// its teardown) the value is only shown.
void MiniPanel::slot_volumeChanged(int volume)
{
    emit signal_volumeChanged(volume);
}

void MiniPanel::slot_Stop()
{
    emit signal_Stop();
    // Takes the focus off the button, so that a later Space does not press it again.
    setFocus();
}

void MiniPanel::slot_Record()
{
    emit signal_Record();
    setFocus();
}

void MiniPanel::slot_Expand()
{
    emit signal_Forward();
}

void MiniPanel::slot_Lyrics()
{
    emit signal_prevStream();
    setFocus();
}

// The song shown is bookmarked before the station changes.
void MiniPanel::slot_ArtistInfo()
{
    // F7 comes here as well and asks for the bookmark too, while a wheel turn emits
    // signal_nextStream alone.
    emit signal_bookmarkTrack();
    setFocus();
    emit signal_nextStream();
}

void MiniPanel::slot_StayOnTop()
{
    // Opens the station menu, whatever the slot's name says; the stay-on-top flag is not touched.
    emit signal_stationMenu(pointBelow(btStayOnTop));
    setFocus();
}

void MiniPanel::slot_Orientation()
{
    // The form is fixed at construction, so a switch takes a new panel, which is left to the
    // receiver.
    emit signal_Orientation();
}

void MiniPanel::slot_ContextMenu(const QPoint& position)
{
    emit signal_infoPanelMenu(mapToGlobal(position));
}

void MiniPanel::slot_infoPanelMouseLeftButton(const QPoint& globalPosition)
{
    emit signal_nowPlayingMenu(globalPosition);
}

void MiniPanel::slot_statusMouseLeftButton(QWidget*, const QPoint& globalPosition)
{
    emit signal_nowPlayingMenu(globalPosition);
}

void MiniPanel::slot_volumeMute()
{
    emit signal_volumeMute();
    setFocus();
}

void MiniPanel::slot_addToFavs()
{
    emit signal_activeStationsMenu(pointBelow(btAddFav));
    setFocus();
}

void MiniPanel::slot_buttonExit()
{
    emit signal_restoreWindow();
}

void MiniPanel::closeEvent(QCloseEvent* event)
{
    QTimer::singleShot(kPanelExitDelayMs, this, &MiniPanel::slot_buttonExit);
    // Saved here because hide() brings a hideEvent that is not spontaneous, and hideEvent saves
    // nothing for those.
    SaveWindowSize();
    hide();
    event->ignore();
}

QPoint MiniPanel::pointBelow(QPushButton* button) const
{
    // geometry() is in the parent's coordinates, so the parent does the mapping: a button at (10,
    // 20) that is 24 pixels high gives (10, 43) before the change to screen coordinates.
    return button->parentWidget()->mapToGlobal(button->geometry().bottomLeft());
}

void MiniPanel::enterEvent(QEvent* event)
{
    setWindowOpacity(1.0);
    QFrame::enterEvent(event);
}

void MiniPanel::leaveEvent(QEvent* event)
{
    // m_opacity was read once, at construction, so a setting changed later shows only in a new
    // panel.
    setWindowOpacity(m_opacity);
    QFrame::leaveEvent(event);
}

void MiniPanel::keyPressEvent(QKeyEvent* event)
{
    // The slots are called directly, so these keys do not depend on the buttons being visible or
    // enabled.
    if (event->key() == Qt::Key_F6)
        slot_Lyrics();
    else if (event->key() == Qt::Key_F7)
        slot_ArtistInfo();
    else
        QFrame::keyPressEvent(event);
}

void MiniPanel::wheelEvent(QWheelEvent* event)
{
    // One event is one station, whatever the size of the turn: 120 goes to the next, -120 to the
    // previous.
    if (event->angleDelta().y() >= 0)
        emit signal_nextStream();
    else
        emit signal_prevStream();
}

void MiniPanel::mousePressEvent(QMouseEvent*)
{
}

void MiniPanel::dragEnterEvent(QDragEnterEvent* event)
{
    // The receiver decides by accepting the event or not. The event lives only until its delivery
    // ends, so the connection has to be direct; a queued one would find a dead pointer.
    emit signal_dragEnter(event);
}

void MiniPanel::dropEvent(QDropEvent* event)
{
    emit signal_drop(event);
}
