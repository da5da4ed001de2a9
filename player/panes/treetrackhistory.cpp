/*
 * Shows played tracks as a flat list fed by a TrackHistoryModel and offers commands on a single
 * track through a context menu and an icon strip. Both share one QAction per command, so the
 * actions have to be created before the strip. Opening either one stores its track in
 * m_contextTrack, and the command slots work on that track, not on the selected row. Selecting or
 * activating a row is a separate path that ends in signal_trackSelected. Commands are handed to
 * MusicWindow, OpenStreams, the Last.fm interface, the clipboard or the browser, and do nothing
 * when no track is stored.
 */
#include "player/panes/treetrackhistory.h"

#include "bassqt/song.h"
#include "bassqt/trackinfo.h"
#include "player/dialogs/headerviewex.h"
#include "player/music/artistpageurl.h"
#include "player/music/musicwindow.h"
#include "player/music/openstreams.h"
#include "player/music/purchasetrackurl.h"
#include "player/music/windowstatus.h"
#include "player/panes/trackhistorymodel.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/iconmenu.h"
#include "qtextlib/iconmenuitem.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

const int kTrackIconSize = 64;
// Starting width of the columns before Time; Time stretches over what is left.
const int kTrackColumnWidth = 150;
const int kMinimumColumnWidth = 20;
const int kListFontNumber = 3;
// Milliseconds that the full text of a cut-off cell stays in the status bar.
const int kElidedTextMs = 2000;
const QSize kStripIconSize(16, 16);

// One command of the list. The texts are only marked for translation in the table; createActions
// translates them with tr, so the context named there must stay the class name. A null icon or
// status tip is left unset.
struct ActionSpec
{
    TreeTrackHistory::ActionId id;
    const char* text;
    const char* icon;
    const char* statusTip;
    // Holding the slot as a member pointer lets a single connect call serve the whole table.
    void (TreeTrackHistory::*slot)();
};

// An id used in the strip or menu tables needs a row here, because createActions fills m_actions
// from this table alone.
const ActionSpec kActionSpecs[] = {
    {TreeTrackHistory::ArtistInfoAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "&Artist Information"),
     ":/Saffrel/Resources/Information.png",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Show artist information in your default browser"),
     &TreeTrackHistory::slot_artistInfo},
    {TreeTrackHistory::CopyTrackAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Copy track name"),
     ":/Saffrel/Resources/copy.ico", nullptr, &TreeTrackHistory::slot_copyArtist},
    {TreeTrackHistory::LastFMArtistAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Last.fm artist"),
     ":/Saffrel/Resources/lastfm.png", QT_TRANSLATE_NOOP("TreeTrackHistory", "Play a Last.fm station by artist"),
     &TreeTrackHistory::slot_artistLastFM},
    {TreeTrackHistory::LastFMTrackAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Last.fm track"),
     ":/Saffrel/Resources/lastfm.png", QT_TRANSLATE_NOOP("TreeTrackHistory", "Last.fm track information"),
     &TreeTrackHistory::slot_trackLastFM},
    {TreeTrackHistory::LoveTrackAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Love track"),
     ":/Saffrel/Resources/topten.ico", QT_TRANSLATE_NOOP("TreeTrackHistory", "Add to your Last.fm loved songs"),
     &TreeTrackHistory::slot_LastFMAddToLoved},
    {TreeTrackHistory::AddToPlaylistAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Add to playlist"),
     ":/Saffrel/Resources/Track.png", QT_TRANSLATE_NOOP("TreeTrackHistory", "Add to your default last.fm playlist"),
     &TreeTrackHistory::slot_LastFMAddToPlaylist},
    {TreeTrackHistory::BuyTrackAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "&Buy track"), nullptr, nullptr,
     &TreeTrackHistory::slot_buyTrack},
    {TreeTrackHistory::ArtistTracksAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Artist tracks"),
     ":/Saffrel/Resources/Track.png", nullptr, &TreeTrackHistory::slot_Tracks},
    {TreeTrackHistory::GoogleAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Google"),
     ":/Saffrel/Resources/google.ico",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Show Google search results for current song"),
     &TreeTrackHistory::slot_Google},
    {TreeTrackHistory::YouTubeAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "YouTube"),
     ":/Saffrel/Resources/youtube.jpg", QT_TRANSLATE_NOOP("TreeTrackHistory", "Show YouTube videos for current song"),
     &TreeTrackHistory::slot_YouTube},
    {TreeTrackHistory::BookmarkAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Bookmark Song"),
     ":/Saffrel/Resources/Add_Bookmark.png", nullptr, &TreeTrackHistory::slot_Bookmark},
    {TreeTrackHistory::PlayAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Play"), ":/Saffrel/Resources/Play_Mini.png",
     nullptr, &TreeTrackHistory::slot_Play},
};

// An icon of the strip. It has its own picture and tool tip beside the shared action, so a command
// can look different here: the buy action has no icon in the table above but gets one in the
// strip.
struct StripSpec
{
    TreeTrackHistory::ActionId id;
    const char* icon;
    const char* toolTip;
    // Such an icon is left out when there is no Last.fm login at the time the strip is built.
    bool needsLastFMLogin;
};

const StripSpec kStripSpecs[] = {
    {TreeTrackHistory::BuyTrackAction, ":/Saffrel/Resources/amazon.ico",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Buy track from Amazon"), false},
    {TreeTrackHistory::LastFMArtistAction, ":/Saffrel/Resources/lastfm.png",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Play a Last.fm station by artist"), true},
    {TreeTrackHistory::LoveTrackAction, ":/Saffrel/Resources/topten.ico",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Add to your Last.fm loved songs"), true},
    {TreeTrackHistory::AddToPlaylistAction, ":/Saffrel/Resources/Track.png",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Add to your default last.fm playlist"), true},
    {TreeTrackHistory::ArtistInfoAction, ":/Saffrel/Resources/Information.png",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Show artist information in your default browser"), false},
    {TreeTrackHistory::GoogleAction, ":/Saffrel/Resources/google.ico", QT_TRANSLATE_NOOP("TreeTrackHistory", "Google"),
     false},
    {TreeTrackHistory::YouTubeAction, ":/Saffrel/Resources/youtube.jpg",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "YouTube"), false},
};

// The menu's entries in order; a separator where the id is ActionCount.
const TreeTrackHistory::ActionId kSeparator = TreeTrackHistory::ActionCount;
// The menu is split in three so that the Last.fm part can be dropped whole. That part and the tail
// each begin with their own separator, so none is doubled or left at the end: without a login the
// menu has 8 + 2 = 10 entries counting separators, with one 15.
const TreeTrackHistory::ActionId kMenuHead[] = {
    TreeTrackHistory::ArtistTracksAction, kSeparator, TreeTrackHistory::GoogleAction,
    TreeTrackHistory::YouTubeAction, TreeTrackHistory::ArtistInfoAction, kSeparator,
    TreeTrackHistory::BookmarkAction, TreeTrackHistory::PlayAction};
const TreeTrackHistory::ActionId kMenuLastFM[] = {
    kSeparator, TreeTrackHistory::LastFMTrackAction, TreeTrackHistory::LastFMArtistAction,
    TreeTrackHistory::LoveTrackAction, TreeTrackHistory::AddToPlaylistAction};
// The buy command is in none of the three lists; it is offered by the icon strip only.
const TreeTrackHistory::ActionId kMenuTail[] = {kSeparator, TreeTrackHistory::CopyTrackAction};

} // namespace

// The order matters: the header is replaced before anything is set on it, the model is there
// before initList gives it labels and sizes its columns, and the actions exist before the strip
// refers to them.
TreeTrackHistory::TreeTrackHistory(QWidget* parent)
    : QT_EXT::TreeViewBase(parent)
    , m_model(new TrackHistoryModel(this))
{
    applyStyleSheet(this);
    installHeader();
    setModel(m_model);
    setIconSize(QSize(kTrackIconSize, kTrackIconSize));
    createActions();
    createIconStrip();
    initList();
    initTree();
}

void TreeTrackHistory::createActions()
{
    for (const ActionSpec& spec : kActionSpecs) {
        auto* action = new QAction(tr(spec.text), this);
        if (spec.icon)
            action->setIcon(QIcon(QString::fromLatin1(spec.icon)));
        if (spec.statusTip)
            action->setStatusTip(tr(spec.statusTip));
        connect(action, &QAction::triggered, this, spec.slot);
        // Stored by id, not by table position, so the rows of the table may be reordered freely.
        m_actions[spec.id] = action;
    }
}

void TreeTrackHistory::createIconStrip()
{
    // Asked once, while the list is being constructed, whereas showContextMenu asks again at each
    // opening.
    const bool lastFM = AppSettings::instance().hasLastFMLogin();
    for (const StripSpec& spec : kStripSpecs) {
        if (spec.needsLastFMLogin && !lastFM)
            continue;
        auto* item = new QT_EXT::IconMenuItem(iconMenu());
        item->image = QT_EXT::IconMenuItem::scaledImage(QString::fromLatin1(spec.icon), kStripIconSize);
        // The same action as in the context menu, so both ways run the same slot.
        item->action = m_actions[spec.id];
        item->toolTip = tr(spec.toolTip);
        addIconMenuItem(item, kStripIconSize);
    }
    iconMenu()->setOnlyOverBar(true);
}

// The menu symbol at the header's right end opens the column menu.
void TreeTrackHistory::installHeader()
{
    auto* head = new HeaderViewEx(this);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setSectionsClickable(true);
    head->setMinimumSectionSize(kMinimumColumnWidth);
    // QTreeView deletes its former header here, so settings made on that one would be lost; this
    // has to come before initList.
    setHeader(head);
    connect(head, &HeaderViewEx::signal_mouseButtonLeft, this,
            [this](QWidget*, const QPoint& globalPosition) { showHeaderMenu(globalPosition); });
}

void TreeTrackHistory::initList()
{
    // The widget's present font is the starting value, which GetFont receives by reference and can
    // change.
    QFont listFont = font();
    AppSettings::instance().GetFont(listFont, kListFontNumber);
    setFont(listFont);
    // The header is given the list's font explicitly, read back after setFont, so that the two
    // match.
    header()->setFont(font());
    m_model->setHeaderLabels({tr("Artist"), tr("Song"), tr("Station"), tr("Time")});
    header()->setStretchLastSection(true);
    // Stops before Time, which takes the remaining width as the last section. With Time as the
    // fourth column the first three use 3 * 150 = 450 pixels.
    for (int column = 0; column < TrackHistoryModel::TimeColumn; ++column)
        setColumnWidth(column, kTrackColumnWidth);
    header()->setSectionsMovable(false);
    // Rows stay in the order in which the model holds them; a click on the header does not sort.
    setSortingEnabled(false);
    setAlternatingRowColors(false);
    setIndentation(0);
    setRootIsDecorated(false);
    // Every row is one line: a long list is laid out without measuring
    // each row.
    setUniformRowHeights(true);
    setIconSize(QSize(kTrackIconSize, kTrackIconSize));
}

// Keeps the row under the mouse pointer in place while the list changes. If the pointer is on row
// 5 and one new track arrives at the top, the persistent index moves to row 6 and the list scrolls
// down by one row.
void TreeTrackHistory::setTracks(const QList<TrackPtr>& tracks)
{
    // Set whatever the list holds, so an empty history counts as loaded too.
    m_listLoaded = true;
    const QPersistentModelIndex held = rowUnderPointer();
    // Copied now, because held.row() follows the model once the tracks change.
    const int heldRow = held.row();
    m_model->setTracks(tracks);
    // With no row under the pointer, or when the model has dropped that row, the index is invalid
    // and the scroll position is left alone.
    if (held.isValid() && held.row() != heldRow)
        scrollByRows(held.row() - heldRow);
}

QModelIndex TreeTrackHistory::rowUnderPointer() const
{
    // A hidden list has no row to hold. The same empty index results when the pointer is outside
    // the viewport or below the last row.
    if (!isVisible())
        return {};
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    return viewport()->rect().contains(at) ? indexAt(at) : QModelIndex();
}

void TreeTrackHistory::scrollByRows(int rows)
{
    // Qt puts off laying out changed rows. Without this the scroll bar could still have its old
    // range and would cut off the new value.
    executeDelayedItemsLayout();
    // The scroll bar counts rows in one mode and pixels in the other. Row heights are uniform, so
    // the first row's height does for all: moving by two rows of 66 pixels adds 132, or 2 when
    // scrolling per item.
    const int step = verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : rowHeight(m_model->index(0, 0));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + rows * step);
}

BASS::TrackInfo* TreeTrackHistory::trackAt(int row) const
{
    // The plain pointer does not keep the track alive; a caller that needs it for longer must hold
    // the model's own pointer, as m_contextTrack does.
    return m_model->trackAt(row).data();
}

void TreeTrackHistory::reportTrackAt(int row)
{
    // A row without a track is not reported.
    if (const BASS::TrackInfo* track = trackAt(row))
        emit signal_trackSelected(track);
}

void TreeTrackHistory::onIndexActivated(const QModelIndex& index)
{
    // Activating a row that is already selected changes no selection, so it is reported here
    // again.
    reportTrackAt(index.row());
}

void TreeTrackHistory::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QT_EXT::TreeViewBase::selectionChanged(selected, deselected);
    // Only the first selected row is reported, and clearing the selection reports nothing.
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (!rows.isEmpty())
        reportTrackAt(rows.first().row());
}

bool TreeTrackHistory::isColumnToggleable(int column)
{
    // The artist column cannot be switched off, so the list always keeps a visible column.
    return column != TrackHistoryModel::ArtistColumn;
}

void TreeTrackHistory::mouseMoveEvent(QMouseEvent* event)
{
    showElidedText(indexAt(event->pos()));
    QT_EXT::TreeViewBase::mouseMoveEvent(event);
}

void TreeTrackHistory::showElidedText(const QModelIndex& index)
{
    // Mouse moves inside one cell end here; otherwise each small movement would show the message
    // again.
    if (index == m_hoveredCell)
        return;
    // Remembered even when the pointer is over no cell, so that coming back to the same cell shows
    // its text again.
    m_hoveredCell = index;
    WindowStatus* window = WindowStatus::instance();
    if (!index.isValid() || !window)
        return;
    const QString text = index.data().toString();
    // Only text wider than its cell is shown: at a column width of 150 pixels, a text of 180
    // appears in the status bar and one of 140 does not. The indentation is 0 after initList.
    if (fontMetrics().horizontalAdvance(text) > columnWidth(index.column()) - indentation())
        window->showStatusMessage(text, kElidedTextMs);
}

void TreeTrackHistory::showContextMenu(const QPoint& globalPosition)
{
    // indexAt expects viewport coordinates. Below the last row it gives row -1, for which no track
    // is expected, and then no menu opens.
    m_contextTrack = m_model->trackAt(indexAt(viewport()->mapFromGlobal(globalPosition)).row());
    if (!m_contextTrack)
        return;
    QMenu menu(this);
    // Taking the ids as auto keeps each array's length, so one function serves three arrays of
    // different sizes.
    const auto addEntries = [this, &menu](const auto& ids) {
        for (ActionId id : ids) {
            if (id == kSeparator)
                menu.addSeparator();
            else
                menu.addAction(m_actions[id]);
        }
    };
    addEntries(kMenuHead);
    if (AppSettings::instance().hasLastFMLogin())
        addEntries(kMenuLastFM);
    addEntries(kMenuTail);
    QT_EXT::setMenuAccelerators(menu.actions(), false);
    // Runs until the menu closes. The menu lives on the stack, but its actions belong to the list
    // and outlast it.
    menu.exec(globalPosition);
}

void TreeTrackHistory::onShowIconMenu(QModelIndex& index, QT_EXT::IconMenu*)
{
    // The strip stores its track just as the context menu does. Since the track is kept and not
    // its row number, a command still gets the right one after setTracks has moved the rows.
    m_contextTrack = m_model->trackAt(index.row());
}

// Tests the track and the window together: a slot that gets a window back may use m_contextTrack
// without a further test.
MusicWindow* TreeTrackHistory::commandWindow() const
{
    return m_contextTrack ? MusicWindow::instance() : nullptr;
}

QString TreeTrackHistory::contextText() const
{
    return m_contextTrack ? m_contextTrack->GetArtistTitle(false) : QString();
}

void TreeTrackHistory::slot_artistInfo()
{
    if (m_contextTrack)
        openArtistPage(m_contextTrack->GetArtist());
}

void TreeTrackHistory::slot_copyArtist()
{
    if (m_contextTrack)
        QApplication::clipboard()->setText(contextText(), QClipboard::Clipboard);
}

void TreeTrackHistory::slot_buyTrack()
{
    // Needs no test for a track: contextText is then empty, and an empty address opens nothing.
    const QString url = purchaseTrackUrl(contextText());
    if (!url.isEmpty())
        QT_EXT::openUrl(url);
}

void TreeTrackHistory::slot_artistLastFM()
{
    OpenStreams* window = OpenStreams::instance();
    // This command goes to OpenStreams, not MusicWindow, so commandWindow cannot do the tests for
    // it.
    if (!m_contextTrack || !window)
        return;
    const QString artist = m_contextTrack->GetArtist();
    // Without an artist the station address would end after its fixed part, so the user is not
    // even asked.
    if (artist.isEmpty())
        return;
    // Any answer but Yes leaves the running streams as they are.
    if (QT_EXT::askYesNo(tr("This will stop any streams you have currently playing. Do you wish to continue?"))
        == QMessageBox::Yes)
        window->connectUrl(kLastFMArtistStation + artist);
}

void TreeTrackHistory::slot_trackLastFM()
{
    if (MusicWindow* window = commandWindow())
        window->showLastFMPage(contextText());
}

// Shared by the love and playlist commands, which differ only in the LastFMApi method passed in.
void TreeTrackHistory::sendToLastFM(void (LastFMApi::*send)(const QString&, const QString&, BASS::Song*))
{
    if (!m_contextTrack)
        return;
    QString userName;
    QString password;
    // Read anew for each command, so a login changed in the settings counts at once.
    AppSettings::instance().GetLastFMLogin(userName, password);
    BASS::Song song;
    // Artist and title are split again from the joined text. The song is a local object that ends
    // with this method, so the pointer passed on is good only during the call.
    song.SplitArtistTitle(contextText());
    (m_lastFMApi.*send)(userName, password, &song);
}

void TreeTrackHistory::slot_LastFMAddToLoved()
{
    sendToLastFM(&LastFMApi::loveTrack);
}

void TreeTrackHistory::slot_LastFMAddToPlaylist()
{
    sendToLastFM(&LastFMApi::addTrackToPlaylist);
}

void TreeTrackHistory::slot_Google()
{
    if (MusicWindow* window = commandWindow())
        window->searchGoogleForTrack(m_contextTrack.data(), true);
}

void TreeTrackHistory::slot_YouTube()
{
    if (MusicWindow* window = commandWindow())
        window->searchYouTubeForTrack(m_contextTrack.data(), true);
}

// A song of the history has no id of its own: the bookmark takes the one
// its artist and title give, as the window's own bookmark command does.
void TreeTrackHistory::slot_Bookmark()
{
    MusicWindow* window = commandWindow();
    if (!window)
        return;
    // A copy, so that the id set below does not change the track held by the history.
    BASS::TrackInfo song(*m_contextTrack);
    song.SetID(song.GetBookmarkID());
    window->slot_addToWishList(&song);
}

void TreeTrackHistory::slot_Play()
{
    if (MusicWindow* window = commandWindow())
        window->playSong(contextText(), false);
}

void TreeTrackHistory::slot_Tracks()
{
    if (MusicWindow* window = commandWindow())
        window->showArtistTracksForTrack(m_contextTrack.data(), true);
}
