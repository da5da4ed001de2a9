/*
 * Holds the song page and the video page in a stack, under a bar with a button for each and an
 * options menu. Loads and changes from the window are passed down to the page concerned, and the
 * pages' requests are passed up as this frame's own signals. The stack's current index is the
 * shared state: it decides which button is bold, which page the tick commands read and where the
 * focus goes. Import and export run in a dialog, and an accepted import refreshes the window's
 * current pane.
 */
#include "player/panes/treewishlistframe.h"

#include "bassqt/trackinfo.h"
#include "player/dialogs/backupdlg.h"
#include "player/music/musicwindow.h"
#include "player/music/programtasks.h"
#include "player/panes/treeartisttracks.h"
#include "player/panes/treewishlistaudioframe.h"
#include "player/panes/treewishlistvideoframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/video.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Used for the bar's own fixed height and for the space the frame gives it, so the two stay equal.
const int kWishListTopBarHeight = 40;
const int kWishListButtonFont = 2;

} // namespace

TreeWishListFrame::TreeWishListFrame(QWidget* parent)
    : TreeBaseFrame(parent, true)
    , m_pages(new QStackedWidget(this))
    , m_audio(new TreeWishListAudioFrame(m_pages))
    , m_video(new TreeWishListVideoFrame(m_pages))
{
    setObjectName(QStringLiteral("TreeWishListFrame"));
    m_audio->initPane();
    m_video->initPane();
    // The order of these two calls fixes the stack indexes, 0 for songs and 1 for videos, which
    // AudioPage and VideoPage have to match.
    m_pages->addWidget(m_audio);
    m_pages->addWidget(m_video);
    m_pages->setCurrentIndex(AudioPage);
    connectPages();
    AppSettings::instance().GetFont(m_normalFont, kWishListButtonFont);
    m_boldFont = m_normalFont;
    m_boldFont.setBold(true);
    // The buttons have to exist before slot_swCurrentChanged() runs, since it sets their fonts
    // without a null check.
    QWidget* topBar = createTopBar();
    createActions();
    connect(m_pages, &QStackedWidget::currentChanged, this, &TreeWishListFrame::slot_swCurrentChanged);
    setHeaderText(tr("Bookmarks"));
    setCenterWidget(m_pages);
    setTopWidget(topBar, kWishListTopBarHeight);
    // The first page became current before the signal was connected, so the button fonts are set
    // once by hand.
    slot_swCurrentChanged(m_pages->currentIndex());
}

// The pages' requests go out unchanged.
void TreeWishListFrame::connectPages()
{
    using Track = const BASS::TrackInfo*;
    using VideoRecord = const Video*;
    // Each signal is connected straight to a signal of this frame. The names are shared by songs
    // and videos, so qOverload picks the version by its record type.
    connect(m_audio, &TreeWishListAudioFrame::signal_addToWishList, this,
            qOverload<Track>(&TreeWishListFrame::signal_addToWishList));
    connect(m_audio, &TreeWishListAudioFrame::signal_removeFromWishList, this,
            qOverload<Track>(&TreeWishListFrame::signal_removeFromWishList));
    connect(m_audio, &TreeWishListAudioFrame::signal_updateWishList, this,
            qOverload<Track>(&TreeWishListFrame::signal_updateWishList));
    connect(m_video, qOverload<VideoRecord>(&TreeWishListVideoFrame::signal_addToWishList), this,
            qOverload<VideoRecord>(&TreeWishListFrame::signal_addToWishList));
    connect(m_video, qOverload<VideoRecord>(&TreeWishListVideoFrame::signal_removeFromWishList), this,
            qOverload<VideoRecord>(&TreeWishListFrame::signal_removeFromWishList));
    connect(m_video, qOverload<VideoRecord>(&TreeWishListVideoFrame::signal_updateWishList), this,
            qOverload<VideoRecord>(&TreeWishListFrame::signal_updateWishList));
}

QWidget* TreeWishListFrame::createTopBar()
{
    auto* bar = new QFrame(this);
    bar->setFixedHeight(kWishListTopBarHeight);
    auto* layout = new QGridLayout(bar);
    m_audioButton = new QPushButton(tr("Audio"), bar);
    m_videoButton = new QPushButton(tr("Video"), bar);
    m_optionsButton = new QPushButton(tr("Options"), bar);
    layout->addWidget(m_audioButton, 0, 0);
    layout->addWidget(m_videoButton, 0, 1);
    layout->addWidget(m_optionsButton, 0, 2);
    connect(m_audioButton, &QPushButton::clicked, this, &TreeWishListFrame::slot_buttonAudioClicked);
    connect(m_videoButton, &QPushButton::clicked, this, &TreeWishListFrame::slot_buttonVideoClicked);
    connect(m_optionsButton, &QPushButton::clicked, this, &TreeWishListFrame::slot_buttonOptions);
    return bar;
}

void TreeWishListFrame::createActions()
{
    // The actions are children of the frame, not of a menu, so the options menu can be built anew
    // at each click from the same ones.
    const auto makeAction = [this](const QString& text, const QString& tip, void (TreeWishListFrame::*slot)()) {
        auto* action = new QAction(text, this);
        action->setStatusTip(tip);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_exportAction = makeAction(tr("Export") + QStringLiteral("..."), tr("Export to a local file"),
                                &TreeWishListFrame::slot_exportAction);
    m_importAction = makeAction(tr("Import") + QStringLiteral("..."), tr("Import from a local file"),
                                &TreeWishListFrame::slot_importAction);
    m_checkAllAction = makeAction(tr("Check all "), tr("Check all "), &TreeWishListFrame::slot_checkAllAction);
    m_addCheckedAction = makeAction(tr("Add checked to playlist"), tr("Add checked to playlist"),
                                    &TreeWishListFrame::slot_addCheckedAction);
}

void TreeWishListFrame::loadBookmarks(const QHash<QString, QSharedPointer<BASS::TrackInfo>>& tracks,
                                      const QMap<QString, QSharedPointer<Video>>& videos)
{
    loadTracks(tracks);
    loadVideos(videos);
    // Set only here, after both pages are filled; loadTracks() or loadVideos() alone does not mark
    // the pane as loaded.
    setLoaded();
}

void TreeWishListFrame::loadTracks(const QHash<QString, QSharedPointer<BASS::TrackInfo>>& tracks)
{
    m_audio->loadTracks(tracks);
}

void TreeWishListFrame::loadVideos(const QMap<QString, QSharedPointer<Video>>& videos)
{
    m_video->loadVideos(videos);
}

void TreeWishListFrame::addTrack(const BASS::TrackInfo* track)
{
    // The song page rebuilds from the window's bookmarks and not from this pointer, so the window
    // has to update them before it calls; the same holds for removing and updating a song.
    m_audio->addTrack(track);
}

void TreeWishListFrame::removeTrack(const BASS::TrackInfo* track)
{
    m_audio->removeTrack(track);
}

void TreeWishListFrame::updateTrack(const BASS::TrackInfo* track)
{
    m_audio->updateTrack(track);
}

void TreeWishListFrame::addVideo(const Video* video)
{
    m_video->addVideo(video);
}

void TreeWishListFrame::removeVideo(const QString& videoId)
{
    m_video->removeVideo(videoId);
}

void TreeWishListFrame::updateVideo(const Video* video)
{
    m_video->updateVideo(video);
}

void TreeWishListFrame::showPage(int index)
{
    // Choosing the page already shown emits no currentChanged, so the fonts stay and only the
    // focus moves.
    m_pages->setCurrentIndex(index);
    m_pages->currentWidget()->setFocus();
}

void TreeWishListFrame::slot_buttonAudioClicked()
{
    showPage(AudioPage);
}

void TreeWishListFrame::slot_buttonVideoClicked()
{
    showPage(VideoPage);
}

void TreeWishListFrame::slot_swCurrentChanged(int index)
{
    // Any index other than VideoPage makes the Audio button bold, including the -1 a stack reports
    // when it is empty.
    m_audioButton->setFont(index == VideoPage ? m_normalFont : m_boldFont);
    m_videoButton->setFont(index == VideoPage ? m_boldFont : m_normalFont);
}

void TreeWishListFrame::slot_buttonOptions()
{
    QMenu menu(this);
    menu.addAction(m_checkAllAction);
    menu.addAction(m_addCheckedAction);
    menu.addSeparator();
    menu.addAction(m_importAction);
    menu.addAction(m_exportAction);
    // Opens at the button's lower left corner: for a button 30 high, the point (0, 30) inside it
    // is turned into screen coordinates.
    menu.exec(m_optionsButton->mapToGlobal(QPoint(0, m_optionsButton->height())));
}

// The first use ticks everything on the visible page, the next clears it.
void TreeWishListFrame::slot_checkAllAction()
{
    m_checkAll = !m_checkAll;
    if (m_pages->currentIndex() == VideoPage)
        m_video->checkAll(m_checkAll);
    else
        m_audio->checkAll(m_checkAll);
}

// Ticked videos become video entries with their ids.
BASS::TrackInfoList TreeWishListFrame::checkedPlaylistTracks() const
{
    if (m_pages->currentIndex() == VideoPage)
        return TreeWishListVideoFrame::playlistTracks(m_video->checkedVideos(), true);
    // The same conversion the song page uses for its own menu command, so both ways give the
    // Playlist pane the same kind of lines.
    return TreeArtistTracks::playlistTracks(m_audio->checkedTracks());
}

// Nothing ticked still opens the Playlist pane.
void TreeWishListFrame::slot_addCheckedAction()
{
    // The ticks are read before both pages are cleared; afterwards there would be nothing left to
    // collect. The video flag comes from the same page test as the list, so the two agree.
    TreeWishListAudioFrame::sendToPlaylist(checkedPlaylistTracks(), m_pages->currentIndex() == VideoPage);
    m_audio->checkAll(false);
    m_video->checkAll(false);
}

void TreeWishListFrame::slot_exportAction()
{
    // The second argument is true for export and false for import. The result is not looked at,
    // because an export leaves nothing here to refresh.
    BackupDlg dialog(this, true, true);
    dialog.exec();
}

// With Ctrl held the bookmarks come from the online service. The refresh
// shows what was imported, so the restart is asked, not forced: it would
// cut running recordings.
void TreeWishListFrame::slot_importAction()
{
    // Read before the dialog opens, while the key state still belongs to the menu choice; Ctrl
    // held gives false, no Ctrl gives true.
    const bool fromFiles = !(QApplication::keyboardModifiers() & Qt::ControlModifier);
    BackupDlg dialog(this, false, fromFiles);
    // A cancelled dialog ends here, with neither a refresh nor the restart question.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Refreshed before the question, so the imported bookmarks are already in view while it waits
    // for an answer.
    if (MusicWindow* window = MusicWindow::instance())
        window->refreshCurrentPane();
    if (ProgramTasks* window = ProgramTasks::instance())
        window->askRestart(false, false);
}

void TreeWishListFrame::focusInEvent(QFocusEvent* event)
{
    TreeBaseFrame::focusInEvent(event);
    // The frame passes the focus on, so that keys reach the visible page and not the frame around
    // it.
    m_pages->currentWidget()->setFocus();
}
