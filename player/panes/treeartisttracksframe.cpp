/*
 * Looks up an artist's top tracks, albums and similar artists on Last.fm and hands chosen songs to
 * the main window. A typed, remembered or similar artist becomes m_currentArtist, and
 * loadArtistLists asks for the tracks, then the albums. Separate clients keep the answers for
 * tracks, albums and the artist's playlist apart; their Started and Ready signals drive the busy
 * display and fill the albums view. A chosen album goes through the tracks client, so its songs
 * replace those shown. m_userArtistSearch tells whether an answer may renew the similar artists,
 * and must be set before a request starts.
 */
#include "player/panes/treeartisttracksframe.h"

#include "bassqt/trackinfo.h"
#include "player/music/artistsugguster.h"
#include "player/music/musicwindow.h"
#include "player/music/tagsuggester.h"
#include "player/music/windowstatus.h"
#include "player/panes/albumsview.h"
#include "player/panes/searchhistorymenu.h"
#include "player/panes/tagslabel.h"
#include "player/panes/tagslabelscroll.h"
#include "player/panes/treeartisttracks.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "qtextlib/pictureflow.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>

namespace {

const int kArtistTracksTopHeight = 70;
const int kArtistTracksFont = 2;
const int kArtistTracksLabelWidth = 60;
const int kArtistTracksSearchWidth = 120;
const int kArtistTracksMaxTags = 50;
const int kArtistTracksSearchingMs = 4000;
const QSize kArtistTracksSlideSize(76, 76);
// Serves twice: as the value of m_playlistPageShown while the playlist page shows, and as the kind
// that makes loadArtistList ask for the artist's playlist. In both places 0 stands for the top
// tracks.
const int kArtistTracksPlaylistShown = 2;
// The album-tracks kind of searchByKind.
const int kArtistTracksAlbumSearch = 3;

QString artistTracksDownloading()
{
    // A free function has no tr() of its own; going through the class finds the text among the
    // pane's translations.
    return TreeArtistTracksFrame::tr("Downloading") + QStringLiteral("...");
}

// A title's bracketed addition would keep the search from finding files.
QString artistTracksPlayText(const BASS::TrackInfo& track)
{
    QString title = track.GetTitle();
    const int bracket = title.indexOf(QLatin1Char('('));
    // "Song (Live)" becomes "Song", the trimming taking the blank before the bracket. A title that
    // starts with its bracket, such as "(Intro) Song", stays whole, as cutting it would leave
    // nothing.
    if (bracket > 0)
        title = title.left(bracket).trimmed();
    return track.GetArtist() + QStringLiteral(" - ") + title;
}

} // namespace

TreeArtistTracksFrame::TreeArtistTracksFrame(QWidget* parent, int mode)
    : TreeBaseFrame(parent, true)
    , m_tracksClient(nullptr)
    , m_playlistClient(nullptr)
    , m_albumsClient(nullptr)
{
    Q_UNUSED(mode)
    setObjectName(QStringLiteral("TreeArtistTracksFrame"));
    setHeaderText(tr("Artists"));
    // Before the children: set over a built tree, it restyles every widget
    // of it at once.
    applyStyleSheet(this);
    m_pageStack = new QStackedWidget(this);
    m_albumsView = new AlbumsView(m_pageStack);
    AppSettings::instance().GetFont(m_labelFont, kArtistTracksFont);
    // Copied before the bold is set, so that the labels are bold and the button is not.
    m_buttonFont = m_labelFont;
    m_labelFont.setBold(true);
    // Needs both fonts ready, and must come before connectParts, which connects the fields, the
    // button and the tag label made here.
    QWidget* topBar = createTopBar();
    m_pageStack->addWidget(m_albumsView);
    connectParts();
    setCenterWidget(m_pageStack);
    setTopWidget(topBar, kArtistTracksTopHeight);
}

// Builds a grid of two rows: the two search fields with their labels and the button above, the
// remembered artists below across all five columns.
QWidget* TreeArtistTracksFrame::createTopBar()
{
    auto* bar = new QFrame(this);
    auto* layout = new QGridLayout(bar);
    const auto makeLabel = [this, bar](const QString& text) {
        auto* label = new QLabel(text, bar);
        label->setFont(m_labelFont);
        label->setMaximumWidth(kArtistTracksLabelWidth);
        applyStyleSheet(label);
        return label;
    };
    QLabel* artistLabel = makeLabel(QStringLiteral("Artist"));
    artistLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_artistSearch = new QT_EXT::LineEditFilter(bar);
    m_artistSearch->setMinimumWidth(kArtistTracksSearchWidth);
    m_artistSearch->setSuggestor(new ArtistSugguster(m_artistSearch));
    m_tagSearch = new QT_EXT::LineEditFilter(bar);
    m_tagSearch->setMinimumWidth(kArtistTracksSearchWidth);
    m_tagSearch->setSuggestor(new tagSuggester(m_tagSearch));
    m_optionsButton = new QPushButton(tr("Options"), bar);
    m_optionsButton->setFont(m_buttonFont);
    layout->addWidget(artistLabel, 0, 0);
    layout->addWidget(m_artistSearch, 0, 1);
    layout->addWidget(makeLabel(QStringLiteral("Tag")), 0, 2);
    layout->addWidget(m_tagSearch, 0, 3);
    layout->addWidget(m_optionsButton, 0, 4);
    // The artist field takes the width left over when the pane grows.
    layout->setColumnStretch(1, 1);
    auto* tags = new TagsLabelScroll(bar);
    layout->addWidget(tags, 1, 0, 1, 5);
    m_tagsLabel = tags->label();
    m_tagsLabel->setObjectName(QStringLiteral("ArtistTagsLabel"));
    m_tagsLabel->setToolTip(tr("Right click to configure"));
    m_tagsLabel->setMaxItems(kArtistTracksMaxTags);
    m_tagsLabel->load();
    return bar;
}

void TreeArtistTracksFrame::connectParts()
{
    connect(m_artistSearch, &QT_EXT::LineEditFilter::signal_Search, this, &TreeArtistTracksFrame::slot_Search);
    connect(m_tagSearch, &QT_EXT::LineEditFilter::signal_Search, this, &TreeArtistTracksFrame::slot_tagSearch);
    connect(m_tagsLabel, &QLabel::linkActivated, this, &TreeArtistTracksFrame::slot_tagsLinkClicked);
    connect(m_tagsLabel, &TagsLabel::signal_itemSelected, this, &TreeArtistTracksFrame::slot_tagsLinkClicked);
    // Both pages' lists are connected once, so switching pages needs no reconnecting.
    for (TreeArtistTracks* list : {m_albumsView->topTracks(), m_albumsView->playlistTracks()})
        connect(list, &TreeArtistTracks::signal_trackActivated, this, &TreeArtistTracksFrame::slot_trackActivated);
    connect(m_albumsView->albumFlow(), &QT_EXT::PictureFlow::centerIndexActivated, this,
            &TreeArtistTracksFrame::slot_albumClicked);
    connect(m_albumsView->similarList(), &QListWidget::itemActivated, this,
            &TreeArtistTracksFrame::slot_similarTrackActivated);
    connect(m_optionsButton, &QPushButton::clicked, this, &TreeArtistTracksFrame::slot_buttonAddToPlaylistClicked);
    // These two clients share their slots, which tell the answers apart by kind. The playlist
    // client has slots of its own, since its answer fills the other page.
    for (LastFMTracks* client : {&m_tracksClient, &m_albumsClient}) {
        connect(client, &LastFMTracks::signal_Started, this, &TreeArtistTracksFrame::slot_lastFMStarted);
        connect(client, &LastFMTracks::signal_Ready, this, &TreeArtistTracksFrame::slot_lastFMReady);
    }
    connect(&m_playlistClient, &LastFMTracks::signal_Started, this,
            &TreeArtistTracksFrame::slot_lastFMPlaylistStarted);
    connect(&m_playlistClient, &LastFMTracks::signal_Ready, this, &TreeArtistTracksFrame::slot_lastFMPlaylistReady);
}

void TreeArtistTracksFrame::initPane()
{
    // Only the first call moves the focus; later ones leave it where the user put it.
    if (isInitialized())
        return;
    m_artistSearch->setFocus();
    setInitialized();
}

void TreeArtistTracksFrame::searchArtist(const QString& text, bool ignored)
{
    Q_UNUSED(ignored)
    slot_Search(text);
}

void TreeArtistTracksFrame::slot_Search(const QString& text)
{
    // slot_tagsLinkClicked passes its text on unchecked, so an empty one has to end here, before
    // it replaces the current artist.
    if (text.isEmpty())
        return;
    // Set before the requests start, because the slots for their signals read it to decide about
    // the similar artists.
    m_userArtistSearch = true;
    m_currentArtist = text;
    // Makes the next switch to the playlist page ask again, even for the same artist.
    m_radioArtist.clear();
    m_tagsLabel->addItem(text);
    loadArtistLists();
}

// Once the tracks failed for the network, which was said, the albums and
// the similar artists would only fail again.
void TreeArtistTracksFrame::loadArtistLists()
{
    // The answer is in when this returns, which is why the next line can already ask whether the
    // request failed.
    loadArtistList(0);
    if (!m_tracksClient.lastRequestFailed()) {
        slot_buttonAlbumsClicked();
        return;
    }
    // The similar artists of a search showed that they were on their way.
    if (m_userArtistSearch)
        m_albumsView->setSimilarArtists(QStringList());
}

void TreeArtistTracksFrame::slot_buttonAlbumsClicked()
{
    if (!m_currentArtist.isEmpty())
        showArtistAlbums(m_currentArtist);
}

// The albums come later; the artist whose albums show is not asked again.
void TreeArtistTracksFrame::showArtistAlbums(const QString& artist)
{
    // The albums view comes to the front even when its albums are already those of the artist and
    // no request is made.
    m_pageStack->setCurrentWidget(m_albumsView);
    if (artist != m_albumsArtist)
        m_albumsClient.getArtistTopAlbums(artist, true);
    setArtistText(artist);
    m_albumsArtist = artist;
    m_currentArtist = artist;
    m_radioArtist.clear();
    if (QWidget* current = m_pageStack->currentWidget())
        current->setFocus();
}

void TreeArtistTracksFrame::setArtistText(const QString& artist)
{
    m_artistSearch->lineEdit()->setText(artist);
}

void TreeArtistTracksFrame::loadArtistList(int kind)
{
    // Any other kind asks for the top tracks. Both requests take m_currentArtist, so it has to be
    // set first.
    if (kind == kArtistTracksPlaylistShown)
        m_playlistClient.getArtistRadio(m_currentArtist, false);
    else
        m_tracksClient.getArtistTopTracks(m_currentArtist, false);
}

void TreeArtistTracksFrame::beginDownload()
{
    // Set with or without a status window, because searchByKind reads it to tell whether there is
    // a request to cancel.
    m_downloading = true;
    if (WindowStatus* window = WindowStatus::instance()) {
        window->showBusy(true);
        window->showStatusMessage(artistTracksDownloading(), 0);
    }
}

void TreeArtistTracksFrame::endDownload()
{
    m_downloading = false;
    if (WindowStatus* window = WindowStatus::instance()) {
        window->showBusy(false);
        window->showStatusText();
    }
}

void TreeArtistTracksFrame::slot_lastFMStarted(int kind)
{
    // Only a search by the user brings new similar artists. An album's tracks, or an artist picked
    // from the similar list, leave that list standing, so nothing may announce its renewal.
    if (kind != LastFMTracks::KindAlbumTracks && m_userArtistSearch)
        m_albumsView->showDownloading();
    beginDownload();
}

void TreeArtistTracksFrame::slot_lastFMReady(int kind)
{
    endDownload();
    // Every kind but the top albums ends in the track list, so top tracks and an album's tracks
    // take the same way.
    if (kind == LastFMTracks::KindTopAlbums)
        showAlbums();
    else
        showTrackResult();
    m_albumsView->currentTracks()->setFocus();
}

// A slide keeps its album's place in the albums client's list, which
// holds until the next albums answer refills the flow.
void TreeArtistTracksFrame::showAlbums()
{
    m_albumsView->updateTracksHeader();
    m_albumsView->setAlbumsHeader(m_currentArtist);
    QT_EXT::PictureFlow* flow = m_albumsView->albumFlow();
    flow->setSlideSize(kArtistTracksSlideSize);
    flow->clear();
    const QList<QSharedPointer<LastFMTracks::Album>>& albums = m_albumsClient.albums();
    // The last argument is the slide's data, which slot_albumClicked reads back: the slide made
    // for i = 4 leads to albums().value(4). A slide must therefore get the index of its album, not
    // a count of its own.
    for (int i = 0; i < albums.size(); ++i)
        flow->addSlide(albums.at(i)->largeImage, albums.at(i)->name, i);
    // An empty answer leaves no slide that could be centred.
    if (flow->slideCount() > 0)
        flow->setCenterIndex(0);
    // After a pick from the similar artists their list stays, so the user can go on to the next
    // one in it.
    if (!m_userArtistSearch)
        return;
    // An empty list replaces the notice that slot_lastFMStarted put up; otherwise it would go on
    // promising artists.
    if (m_albumsClient.lastRequestFailed())
        m_albumsView->setSimilarArtists(QStringList());
    else
        m_albumsView->loadSimilarArtists(m_currentArtist);
}

// The tracks land on whichever page shows, in the answer's order.
void TreeArtistTracksFrame::showTrackResult()
{
    m_trackResults.clear();
    if (m_albumText.isEmpty())
        m_albumsView->updateTracksHeader();
    else
        m_albumsView->setTracksHeader(m_albumText);
    m_tracksClient.toTrackInfoList(m_trackResults);
    m_albumsView->setSimilarToolTip(m_currentArtist);
    // The list is filled from m_trackResults, which the pane keeps as a member until the next
    // answer.
    m_albumsView->currentTracks()->setTracks(m_trackResults, false);
}

void TreeArtistTracksFrame::slot_tagSearch(const QString& tag)
{
    // Relies on the answer being there when the call returns, as the names are read from the
    // client just below. The tag's artists take the place of the similar ones, and picking one
    // goes on through slot_similarTrackActivated.
    m_tracksClient.getTagTopArtists(tag, false);
    m_tagSearch->lineEdit()->setText(tag);
    m_albumsView->setSimilarArtists(m_tracksClient.artistNames());
}

void TreeArtistTracksFrame::slot_similarTrackActivated(QListWidgetItem* item)
{
    if (!item)
        return;
    // Keeps the list this item belongs to from being refilled by the answers.
    m_userArtistSearch = false;
    // The name is copied out first, and from here on only the copy is used, so nothing below
    // depends on the item still existing.
    m_currentArtist = item->text();
    m_tagsLabel->addItem(m_currentArtist);
    setArtistText(m_currentArtist);
    loadArtistLists();
}

void TreeArtistTracksFrame::slot_albumClicked(int index)
{
    const QVariant data = m_albumsView->albumFlow()->dataFromIndex(index);
    if (!data.isValid())
        return;
    // value() gives a null pointer for a place outside the list. The shared pointer held here
    // keeps the album alive during the request, even if the client's list changes meanwhile.
    const QSharedPointer<LastFMTracks::Album> album = m_albumsClient.albums().value(data.toInt());
    if (!album)
        return;
    // Set before the request, because showTrackResult takes the header from it when the answer
    // comes.
    m_albumText = album->artist + QStringLiteral(" - ") + album->name;
    searchByKind(*album, kArtistTracksAlbumSearch);
}

// A search while a request runs cancels that request instead. The album
// goes by its id, else by its artist and name as they are: names hold "-".
void TreeArtistTracksFrame::searchByKind(const LastFMTracks::Album& album, int kind)
{
    // Stops a second click that arrives while this method is still waiting for its own request.
    if (m_searching)
        return;
    // Puts the flag back on every way out, the cancelling one included; left set, it would block
    // all later album searches.
    QScopedValueRollback<bool> searching(m_searching, true);
    if (WindowStatus* window = WindowStatus::instance()) {
        window->showStatusMessage(tr("Searching") + QStringLiteral("..."), kArtistTracksSearchingMs);
        window->showBusy(false);
    }
    // The click that cancels starts nothing itself; the album has to be chosen again to load.
    if (m_downloading) {
        endDownload();
        m_playlistClient.abortRequest();
        m_tracksClient.abortRequest();
        return;
    }
    if (kind != kArtistTracksAlbumSearch)
        return;
    m_albumsView->currentTracks()->setFocus();
    if (!album.mbid.isEmpty())
        m_tracksClient.getAlbumInfoByMbid(album.mbid, false);
    else
        m_tracksClient.getAlbumInfo(album.artist, album.name, false);
}

void TreeArtistTracksFrame::slot_trackActivated(const BASS::TrackInfo* track)
{
    playArtistTrack(track);
}

void TreeArtistTracksFrame::playArtistTrack(const BASS::TrackInfo* track)
{
    if (!track)
        return;
    // The main window gets a text to search by, not the listed song: "Band" with "Song (Live)" is
    // played as "Band - Song".
    if (MusicWindow* window = MusicWindow::instance())
        window->playSong(artistTracksPlayText(*track), false);
}

void TreeArtistTracksFrame::togglePlaylistPage()
{
    if (m_playlistPageShown == 0) {
        m_albumsView->showPlaylist();
        m_playlistPageShown = kArtistTracksPlaylistShown;
        // Going back and forth with the same artist shows the list already loaded. Only another
        // artist, or a cleared m_radioArtist after a new search, costs a request.
        if (m_radioArtist != m_currentArtist) {
            m_radioArtist = m_currentArtist;
            m_albumsView->updateTracksHeader();
            loadArtistList(kArtistTracksPlaylistShown);
        }
    } else {
        m_albumsView->showTopTracks();
        m_playlistPageShown = 0;
    }
    m_albumsView->updateTracksHeader();
}

void TreeArtistTracksFrame::slot_lastFMPlaylistStarted(int)
{
    beginDownload();
}

// Equal "artist - title" texts collapse into one row.
void TreeArtistTracksFrame::slot_lastFMPlaylistReady(int)
{
    endDownload();
    m_playlistResults.clear();
    // The map also sorts: the rows appear in the order of their keys, unlike the top tracks, which
    // keep the order of the answer.
    m_playlistClient.toTrackInfoMap(m_playlistResults);
    m_albumsView->playlistTracks()->setTracks(m_playlistResults);
}

void TreeArtistTracksFrame::slot_buttonAddToPlaylistClicked()
{
    QMenu menu(this);
    QAction* addChecked = menu.addAction(tr("Add checked to playlist"));
    menu.addSeparator();
    QAction* addAll = menu.addAction(tr("Add all to playlist"));
    menu.addSeparator();
    QAction* configure = menu.addAction(tr("Configure tags"));
    menu.addSeparator();
    QAction* clear = menu.addAction(QStringLiteral("%1 %2").arg(tr("Clear"), tr("tags")));
    // Opens under the button's lower left corner and waits. Closed without a choice it returns
    // null, which matches none of the actions below.
    QAction* chosen = menu.exec(m_optionsButton->mapToGlobal(QPoint(0, m_optionsButton->height())));
    if (chosen == addChecked)
        slot_buttonAddSelToPlaylistClicked();
    else if (chosen == addAll)
        addAllToPlaylist();
    else if (chosen == configure)
        m_tagsLabel->slot_customContextMenuRequested(QPoint());
    else if (chosen == clear)
        m_tagsLabel->clearItems();
}

void TreeArtistTracksFrame::slot_buttonAddSelToPlaylistClicked()
{
    // Taken once, so that the ticks are cleared in the very list the songs came from.
    TreeArtistTracks* list = m_albumsView->currentTracks();
    addToPlaylist(list->checkedTracks());
    list->uncheckAll();
}

void TreeArtistTracksFrame::addAllToPlaylist()
{
    addToPlaylist(m_albumsView->currentTracks()->allTracks());
}

void TreeArtistTracksFrame::addToPlaylist(const QList<const BASS::TrackInfo*>& tracks)
{
    // playlistTracks makes copies with only the texts, so the playlist's entries don't depend on
    // this pane's results, which the next answer replaces.
    if (MusicWindow* window = MusicWindow::instance())
        window->addToPlaylist(TreeArtistTracks::playlistTracks(tracks), false, false);
}

// "menu" stands for the label's arrow: the remembered artists to pick from.
void TreeArtistTracksFrame::slot_tagsLinkClicked(const QString& link)
{
    QString item = m_tagsLabel->textOfLink(link);
    // The picked artist goes the same way as a clicked word, through slot_Search, which also
    // remembers it.
    if (item == QLatin1String("menu"))
        item = SearchHistoryMenu::popupMenu(m_tagsLabel->items());
    slot_Search(item);
}

void TreeArtistTracksFrame::focusInEvent(QFocusEvent* event)
{
    TreeBaseFrame::focusInEvent(event);
    // The frame has no use for the focus itself, so typing goes straight to the artist field.
    m_artistSearch->setFocus();
}

void TreeArtistTracksFrame::keyPressEvent(QKeyEvent* event)
{
    // Arrives here only when the focused child left the key unused, so Backspace still deletes
    // text in the search fields. Without a current artist there is no playlist to ask for, and the
    // key goes on to the base class.
    if (event->key() == Qt::Key_Backspace && !m_currentArtist.isEmpty()) {
        togglePlaylistPage();
        event->accept();
        return;
    }
    TreeBaseFrame::keyPressEvent(event);
}
