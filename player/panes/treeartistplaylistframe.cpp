/*
 * Holds an ordered list of entries, shows it, starts its songs and moves it to and from text
 * files. Entries come in through appendEntry, which refuses duplicates with the help of two hashes
 * over the same entries; these must match playlistTracks after any change. Changes end in
 * listChanged, which redraws the list and schedules a delayed write of the kept copy. Opened files
 * and the kept copy are read through m_files and the results joined to the list afterwards, while
 * a save the user asks for is written directly.
 */
#include "player/panes/treeartistplaylistframe.h"

#include "bassqt/trackinfo.h"
#include "player/music/musicwindow.h"
#include "player/panes/searchhistorymenu.h"
#include "player/panes/tagslabel.h"
#include "player/panes/treeartisttracks.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "player/storage/playlistfile.h"
#include "qtextlib/filehelpers.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/workerresult.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// The command codes of the context menu's entries.
enum PlaylistMenuCode {
    // The codes start at 1 because an action without data reads as 0, which slot_Action ignores.
    PlPlayAction = 1,
    PlRemoveAction = 2,
    PlCopyAction = 3,
    PlPasteAction = 4,
    PlOpenAction = 5,
    PlSaveAction = 6,
    PlLyricsAction = 7,
};

const int kPlBottomBarHeight = 40;
const int kPlButtonMaxWidth = 100;
// Counted from the first unsaved change, not from the last one.
const int kPlKeepDelayMs = 1000;
const QString kPlaylistFileSuffix = QStringLiteral(".txt");
const QString kPlVideoMarker = QStringLiteral("_video");
const QString kPlMenuLink = QStringLiteral("menu");

// The kind matters only for the plain id: a video and a song with the same id are two entries,
// unless they also share a video id. Empty video ids never match.
bool plIsSameEntry(const BASS::TrackInfo& a, const BASS::TrackInfo& b)
{
    if (a.GetID() == b.GetID() && a.IsVideo() == b.IsVideo())
        return true;
    return !a.IsVideoIDEmpty() && a.GetVideoID() == b.GetVideoID();
}

// A template because it takes both the shared pointers of playlistTracks and the raw ones of
// checkedOrAll. None may be null.
template <typename Tracks>
QVector<PlaylistFile::Line> plLinesOf(const Tracks& tracks)
{
    QVector<PlaylistFile::Line> lines;
    lines.reserve(tracks.size());
    for (const auto& track : tracks)
        lines.append(PlaylistFile::lineOf(*track));
    return lines;
}

QString playlistFileFilter()
{
    return QStringLiteral("(Text Files) *.txt");
}

} // namespace

TreeArtistPlaylistFrame::TreeArtistPlaylistFrame(QWidget* parent)
    : TreeBaseFrame(parent, true)
    , m_tagsLabel(new TagsLabel(this))
    , listStack(new QStackedWidget(this))
    , m_list(new TreeArtistTracks(listStack, true, false))
{
    setHeader();
    listStack->addWidget(m_list);
    connect(m_list, &TreeWishListView::signal_trackActivated, this, &TreeArtistPlaylistFrame::slot_trackActivated);
    connect(m_list, &TreeWishListView::signal_trackContextMenu, this,
            &TreeArtistPlaylistFrame::slot_trackContextMenu);
    setCenterWidget(listStack);
    setBottomWidget(createBottomBar(), kPlBottomBarHeight);
    connect(m_tagsLabel, &QLabel::linkActivated, this, &TreeArtistPlaylistFrame::slot_tagsLinkClicked);
    connect(m_tagsLabel, &TagsLabel::signal_itemSelected, this, &TreeArtistPlaylistFrame::slot_tagsLinkClicked);
    connect(m_tagsLabel, &TagsLabel::signal_itemDeleted, this, &TreeArtistPlaylistFrame::slot_tagsItemDeleted);
    // Ctrl+V in the list pastes as the menu's Paste does.
    auto* pasteKey = new QAction(m_list);
    pasteKey->setShortcut(QKeySequence::Paste);
    // The key works while the list or a child of it has the focus, and leaves Ctrl+V alone
    // elsewhere in the window.
    pasteKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_list->addAction(pasteKey);
    connect(pasteKey, &QAction::triggered, this, &TreeArtistPlaylistFrame::paste);
    m_keepTimer.setSingleShot(true);
    m_keepTimer.setInterval(kPlKeepDelayMs);
    connect(&m_keepTimer, &QTimer::timeout, this, &TreeArtistPlaylistFrame::keepPlaylist);
    loadSavedPlaylists();
    readKeptPlaylist();
}

TreeArtistPlaylistFrame::~TreeArtistPlaylistFrame()
{
    // A change still waiting for the timer is written now. Before the kept file has been read,
    // writing would replace its entries with a list that lacks them.
    if (m_keepPending && m_keptRead)
        keepPlaylist();
}

QString TreeArtistPlaylistFrame::keptPlaylistPath()
{
    return AppSettings::instance().dataFilePath(QStringLiteral("CurrentPlaylist.txt"));
}

// The name comes back before the entries: the header shows it at once.
void TreeArtistPlaylistFrame::readKeptPlaylist()
{
    setPlaylistFile(AppSettings::instance().GetPlaylistFile());
    // A file that cannot be read counts as an empty playlist, so m_keptRead still turns true and
    // later changes get written.
    makeOnWorker(
        [path = keptPlaylistPath()] {
            QString text;
            return PlaylistFile::read(path, &text) ? PlaylistFile::parse(text) : QList<TrackPtr>();
        },
        [this](const QList<TrackPtr>& entries) {
            // What the file holds needs no writing; what came meanwhile does.
            const bool changedMeanwhile = m_keepPending;
            // Adding entries calls scheduleKeep, which marks a change but starts no timer while
            // m_keptRead is false. That is why the flag is set only afterwards and the mark then
            // cleared. Entries added before the file arrived stay in front of those it holds.
            appendTracks(entries, false);
            m_keptRead = true;
            m_keepPending = false;
            if (changedMeanwhile)
                scheduleKeep();
        });
}

void TreeArtistPlaylistFrame::scheduleKeep()
{
    m_keepPending = true;
    // A running timer is not started again, so a long run of changes cannot put off the write.
    // Changes at 0, 400 and 900 ms share the write at 1000 ms; one at 1100 ms starts a new wait.
    if (m_keptRead && !m_keepTimer.isActive())
        m_keepTimer.start();
}

// The lines are taken now; the pane's thread writes them.
void TreeArtistPlaylistFrame::keepPlaylist()
{
    // The destructor can get here while the timer is still running.
    m_keepTimer.stop();
    m_keepPending = false;
    // The whole list is kept, whatever is checked. A failed write is only logged; the next change
    // schedules another.
    m_files.start([path = keptPlaylistPath(), lines = plLinesOf(playlistTracks)] {
        QString error;
        if (!PlaylistFile::write(path, PlaylistFile::text(lines, false), &error))
            qCWarning(lcPanes) << "The playlist could not be kept in" << path << ":" << error;
    });
}

// The first function runs away from the GUI thread and must not touch the frame or its entries;
// the second receives the result and may. Both callers capture only paths and flags for the first.
void TreeArtistPlaylistFrame::makeOnWorker(std::function<QList<TrackPtr>()> make,
                                           std::function<void(const QList<TrackPtr>&)> done)
{
    QT_EXT::runOnWorker<QList<TrackPtr>>(this, std::move(make), std::move(done), &m_files);
}

QWidget* TreeArtistPlaylistFrame::createBottomBar()
{
    auto* bar = new QFrame(this);
    bar->setFixedHeight(kPlBottomBarHeight);
    auto* layout = new QGridLayout(bar);
    auto* clear = new QPushButton(tr("Clear"), bar);
    auto* open = new QPushButton(tr("Open") + QStringLiteral("..."), bar);
    auto* save = new QToolButton(bar);
    save->setText(tr("Save"));
    // A click on the button itself saves; only its arrow opens the menu.
    save->setPopupMode(QToolButton::MenuButtonPopup);
    auto* saveMenu = new QMenu(save);
    connect(saveMenu->addAction(tr("As Video") + QStringLiteral("...")), &QAction::triggered, this,
            &TreeArtistPlaylistFrame::slot_SaveAsVideo);
    connect(saveMenu->addAction(tr("As") + QStringLiteral("...")), &QAction::triggered, this,
            &TreeArtistPlaylistFrame::slot_SaveAs);
    save->setMenu(saveMenu);
    connect(clear, &QPushButton::clicked, this, &TreeArtistPlaylistFrame::slot_Remove);
    connect(open, &QPushButton::clicked, this, &TreeArtistPlaylistFrame::slot_Open);
    connect(save, &QToolButton::clicked, this, &TreeArtistPlaylistFrame::slot_Save);
    int column = 0;
    for (QWidget* button : {static_cast<QWidget*>(clear), static_cast<QWidget*>(open), static_cast<QWidget*>(save)}) {
        button->setMaximumWidth(kPlButtonMaxWidth);
        layout->addWidget(button, 0, column++);
    }
    m_tagsLabel->setParent(bar);
    layout->addWidget(m_tagsLabel, 0, column);
    // The label's column, 3 after the three buttons, takes the width they leave.
    layout->setColumnStretch(column, 1);
    return bar;
}

void TreeArtistPlaylistFrame::loadSavedPlaylists()
{
    const QString folder = AppSettings::instance().playlistsFolder();
    qCDebug(lcPanes) << "Folder:" << folder;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // Only the last suffix goes: "a.b.txt" is listed as "a.b", and savedPlaylistPath puts ".txt"
    // back.
    for (const QFileInfo& file : files)
        m_tagsLabel->addItem(file.completeBaseName());
}

void TreeArtistPlaylistFrame::addTracks(const TrackList& tracks, bool start, bool asVideo)
{
    TrackPtr firstAdded;
    for (const TrackPtr& track : tracks) {
        // The list gets entries of its own, so the caller's tracks are not shared with it.
        TrackPtr entry(new BASS::TrackInfo);
        if (asVideo) {
            entry->SetVideo(true);
            entry->SetVideoID(track->GetVideoID());
        }
        entry->SetArtistTitle(track->GetArtistTitle(false), asVideo);
        entry->SetFile(track->GetFile());
        // Set last, so that no earlier setter can replace an id the track brings along.
        if (!track->GetID().isEmpty())
            entry->SetID(track->GetID());
        if (appendEntry(entry) && !firstAdded)
            firstAdded = entry;
    }
    // If all tracks were refused as duplicates, firstAdded is null and nothing is redrawn or
    // started.
    afterAdding(firstAdded, start);
}

// Every importer makes its entries afresh from text, with the ids their
// texts give: they join the list as they are.
int TreeArtistPlaylistFrame::appendTracks(const QList<TrackPtr>& tracks, bool start)
{
    TrackPtr firstAdded;
    int added = 0;
    for (const TrackPtr& entry : tracks) {
        if (!appendEntry(entry))
            continue;
        ++added;
        if (!firstAdded)
            firstAdded = entry;
    }
    afterAdding(firstAdded, start);
    // Duplicates are not counted: ten entries of which two are already waiting in the list give 8.
    return added;
}

// The entry must have its ids before it comes here, as they become its keys. It is indexed at
// once, so a second copy in the same batch is refused as well.
bool TreeArtistPlaylistFrame::appendEntry(const TrackPtr& entry)
{
    if (containsTrack(*entry, true))
        return false;
    playlistTracks.append(entry);
    indexEntry(entry);
    return true;
}

// Runs once for a batch, so many added tracks cost one redraw.
void TreeArtistPlaylistFrame::afterAdding(const TrackPtr& firstAdded, bool start)
{
    if (firstAdded)
        listChanged();
    if (start && firstAdded)
        slot_trackActivated(firstAdded.data());
}

void TreeArtistPlaylistFrame::listChanged()
{
    refresh();
    scheduleKeep();
}

// A played song may be added again.
bool TreeArtistPlaylistFrame::containsTrack(const BASS::TrackInfo& track, bool skipPlayed) const
{
    const QString id = track.GetID();
    // Several entries can share an id, for example a played song and its second copy, so the walk
    // goes on until the key changes. An entry with a video link counts as played; this is read
    // from the entry itself, so it needs no new index.
    for (auto it = m_byId.constFind(id); it != m_byId.cend() && it.key() == id; ++it) {
        const BASS::TrackInfo& entry = *it.value();
        if (entry.IsVideo() == track.IsVideo() && !(skipPlayed && entry.HasVideoLink()))
            return true;
    }
    // From here on the kind no longer matters, as in plIsSameEntry. The two must stay in step,
    // since removal goes by that function.
    if (track.IsVideoIDEmpty())
        return false;
    const QString videoId = track.GetVideoID();
    for (auto it = m_byVideoId.constFind(videoId); it != m_byVideoId.cend() && it.key() == videoId; ++it) {
        if (!(skipPlayed && it.value()->HasVideoLink()))
            return true;
    }
    return false;
}

// Scans the list because a removal needs the row, which the hashes do not know. Gives the first
// match, or -1.
int TreeArtistPlaylistFrame::findTrack(const BASS::TrackInfo& track, bool skipPlayed) const
{
    for (int row = 0; row < playlistTracks.size(); ++row) {
        const BASS::TrackInfo& entry = *playlistTracks.at(row);
        if (!(skipPlayed && entry.HasVideoLink()) && plIsSameEntry(entry, track))
            return row;
    }
    return -1;
}

void TreeArtistPlaylistFrame::indexEntry(const TrackPtr& entry)
{
    m_byId.insert(entry->GetID(), entry);
    // Entries without a video id stay out, or they would all share the empty key.
    if (!entry->IsVideoIDEmpty())
        m_byVideoId.insert(entry->GetVideoID(), entry);
}

// The hashes hold shared pointers: without this, removed entries would stay alive and still be
// found as duplicates.
void TreeArtistPlaylistFrame::rebuildIndex()
{
    m_byId.clear();
    m_byVideoId.clear();
    for (const TrackPtr& entry : qAsConst(playlistTracks))
        indexEntry(entry);
}

void TreeArtistPlaylistFrame::removeTracks(const QList<const BASS::TrackInfo*>& tracks)
{
    // The menu's entry may be one of those removed: copy what is compared.
    QList<BASS::TrackInfo> gone;
    for (const BASS::TrackInfo* track : tracks) {
        if (track)
            gone << *track;
    }
    for (const BASS::TrackInfo& track : qAsConst(gone)) {
        const int row = findTrack(track, false);
        if (row >= 0)
            playlistTracks.removeAt(row);
    }
    // It is a plain pointer and may refer to an entry that has just been freed.
    contextTrack = nullptr;
    rebuildIndex();
    listChanged();
}

// A file of 100,000 lines takes the GUI thread most of a second to read
// and parse.
void TreeArtistPlaylistFrame::loadPlaylistFile(const QString& path)
{
    // The worker hands back only entries, and an empty list could also come from an empty file.
    // This shared flag tells the two apart once the work is done.
    auto read = std::make_shared<bool>(false);
    makeOnWorker(
        [path, read] {
            QString text;
            *read = PlaylistFile::read(path, &text);
            return PlaylistFile::parse(text);
        },
        [this, path, read](const QList<TrackPtr>& entries) {
            if (!*read) {
                // -1 means the file could not be read, and the list and its name stay as they
                // were. A 0 means it was read but added nothing.
                emit signal_fileRead(path, -1);
                return;
            }
            // The file's entries join those already listed; nothing is cleared first.
            const int added = appendTracks(entries, false);
            setPlaylistFile(path);
            emit signal_fileRead(path, added);
        });
}

// An empty path means a playlist without a file: the header loses its name and the next save asks
// for one. The path is also stored in the settings, from where the constructor takes it at the
// next start.
void TreeArtistPlaylistFrame::setPlaylistFile(const QString& path)
{
    m_playlistPath = path;
    m_playlistName = path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
    if (AppSettings::instance().GetPlaylistFile() != path)
        AppSettings::instance().SetPlaylistFile(path);
    setHeader();
}

BASS::TrackInfo* TreeArtistPlaylistFrame::nextTrack(bool makeCurrent)
{
    // With nothing playing, or an entry since removed, indexOf gives -1 and the search starts at
    // row 0. With row 1 playing and row 2 already holding a video link, row 3 is next. The search
    // does not wrap round.
    const int from = playlistTracks.indexOf(currentPlaying) + 1;
    TrackPtr next;
    for (int row = from; row < playlistTracks.size() && !next; ++row) {
        if (!playlistTracks.at(row)->HasVideoLink())
            next = playlistTracks.at(row);
    }
    // At the end of the list this becomes null, so the following call starts from the top again.
    if (makeCurrent)
        currentPlaying = next;
    return next.data();
}

QString TreeArtistPlaylistFrame::playlistTitle() const
{
    return m_playlistName.isEmpty() ? headerText() : m_playlistName;
}

void TreeArtistPlaylistFrame::refresh()
{
    m_list->setTracks(playlistTracks, false);
}

void TreeArtistPlaylistFrame::slot_trackActivated(const BASS::TrackInfo* track)
{
    // Looked up by address, to get the shared pointer that keeps the playing entry alive even if
    // it leaves the list. A track that is not in the list is ignored.
    for (const TrackPtr& entry : qAsConst(playlistTracks)) {
        if (entry.data() == track) {
            currentPlaying = entry;
            startTrack(entry.data());
            return;
        }
    }
}

void TreeArtistPlaylistFrame::startTrack(BASS::TrackInfo* track)
{
    if (MusicWindow* window = MusicWindow::instance())
        window->playPlaylistTrack(track, true, false);
    // The rows are refreshed after the window has had the track, and also when there is no window.
    m_list->refresh();
}

void TreeArtistPlaylistFrame::slot_trackContextMenu(const BASS::TrackInfo* track)
{
    // Must be set before the menu opens, because slot_Action reads it while the menu is up. A null
    // track gives a menu without Play and Remove.
    contextTrack = track;
    showTrackMenu(track);
}

void TreeArtistPlaylistFrame::showTrackMenu(const BASS::TrackInfo* track)
{
    QMenu menu(this);
    const auto addAction = [&menu](const QString& text, int code) {
        QAction* action = menu.addAction(text);
        action->setData(code);
        return action;
    };
    if (track) {
        addAction(tr("Play"), PlPlayAction)->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/playing.ico")));
        addAction(tr("Remove"), PlRemoveAction);
        menu.addSeparator();
    }
    addAction(tr("Open") + QStringLiteral("..."), PlOpenAction);
    addAction(tr("Save") + QStringLiteral("..."), PlSaveAction);
    menu.addSeparator();
    addAction(tr("Copy"), PlCopyAction);
    addAction(tr("Paste"), PlPasteAction);
    menu.addSeparator();
    addAction(tr("Show lyrics"), PlLyricsAction);
    connect(&menu, &QMenu::triggered, this, &TreeArtistPlaylistFrame::slot_Action);
    // Returns only when the menu closes, so the menu can live on the stack and its actions are
    // handled before it goes.
    menu.exec(QCursor::pos());
}

void TreeArtistPlaylistFrame::slot_Action(QAction* action)
{
    // A copy, as removeTracks resets the member.
    const BASS::TrackInfo* track = contextTrack;
    switch (action->data().toInt()) {
    case PlPlayAction:
        if (track)
            startTrack(const_cast<BASS::TrackInfo*>(track));
        break;
    case PlRemoveAction:
        if (track)
            removeTracks({track});
        break;
    case PlCopyAction: copyTracks(); break;
    case PlPasteAction: paste(); break;
    case PlOpenAction: slot_Open(); break;
    case PlSaveAction: slot_Save(); break;
    case PlLyricsAction:
        if (MusicWindow* window = MusicWindow::instance(); window && track)
            window->showTrackLyrics(track->GetArtistTitle(true));
        break;
    default: break;
    }
}

// The pointers belong to entries of playlistTracks and last only as long as those do, so use them
// at once and do not store them.
QList<const BASS::TrackInfo*> TreeArtistPlaylistFrame::checkedOrAll() const
{
    QList<const BASS::TrackInfo*> tracks = m_list->checkedTracks();
    if (tracks.isEmpty()) {
        for (const TrackPtr& entry : playlistTracks)
            tracks << entry.data();
    }
    return tracks;
}

void TreeArtistPlaylistFrame::copyTracks() const
{
    QString text;
    for (const BASS::TrackInfo* track : checkedOrAll())
        text += track->GetArtistTitle(false) + QLatin1Char('\n');
    QApplication::clipboard()->setText(text);
}

void TreeArtistPlaylistFrame::slot_Remove()
{
    // With entries checked, only those go and the playlist keeps its file. With none checked, the
    // whole list is emptied and its file forgotten, though not deleted from disk.
    const QList<const BASS::TrackInfo*> checked = m_list->checkedTracks();
    if (!checked.isEmpty()) {
        removeTracks(checked);
        return;
    }
    playlistTracks.clear();
    contextTrack = nullptr;
    rebuildIndex();
    listChanged();
    setPlaylistFile(QString());
}

void TreeArtistPlaylistFrame::slot_Open()
{
    const QString path = QT_EXT::getOpenFileName(this, tr("Open"), AppSettings::instance().playlistsFolder(),
                                                 QStringLiteral("(Text files) *.txt"));
    if (!path.isEmpty())
        loadPlaylistFile(path);
}

void TreeArtistPlaylistFrame::slot_Save()
{
    savePlaylist(false);
}

void TreeArtistPlaylistFrame::slot_SaveAs()
{
    const QString path = QT_EXT::getSaveFileName(this, tr("Save As"), AppSettings::instance().playlistsFolder(),
                                                 playlistFileFilter(), nullptr, QStringLiteral("txt"));
    if (!path.isEmpty())
        writePlaylistFile(path, false);
}

void TreeArtistPlaylistFrame::slot_SaveAsVideo()
{
    savePlaylist(true);
    // Still no path means that nothing was written, so the list is left alone.
    if (m_playlistPath.isEmpty())
        return;
    // Copied first, because slot_Remove can empty the member.
    const QString path = m_playlistPath;
    // The list is then read back from the file, so that its entries are those the written lines
    // give.
    slot_Remove();
    loadPlaylistFile(path);
}

void TreeArtistPlaylistFrame::savePlaylist(bool asVideo)
{
    if (playlistTracks.isEmpty())
        return;
    // The playlist's own file is written without asking; only an unnamed playlist brings up the
    // dialog.
    QString target = m_playlistPath;
    if (target.isEmpty())
        target = QT_EXT::getSaveFileName(this, tr("Save"), AppSettings::instance().playlistsFolder(),
                                         playlistFileFilter(), nullptr, QStringLiteral("txt"));
    if (target.isEmpty())
        return;
    // A path that already holds the marker is used as it is. Otherwise a new name is offered:
    // "Rock.txt" loses its suffix and comes back as "Rock_video.txt", which the user may change.
    if (asVideo && !target.contains(kPlVideoMarker)) {
        // Only the file name changes: folders named "x.txt.d" stay.
        const QFileInfo info(target);
        QString name = info.fileName();
        if (name.endsWith(kPlaylistFileSuffix, Qt::CaseInsensitive))
            name.chop(kPlaylistFileSuffix.size());
        bool ok = false;
        name = QInputDialog::getText(this, tr("Playlist"), tr("Name:"), QLineEdit::Normal,
                                     name + kPlVideoMarker + kPlaylistFileSuffix, &ok);
        if (!ok || name.trimmed().isEmpty())
            return;
        // The new file goes into the folder of the old one.
        target = info.dir().filePath(name.trimmed());
    }
    writePlaylistFile(target, asVideo);
}

void TreeArtistPlaylistFrame::writePlaylistFile(const QString& path, bool asVideo)
{
    if (path.isEmpty() || playlistTracks.isEmpty())
        return;
    QString error;
    // Writes the checked entries if there are some, otherwise all. On failure the playlist keeps
    // its former file and name.
    if (!PlaylistFile::write(path, PlaylistFile::text(plLinesOf(checkedOrAll()), asVideo), &error)) {
        QT_EXT::showError(tr("Cannot write the playlist %1").arg(QDir::toNativeSeparators(path))
                          + QLatin1String("\n\n") + tr("Reason") + QLatin1String(": ") + error);
        return;
    }
    const QString name = QFileInfo(path).completeBaseName();
    m_tagsLabel->addItem(name);
    // Lets savedPlaylistPath find a file saved outside the playlists folder, which its name alone
    // would not lead to.
    m_savedPaths.insert(name, path);
    setPlaylistFile(path);
    QT_EXT::showInformation(QStringLiteral("%1 %2").arg(QDir::toNativeSeparators(path), tr("saved")));
}

QString TreeArtistPlaylistFrame::savedPlaylistPath(const QString& item) const
{
    // A name not saved since the frame was made is taken to lie in the playlists folder.
    return m_savedPaths.value(item, QDir(AppSettings::instance().playlistsFolder()).filePath(item + kPlaylistFileSuffix));
}

// "menu" stands for the label's arrow: the saved playlists to pick from.
void TreeArtistPlaylistFrame::slot_tagsLinkClicked(const QString& link)
{
    QString item = m_tagsLabel->textOfLink(link);
    if (item == kPlMenuLink)
        item = SearchHistoryMenu::popupMenu(m_tagsLabel->items());
    // An empty text, from the link or the menu, loads nothing.
    if (!item.isEmpty())
        loadPlaylistFile(savedPlaylistPath(item));
}

void TreeArtistPlaylistFrame::slot_tagsItemDeleted(const QString& item)
{
    const QString path = savedPlaylistPath(item);
    const QString question = QStringLiteral("%1 %2").arg(tr("Delete playlist"), QDir::toNativeSeparators(path));
    // No and Cancel both keep the file.
    if (QT_EXT::askYesNoCancel(question) != QMessageBox::Yes)
        return;
    // The remembered path is dropped only once the file is gone. The entries in the list stay.
    if (QT_EXT::deleteToRecycleBin(path, true, true))
        m_savedPaths.remove(item);
}

void TreeArtistPlaylistFrame::setHeader()
{
    const QString title = tr("Playlist");
    // For a file "Rock.txt" this shows "Playlist (Rock)", with the first word translated.
    setHeaderText(m_playlistName.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, m_playlistName));
}
