// Drops onto the main window: stream addresses and local files play, a
// station database is offered, charts and lines of songs go to the
// Playlist pane, video and music-service links and lists of stations are
// kept for a slot that runs once the drop has ended.

#include "player/mainwindow/saffrel.h"

#include "bassqt/bassqt.h"
#include "player/dialogs/apptoolbarbutton.h"
#include "player/dialogs/listdlg.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treetabsframe.h"
#include "player/services/busycursor.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetcache.h"
#include "player/storage/presets.h"
#include "player/storage/presetstream.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhelpers.h"

#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

const int kImportDelayMs = 500;
const int kDropSlotDelayMs = 100;
const int kStationListFields = 6;

// Playlist addresses in any letter case; file endings as written.
bool isStream(const QString& name)
{
    return BASS::BassQt::IsPlaylistURL(name) || name.endsWith(QLatin1String(".mp3"))
        || name.endsWith(QLatin1String(".ogg")) || name.endsWith(QLatin1String(".aac"));
}

const QString kStationIdFormat = QStringLiteral("text/station_id");

// The first id of the station lists' data stream; another program's
// plain bytes are taken as text.
QString droppedStationId(const QMimeData* data)
{
    const QByteArray bytes = data->data(kStationIdFormat);
    QDataStream stream(bytes);
    QString id;
    stream >> id;
    return id.isEmpty() ? QString::fromUtf8(bytes) : id;
}

// A zero-terminated shell file name.
QString shellFileName(const QMimeData* data)
{
    const QByteArray wide = data->data(QStringLiteral("FileNameW"));
    QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(wide.constData()), wide.size() / 2);
    if (name.isEmpty())
        name = QString::fromLatin1(data->data(QStringLiteral("FileName")));
    const int end = name.indexOf(QChar(0));
    return end >= 0 ? name.left(end) : name;
}

// Linux file managers drop "file://" addresses: the first local file.
QString droppedFileName(const QMimeData* data)
{
    const QString name = shellFileName(data);
    if (!name.isEmpty() || !data->hasUrls())
        return name;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return QString();
}

// Track links of the music service, by its web domain or a track address.
bool isSpotifyTrackText(const QString& text)
{
    return text.indexOf(kSpotifyWebDomain, 1) > 0 || text.startsWith(QLatin1String("spotify:track:"));
}

bool isStationListText(const QString& text)
{
    return text.startsWith(QLatin1Char('{')) && text.indexOf(QLatin1Char('}')) > 0
        && text.indexOf(QLatin1Char('|')) > 0;
}

// "id|name|country|genre|website|urls", the urls split at ",".
Preset stationOfLine(const QStringList& fields)
{
    Preset preset;
    preset.setStationId(fields.at(0));
    preset.setStationName(fields.at(1));
    preset.setCountry(fields.at(2));
    preset.setGenre(fields.at(3));
    preset.setWebsite(fields.at(4));
    const QString urls = fields.at(5);
    const QStringList list = urls.indexOf(QLatin1Char(',')) > 0 ? urls.split(QLatin1Char(',')) : QStringList {urls};
    for (const QString& url : list) {
        PresetStream stream;
        stream.setUrl(url);
        preset.addStreamCopy(stream, preset.streamCount() == 0);
    }
    return preset;
}

} // namespace

void Saffrel::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasFormat(kStationIdFormat) || data->hasFormat(QStringLiteral("text/uri-list"))
        || data->hasText())
        event->acceptProposedAction();
}

void Saffrel::dropEvent(QDropEvent* event)
{
    if (takeDrop(event))
        event->acceptProposedAction();
}

// The links of a page's chart are looked at too.
bool Saffrel::takeDrop(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (dropStationOnToolBar(event) || dropViewLinkOnToolBar(event) || dropShellFile(data))
        return true;
    bool handled = dropTrackChart(data);
    if (data->hasUrls() && dropLinks(data))
        handled = true;
    if (!handled && data->hasText())
        handled = dropText(data->text());
    return handled;
}

// A page's chart: its HTML cells, else its text as a table of songs.
bool Saffrel::dropTrackChart(const QMimeData* data)
{
    TreeArtistPlaylistFrame* pane = playlistFrame();
    if (!pane || !data->hasHtml() || data->html().indexOf(QLatin1String("class")) <= 0)
        return false;
    const int before = pane->tracks().size();
    pane->addTracksFromHtml(data->html());
    if (pane->tracks().size() == before)
        pane->addTracksFromText(data->text());
    if (pane->tracks().size() == before)
        return false;
    showPane(TreeTabsFrame::PlaylistPane, true);
    return true;
}

// Of several stations only the first is taken, without the duplicate
// check; "Station not found" ends the drop too.
bool Saffrel::dropStationOnToolBar(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(kStationIdFormat))
        return false;
    QToolBar* toolBar = stationDropToolBar(event);
    if (!toolBar)
        return false;
    dropStationsOnToolBar(toolBar, event->source(), event->mimeData());
    return true;
}

void Saffrel::dropStationsOnToolBar(QToolBar* toolBar, QObject* source, const QMimeData* data)
{
    auto* button = qobject_cast<AppToolBarButton*>(source);
    Preset* moved = button ? button->preset() : nullptr;
    if (moved && toolbarPresets().containsUserData(moved->userData())) {
        moveStationButton(moved, toolBar, nullptr);
        return;
    }
    QString id = droppedStationId(data);
    // A button of another window carries its station this way.
    if (id.startsWith(AppToolBarButton::payloadPrefix()))
        id = id.mid(AppToolBarButton::payloadPrefix().size());
    const bool single = id.indexOf(QLatin1Char('|')) <= 0;
    if (!single)
        id = id.section(QLatin1Char('|'), 0, 0);
    const Preset::PresetPtr record = PresetCache::find(id);
    if (!record) {
        QT_EXT::showInformation(QStringLiteral("Station not found"));
        return;
    }
    addStationToToolBar(toolBar, record.data(), single);
    if (single) {
        record->setToolbar(toolBar->objectName());
        if (const Preset::PresetPtr entry = toolbarPresets().find(id)) {
            entry->setToolbar(toolBar->objectName());
            toolbarPresets().save();
        }
    }
}

bool Saffrel::dropShellFile(const QMimeData* data)
{
    const QString name = droppedFileName(data);
    return !name.isEmpty() && openDroppedFile(name);
}

// Files play as they would dropped; anything else is an address, connected
// or, without a scheme, searched for.
void Saffrel::playDroppedItem(const QString& item)
{
    if (QFileInfo::exists(item))
        openDroppedFile(QFileInfo(item).absoluteFilePath());
    else
        searchOrConnect(item, QString(), true);
}

bool Saffrel::openDroppedFile(const QString& name)
{
    if (isStream(name)) {
        connectStreamUrl(name, nullptr);
        return true;
    }
    if (name.endsWith(QLatin1String(".sqlite"))) {
        m_droppedName = name;
        QTimer::singleShot(kImportDelayMs, this, &Saffrel::slot_importStations);
        return true;
    }
    if (name.endsWith(QLatin1String(".txt"))) {
        m_droppedName = name;
        QTimer::singleShot(kImportDelayMs, this, &Saffrel::slot_importPlaylist);
        return true;
    }
    return false;
}

bool Saffrel::dropLinks(const QMimeData* data)
{
    for (const QUrl& url : data->urls()) {
        const QString link = url.toString();
        // The station command links of the HTML station views name a
        // station only for a tool bar, which takes its own drops.
        if (link.contains(kInternalLinkAddress) && link.indexOf(QLatin1String("cmd")) > 0)
            continue;
        // The download's look-up waits in a dialog: not inside the drop.
        if (link.contains(kYouTubeDomain) || link.contains(kInternalLinkAddress)) {
            QTimer::singleShot(kDropSlotDelayMs, this, [this, link] { slot_downloadVideo(link); });
            return true;
        }
        if (link.endsWith(QLatin1String(".jpg")) || link.endsWith(QLatin1String(".png"))
            || link.endsWith(QLatin1String(".gif")))
            continue;
        if (link.contains(QLatin1String("spotify:track"))) {
            m_spotifyLookupUrl = AppSettings::instance().spotifyLookupUrl() + QT_EXT::percentEncode(link);
            QTimer::singleShot(kDropSlotDelayMs, this, &Saffrel::slot_spotifyURL);
            return true;
        }
        if (isStream(link) || link.startsWith(QLatin1String("http://")) || link.startsWith(QLatin1String("mms://"))) {
            m_droppedName = link;
            QTimer::singleShot(kDropSlotDelayMs, this, &Saffrel::slot_connectURL);
            return true;
        }
    }
    return false;
}

// A text that is both a list of stations and names Spotify is read once.
bool Saffrel::dropText(const QString& text)
{
    bool handled = false;
    if (!text.contains(QLatin1Char('|')) && isStream(text)) {
        m_droppedName = text;
        QTimer::singleShot(kDropSlotDelayMs, this, &Saffrel::slot_connectURL);
        handled = true;
    }
    if (isStationListText(text) || text.contains(QLatin1String("spotify"))) {
        m_droppedText = text;
        QTimer::singleShot(kDropSlotDelayMs, this, &Saffrel::slot_processDroppedText);
        handled = true;
    }
    if (!handled)
        dropTrackLines(text);
    return handled;
}

// Lines of songs as a tab-separated table; the drop stays unanswered.
void Saffrel::dropTrackLines(const QString& text)
{
    TreeArtistPlaylistFrame* pane = playlistFrame();
    if (pane && pane->addTracksFromText(text) > 0)
        showPane(TreeTabsFrame::PlaylistPane, true);
}

// Any database but a favourites one may be a file to play first.
void Saffrel::slot_importStations()
{
    if (!m_droppedName.endsWith(QLatin1String("favorites.sqlite"), Qt::CaseInsensitive)) {
        if (QT_EXT::askYesNoCancel(tr("Do you wish to play %1?").arg(m_droppedName)) != QMessageBox::Yes)
            return;
        connectStreamUrl(m_droppedName, nullptr);
    }
    if (QT_EXT::askYesNoCancel(tr("Do you wish to import your stations?")) == QMessageBox::Yes)
        importStationDatabase(m_droppedName, true);
}

void Saffrel::slot_connectURL()
{
    runSearchDialog(m_droppedName);
}

void Saffrel::slot_processDroppedText()
{
    const QString text = m_droppedText;
    if (isSpotifyTrackText(text)) {
        addSpotifyTracks(text);
        return;
    }
    if (!isStationListText(text))
        return;
    if (QT_EXT::askYesNoCancel(QStringLiteral("%1?").arg(tr("Add Stations"))) != QMessageBox::Yes)
        return;
    QString list = text;
    list.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    const int added = addDroppedStations(list.split(QLatin1Char('\n')));
    showStatusText();
    // The favourites in memory have them already: no restart is needed.
    QT_EXT::showInformation(QStringLiteral("%1 %2").arg(added).arg(tr("stations added")));
}

// The tracks the user keeps checked go to the Playlist pane.
void Saffrel::addSpotifyTracks(const QString& text)
{
    ListDlg dialog(this);
    dialog.lookUpSpotifyTracks(text);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TreeArtistPlaylistFrame* pane = playlistFrame();
    if (!pane)
        return;
    if (pane->loadTracksFromText(dialog.checkedTexts()) == 0)
        QT_EXT::showInformation(tr("Nothing found"));
    else
        showPane(TreeTabsFrame::PlaylistPane, false);
}

// Stations already among the favourites and short lines are skipped.
int Saffrel::addDroppedStations(const QStringList& lines)
{
    BusyCursor busy;
    int added = 0;
    for (const QString& line : lines) {
        showStatusMessage(tr("Adding stations") + QStringLiteral("..."), 0);
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() < kStationListFields)
            continue;
        Preset preset = stationOfLine(fields);
        if (isFavorite(preset.stationId()) || !setFavorite(&preset, true))
            continue;
        favoriteStations().addStation(preset);
        PresetCache::addOrUpdate(&preset);
        ++added;
    }
    return added;
}
