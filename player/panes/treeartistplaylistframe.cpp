#include "player/panes/treeartistplaylistframe.h"

#include "bassqt/trackinfo.h"
#include "player/music/musicwindow.h"
#include "player/panes/searchhistorymenu.h"
#include "player/panes/tagslabel.h"
#include "player/panes/treeartisttracks.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "qtextlib/filehelpers.h"
#include "qtextlib/messageboxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// The command codes of the context menu's entries.
enum PlaylistMenuCode {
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
const QString kPlaylistFileSuffix = QStringLiteral(".txt");
const QString kPlVideoMarker = QStringLiteral("_video");
const QString kPlMenuLink = QStringLiteral("menu");

// Equal entries share a key: the id with the video mark, or the video id.
QString plIdKey(const BASS::TrackInfo& track)
{
    return QStringLiteral("i:") + track.GetID() + (track.IsVideo() ? QStringLiteral(":v") : QString());
}

QString plVideoIdKey(const BASS::TrackInfo& track)
{
    return track.IsVideoIDEmpty() ? QString() : QStringLiteral("v:") + track.GetVideoID();
}

bool plIsSameEntry(const BASS::TrackInfo& a, const BASS::TrackInfo& b)
{
    if (a.GetID() == b.GetID() && a.IsVideo() == b.IsVideo())
        return true;
    return !a.IsVideoIDEmpty() && a.GetVideoID() == b.GetVideoID();
}

// A line of the playlist file; empty when there is nothing to write.
QString playlistFileLine(const BASS::TrackInfo& track, bool asVideo)
{
    QString line = track.GetArtistTitle(false);
    if (track.IsVideo() || asVideo)
        line += QLatin1Char('|') + (track.IsVideoIDEmpty() ? QStringLiteral("V") : track.GetVideoID());
    return line;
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
    loadSavedPlaylists();
}

TreeArtistPlaylistFrame::~TreeArtistPlaylistFrame() = default;

QWidget* TreeArtistPlaylistFrame::createBottomBar()
{
    auto* bar = new QFrame(this);
    bar->setFixedHeight(kPlBottomBarHeight);
    auto* layout = new QGridLayout(bar);
    auto* clear = new QPushButton(tr("Clear"), bar);
    auto* open = new QPushButton(tr("Open") + QStringLiteral("..."), bar);
    auto* save = new QToolButton(bar);
    save->setText(tr("Save"));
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
    layout->setColumnStretch(column, 1);
    return bar;
}

void TreeArtistPlaylistFrame::loadSavedPlaylists()
{
    const QString folder = AppSettings::instance().playlistsFolder();
    qCDebug(lcPanes) << "Folder:" << folder;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        m_tagsLabel->addItem(file.completeBaseName());
}

void TreeArtistPlaylistFrame::addTracks(const TrackHash& tracks, bool start, bool asVideo)
{
    TrackPtr firstAdded;
    for (const TrackPtr& track : tracks) {
        TrackPtr entry(new BASS::TrackInfo);
        if (asVideo) {
            entry->SetVideo(true);
            entry->SetVideoID(track->GetVideoID());
        }
        entry->SetArtistTitle(track->GetArtistTitle(false), asVideo);
        entry->SetFile(track->GetFile());
        if (!track->GetID().isEmpty())
            entry->SetID(track->GetID());
        if (appendEntry(entry) && !firstAdded)
            firstAdded = entry;
    }
    afterAdding(firstAdded, start);
}

int TreeArtistPlaylistFrame::appendTracks(const QList<TrackPtr>& tracks, bool start)
{
    TrackPtr firstAdded;
    int added = 0;
    for (const TrackPtr& track : tracks) {
        TrackPtr entry(new BASS::TrackInfo);
        if (track->IsVideo()) {
            entry->SetVideo(true);
            entry->SetVideoID(track->GetVideoID());
        }
        entry->SetArtistTitle(track->GetArtistTitle(false), track->IsVideo());
        if (!appendEntry(entry))
            continue;
        ++added;
        if (!firstAdded)
            firstAdded = entry;
    }
    afterAdding(firstAdded, start);
    return added;
}

bool TreeArtistPlaylistFrame::appendEntry(const TrackPtr& entry)
{
    if (containsTrack(*entry, true))
        return false;
    playlistTracks.append(entry);
    indexEntry(entry);
    return true;
}

void TreeArtistPlaylistFrame::afterAdding(const TrackPtr& firstAdded, bool start)
{
    refresh();
    if (start && firstAdded)
        slot_trackActivated(firstAdded.data());
}

// A played song may be added again.
bool TreeArtistPlaylistFrame::containsTrack(const BASS::TrackInfo& track, bool skipPlayed) const
{
    for (const QString& key : {plIdKey(track), plVideoIdKey(track)}) {
        for (auto it = m_index.constFind(key); !key.isEmpty() && it != m_index.cend() && it.key() == key; ++it) {
            if (!(skipPlayed && it.value()->HasVideoLink()))
                return true;
        }
    }
    return false;
}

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
    m_index.insert(plIdKey(*entry), entry);
    const QString videoKey = plVideoIdKey(*entry);
    if (!videoKey.isEmpty())
        m_index.insert(videoKey, entry);
}

void TreeArtistPlaylistFrame::rebuildIndex()
{
    m_index.clear();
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
    contextTrack = nullptr;
    rebuildIndex();
    refresh();
}

void TreeArtistPlaylistFrame::loadPlaylistFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    loadTracksFromText(QString::fromUtf8(file.readAll()));
    setPlaylistFile(path);
}

void TreeArtistPlaylistFrame::setPlaylistFile(const QString& path)
{
    m_playlistPath = path;
    m_playlistName = path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
    setHeader();
}

BASS::TrackInfo* TreeArtistPlaylistFrame::nextTrack(bool makeCurrent)
{
    const int from = playlistTracks.indexOf(currentPlaying) + 1;
    TrackPtr next;
    for (int row = from; row < playlistTracks.size() && !next; ++row) {
        if (!playlistTracks.at(row)->HasVideoLink())
            next = playlistTracks.at(row);
    }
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
    m_list->refresh();
}

void TreeArtistPlaylistFrame::slot_trackContextMenu(const BASS::TrackInfo* track)
{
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
    menu.exec(QCursor::pos());
}

void TreeArtistPlaylistFrame::slot_Action(QAction* action)
{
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
    const QList<const BASS::TrackInfo*> checked = m_list->checkedTracks();
    if (!checked.isEmpty()) {
        removeTracks(checked);
        return;
    }
    playlistTracks.clear();
    contextTrack = nullptr;
    rebuildIndex();
    refresh();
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
    if (m_playlistPath.isEmpty())
        return;
    const QString path = m_playlistPath;
    slot_Remove();
    loadPlaylistFile(path);
}

void TreeArtistPlaylistFrame::savePlaylist(bool asVideo)
{
    if (playlistTracks.isEmpty())
        return;
    QString target = m_playlistPath;
    if (target.isEmpty())
        target = QT_EXT::getSaveFileName(this, tr("Save"), AppSettings::instance().playlistsFolder(),
                                         playlistFileFilter(), nullptr, QStringLiteral("txt"));
    if (target.isEmpty())
        return;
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
        target = info.dir().filePath(name.trimmed());
    }
    writePlaylistFile(target, asVideo);
}

void TreeArtistPlaylistFrame::writePlaylistFile(const QString& path, bool asVideo)
{
    if (path.isEmpty() || playlistTracks.isEmpty())
        return;
    QString text;
    for (const BASS::TrackInfo* track : checkedOrAll()) {
        const QString line = playlistFileLine(*track, asVideo);
        if (!line.isEmpty())
            text += line + QLatin1Char('\n');
    }
    // Written aside and renamed, so a failed write keeps the old playlist;
    // the explicit flush catches a full disk that commit alone lets pass.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toUtf8()) < 0 || !file.flush()
        || !file.commit()) {
        QT_EXT::showError(tr("Cannot write the playlist %1").arg(QDir::toNativeSeparators(path))
                          + QLatin1String("\n\n") + tr("Reason") + QLatin1String(": ") + file.errorString());
        return;
    }
    const QString name = QFileInfo(path).completeBaseName();
    m_tagsLabel->addItem(name);
    m_savedPaths.insert(name, path);
    setPlaylistFile(path);
    QT_EXT::showInformation(QStringLiteral("%1 %2").arg(QDir::toNativeSeparators(path), tr("saved")));
}

QString TreeArtistPlaylistFrame::savedPlaylistPath(const QString& item) const
{
    return m_savedPaths.value(item, QDir(AppSettings::instance().playlistsFolder()).filePath(item + kPlaylistFileSuffix));
}

// "menu" stands for the label's arrow: the saved playlists to pick from.
void TreeArtistPlaylistFrame::slot_tagsLinkClicked(const QString& link)
{
    QString item = m_tagsLabel->textOfLink(link);
    if (item == kPlMenuLink)
        item = SearchHistoryMenu::popupMenu(m_tagsLabel->items());
    if (!item.isEmpty())
        loadPlaylistFile(savedPlaylistPath(item));
}

void TreeArtistPlaylistFrame::slot_tagsItemDeleted(const QString& item)
{
    const QString path = savedPlaylistPath(item);
    const QString question = QStringLiteral("%1 %2").arg(tr("Delete playlist"), QDir::toNativeSeparators(path));
    if (QT_EXT::askYesNoCancel(question) != QMessageBox::Yes)
        return;
    if (QT_EXT::deleteToRecycleBin(path, true, true))
        m_savedPaths.remove(item);
}

void TreeArtistPlaylistFrame::setHeader()
{
    const QString title = tr("Playlist");
    setHeaderText(m_playlistName.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, m_playlistName));
}
