/*
 * Takes the place of the application window for list tests, so that what a list asks for can be
 * compared as plain text. The constructor installs the object as the AppWindow instance and the
 * destructor sets that instance to null. Most commands append a line to calls, built from a fixed
 * word and some of the arguments, while queries answer from public fields that the test fills
 * beforehand. Recording a command doesn't change those answers: a test that needs a favorite or an
 * open station must put it there itself. A few overrides do nothing or give a fixed answer.
 */
#pragma once

#include "bassqt/trackinfo.h"
#include "player/music/appwindow.h"
#include "player/services/stationfilter.h"
#include "player/storage/preset.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTreeWidgetItem>

// A stand-in for the main window that writes down what the lists ask of
// it and answers from a few sets the test fills. Installed while it lives.
class RecordingWindow : public AppWindow
{
public:
    // Only one may live at a time: the destructor sets the instance to null whichever window is
    // installed, so the end of a second one would also uninstall the first.
    RecordingWindow() { AppWindow::setInstance(this); }
    ~RecordingWindow() { AppWindow::setInstance(nullptr); }

    // One line per recorded command, in the order of the calls. Flags are formatted as integers,
    // so startCleanUp(true) leaves "startCleanUp 1".
    QStringList calls;
    // Grows together with statusTimeouts: the same index in both describes one message. Neither
    // goes into calls, so a status message doesn't upset a comparison of commands.
    QStringList statusTexts;
    QList<int> statusTimeouts;
    int statusTextRestored = 0;
    // This set and the next three hold station ids, not names, while most lines in calls carry the
    // station's name.
    QSet<QString> openStations;
    QSet<QString> quickPresets;
    QSet<QString> toolbarStations;
    QSet<QString> favorites;
    // The user's own records, by station id.
    QHash<QString, QSharedPointer<Preset>> favoriteRecords;
    // Empty means that no station is current.
    QString currentStation;
    // The common answer of addFavorite, removeFavorite, addToFavorites and removeFromFavorites.
    // Set to false, it plays a refused change; the call is recorded either way.
    bool favoriteResult = true;
    QFont font;

    // A plain object that lives as long as the window, so connections made to it end with the
    // window.
    QObject* eventReceiver() override { return &m_receiver; }
    bool isCurrentStream(const QObject*) const override { return false; }
    void showStatusMessage(const QString& text, int milliseconds) override
    {
        statusTexts << text;
        statusTimeouts << milliseconds;
    }
    void showStatusText() override { ++statusTextRestored; }
    void sendTagJob(const QString&) override {}
    // Leaves the caller's list as it was passed in.
    void currentPaneStations(QList<QSharedPointer<Preset>>&) override {}
    // Needs a real preset, as its name is read at once. The favorites set stays as it is, so
    // isFavoriteStation() answers as before.
    bool addFavorite(Preset* preset) override
    {
        calls << QStringLiteral("addFavorite ") + preset->stationName();
        return favoriteResult;
    }
    const QHash<QString, QSharedPointer<BASS::TrackInfo>>& songBookmarks() const override { return m_bookmarks; }
    // Looks up by the same track id under which addSongBookmark() files a song, so two track
    // objects with equal ids count as one song.
    bool isSongBookmarked(const BASS::TrackInfo& track) const override { return m_bookmarks.contains(track.GetID()); }
    void updateSchedules(const QList<Dravik::Schedule*>&, bool) override {}
    void checkNewVersion(bool) override {}
    void startCleanUp(bool report) override { calls << QStringLiteral("startCleanUp %1").arg(report); }
    // Stays false even after startCleanUp() was recorded.
    bool isCleanUpRunning() const override { return false; }
    void stopCleanUp(bool) override {}
    void getToolBars(QList<QToolBar*>&) const override {}
    bool isActionOnToolBar(QAction*) const override { return false; }
    void removeActionFromToolBars(QAction*) override {}
    bool showToolBarDialog(QWidget*) override { return false; }

    // A null row is accepted and leaves "play " with nothing after it. playPlaylistTrack() uses
    // the same first word, followed by the song.
    void playStationItem(QTreeWidgetItem* row) override
    {
        calls << QStringLiteral("play ") + (row ? row->text(0) : QString());
    }
    QFont applicationFont() const override { return font; }
    bool isStationOpen(const QString& stationId) const override { return openStations.contains(stationId); }
    bool isCurrentStation(const QString& stationId) const override
    {
        // Without the check for an empty id, a station that has none would count as current as
        // long as currentStation is unset, since two empty strings are equal.
        return !stationId.isEmpty() && stationId == currentStation;
    }
    void stopStreamByKey(const QString& key, bool ask) override
    {
        calls << QStringLiteral("stop %1 %2").arg(key).arg(ask);
    }
    bool removeFavorite(Preset* preset) override
    {
        calls << QStringLiteral("removeFavorite ") + preset->stationName();
        return favoriteResult;
    }
    bool isInQuickPresetsById(const QString& stationId) const override { return quickPresets.contains(stationId); }
    bool isStationOnToolbar(const QString& stationId) const override { return toolbarStations.contains(stationId); }
    void addStationSchedule(Preset* preset) override
    {
        calls << QStringLiteral("schedule ") + preset->stationName();
    }
    void addToolbarStationById(const QString& stationId) override { calls << QStringLiteral("toolbar ") + stationId; }
    void searchOrConnect(const QString& text, const QString& prefix, bool allowUrl) override
    {
        // Prefix and text are joined without a space: prefix "a:" and text "jazz" with allowUrl
        // true give "search a:jazz 1".
        calls << QStringLiteral("search %1%2 %3").arg(prefix, text).arg(allowUrl);
    }

    bool isFavoriteStation(const QString& stationId) const override { return favorites.contains(stationId); }
    // Writes the station's name and its current stream address, then answers null: there is no
    // stream object for the caller to use.
    QObject* connectStation(const Preset& preset) override
    {
        calls << QStringLiteral("connect ") + preset.stationName() + QStringLiteral(" ") + preset.currentUrl();
        return nullptr;
    }
    void stopCurrent(bool ask) override { calls << QStringLiteral("stopCurrent %1").arg(ask); }
    // Succeeds whatever favoriteResult says, unlike the commands that add or remove a favorite.
    bool updateFavorite(Preset* preset, bool interactive) override
    {
        calls << QStringLiteral("updateFavorite %1 %2").arg(preset->stationName()).arg(interactive);
        return true;
    }
    void showStationProperties(Preset* preset, bool viewOnly) override
    {
        calls << QStringLiteral("properties %1 %2").arg(preset->stationName()).arg(viewOnly);
    }
    void searchRadioTime(const Preset& preset) override { calls << QStringLiteral("radiotime ") + preset.stationName(); }
    void resetPlayCount(Preset* preset) override { calls << QStringLiteral("resetPlayCount ") + preset->stationName(); }
    void addToQuickPresets(Preset* preset) override { calls << QStringLiteral("presets ") + preset->stationName(); }
    void chooseToolbarForStation(Preset* preset) override
    {
        calls << QStringLiteral("chooseToolbar ") + preset->stationName();
    }
    void searchGenre(const QString& genre, bool shortForm) override
    {
        calls << QStringLiteral("searchGenre %1 %2").arg(genre).arg(shortForm);
    }

    void reportFailedStation(Preset* preset) override { calls << QStringLiteral("report ") + preset->stationName(); }
    void likeStationPreset(Preset* preset) override { calls << QStringLiteral("like ") + preset->stationName(); }
    void slot_suggestNewStation() override { calls << QStringLiteral("suggest"); }

    // Recorded under another word than addFavorite(), so a test can tell which of the two ways a
    // list took.
    bool addToFavorites(Preset* preset, bool ask) override
    {
        calls << QStringLiteral("addToFavorites %1 %2").arg(preset->stationName()).arg(ask);
        return favoriteResult;
    }
    bool removeFromFavorites(Preset* preset) override
    {
        calls << QStringLiteral("removeFromFavorites ") + preset->stationName();
        return favoriteResult;
    }
    void removeStationButton(const QString& stationId) override { calls << QStringLiteral("removeButton ") + stationId; }
    void editStationSchedules(Preset* preset) override { calls << QStringLiteral("editSchedules ") + preset->stationName(); }
    QSharedPointer<Preset> favoritePreset(const QString& stationId) const override
    {
        // An unknown id gives a null pointer, the default of value(), and adds no entry to the
        // hash.
        return favoriteRecords.value(stationId);
    }
    // Reports each given station as imported: stations A and B with report false leave "import A,B
    // 0" and return 2. An empty list returns 0.
    int importStationList(const QList<QSharedPointer<Preset>>& stations, bool report) override
    {
        QStringList names;
        for (const QSharedPointer<Preset>& station : stations)
            names << station->stationName();
        calls << QStringLiteral("import %1 %2").arg(names.join(QLatin1Char(','))).arg(report);
        return stations.size();
    }
    // The bar keeps name and group apart even if one is empty: "Top" without a group gives
    // "featured Top|".
    void showFeaturedList(const QString& name, const QString& group) override
    {
        calls << QStringLiteral("featured %1|%2").arg(name, group);
    }

    // Shares its first word with connectStation(), but only the address follows, with no station
    // name before it.
    void connectUrl(const QString& url) override { calls << QStringLiteral("connect ") + url; }
    QMenu* searchGroupByMenu() const override { return groupByMenu; }

    void slot_streamUpdated(const Preset* preset) override
    {
        calls << QStringLiteral("streamUpdated ") + preset->stationName();
    }
    // The panel can't be shown as text, so its pointer is kept in onNowPanel for the test to
    // compare; a later call overwrites it.
    void requestOnNow(Preset* preset, StationPanel* panel) override
    {
        calls << QStringLiteral("onNow ") + preset->stationName();
        onNowPanel = panel;
    }
    // As with requestOnNow(), the widget goes into a field, here menuList, and only the last one
    // is kept.
    void showStationMenu(Preset* preset, QWidget* list, bool openMenu) override
    {
        calls << QStringLiteral("stationMenu %1 %2").arg(preset->stationName()).arg(openMenu);
        menuList = list;
    }
    void searchDirectory(const QString& text) override { calls << QStringLiteral("searchDirectory ") + text; }
    void searchTags(const QString& tags, bool shortForm) override
    {
        calls << QStringLiteral("searchTags %1 %2").arg(tags).arg(shortForm);
    }
    void searchCountryState(const QString& state, bool shortForm) override
    {
        calls << QStringLiteral("searchCountryState %1 %2").arg(state).arg(shortForm);
    }
    void openEncyclopediaArticle(const QString& text) override { calls << QStringLiteral("article ") + text; }
    void searchStations(const StationFilter& fields, bool refresh) override
    {
        // Only the network of the filter is written down; a difference in its other fields doesn't
        // show in calls.
        calls << QStringLiteral("searchStations network=%1 %2").arg(fields.network).arg(refresh);
    }
    void searchCountry(const QString& country, bool shortForm) override
    {
        calls << QStringLiteral("searchCountry %1 %2").arg(country).arg(shortForm);
    }
    void openRadioTimeLink(const QString& url) override { calls << QStringLiteral("radioTimeLink ") + url; }
    void searchGoogle(const QString& text, bool showPane) override
    {
        calls << QStringLiteral("searchGoogle %1 %2").arg(text).arg(showPane);
    }
    QString playingArtist() const override { return playing; }
    // Fills in both texts even when it returns false, so a caller must go by the result.
    // currentSongText() is empty in that case, while playingArtist() gives the artist regardless
    // of streamCurrent.
    bool playingSong(QString& artist, QString& title) const override
    {
        artist = playing;
        title = playingTitle;
        return streamCurrent;
    }
    QString currentSongText() const override
    {
        return streamCurrent ? playing + QStringLiteral(" - ") + playingTitle : QString();
    }
    // The artist and title of the song that plays, and whether a stream is current.
    QString playing;
    QString playingTitle;
    bool streamCurrent = false;

    // These three pointers are borrowed: the window never deletes them. groupByMenu is set by the
    // test and is null until then.
    QMenu* groupByMenu = nullptr;
    StationPanel* onNowPanel = nullptr;
    QWidget* menuList = nullptr;

    void askRestart(bool noQuestion, bool informFirst) override
    {
        calls << QStringLiteral("askRestart %1 %2").arg(noQuestion).arg(informFirst);
    }
    void slot_importFavorites() override { calls << QStringLiteral("importFavorites"); }
    void slot_exportFavorites() override { calls << QStringLiteral("exportFavorites"); }

    // The playlist and lyrics commands of the music lists, the songs in the
    // order given; a played entry gets its played mark as the window gives
    // it.
    void addToPlaylist(const BASS::TrackInfoList& tracks, bool start, bool asVideo) override
    {
        // The songs are joined with commas into one line, followed by the two flags: songs X and Y
        // started as audio give "playlist X,Y 1 0".
        QStringList texts;
        for (const QSharedPointer<BASS::TrackInfo>& track : tracks)
            texts << track->GetArtistTitle(false);
        calls << QStringLiteral("playlist %1 %2 %3").arg(texts.join(QLatin1Char(','))).arg(start).arg(asVideo);
    }
    void playPlaylistTrack(BASS::TrackInfo* track, bool, bool) override
    {
        calls << QStringLiteral("play ") + track->GetArtistTitle(false);
        // Changes the caller's own track, so a list that shares the object sees the mark after the
        // call.
        track->SetHasVideoLink(true);
    }
    void showTrackLyrics(const QString& text) override { calls << QStringLiteral("lyrics ") + text; }
    bool playSong(const QString& text, bool chooseFile) override
    {
        calls << QStringLiteral("playSong %1 %2").arg(text).arg(chooseFile);
        return true;
    }
    void slot_addToWishList(const BASS::TrackInfo* track) override
    {
        calls << QStringLiteral("bookmark ") + track->GetArtistTitle(false);
    }
    // Not an override but the test's way to fill the bookmarks; a second track with the same id
    // replaces the first. slot_addToWishList() only records and adds nothing here.
    void addSongBookmark(const QSharedPointer<BASS::TrackInfo>& track) { m_bookmarks.insert(track->GetID(), track); }

private:
    QObject m_receiver;
    QHash<QString, QSharedPointer<BASS::TrackInfo>> m_bookmarks;
};
