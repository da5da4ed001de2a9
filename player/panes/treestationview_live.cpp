// Changes to single stations of the page shown: script calls into the page
// or element contents replaced in place, without a new page; the station
// actions of the menus; colours and font.

#include "player/panes/treestationview.h"

#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationevents.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QWebElement>

namespace {


// One row of the action tables. The texts are kept untranslated and go through tr() when the
// action is made; ending is added after that, so translators do not see the dots.
struct StationActionRow
{
    const char* text;
    const char* ending;
    const char* statusTip;
    const char* icon;
    LinkCommand command;
};

// The two Properties rows: the edit row for the user's own stations, the
// properties row for the others.
const StationActionRow kEditRow = {QT_TRANSLATE_NOOP("TreeStationView", "Edit station"), "...",
                                   QT_TRANSLATE_NOOP("TreeStationView", "Edit station"), "RadioStation.ico",
                                   LinkCommand::Properties};
const StationActionRow kPropertiesRow = {QT_TRANSLATE_NOOP("TreeStationView", "Station Properties"), "...",
                                         QT_TRANSLATE_NOOP("TreeStationView", "Station Properties"),
                                         "RadioStation.ico", LinkCommand::Properties};
// The order of the rows does not set the order in the menu, because stationContextMenu picks each
// action by its command.
const StationActionRow kRowsBeforeEdit[] = {
    {QT_TRANSLATE_NOOP("TreeStationView", "Play"), "", QT_TRANSLATE_NOOP("TreeStationView", "Play"),
     "play_large.png", LinkCommand::Play},
    {QT_TRANSLATE_NOOP("TreeStationView", "Open website"), "", QT_TRANSLATE_NOOP("TreeStationView", "Open website"),
     "regions.ico", LinkCommand::Website},
    {QT_TRANSLATE_NOOP("TreeStationView", "Search Tunein"), "",
     QT_TRANSLATE_NOOP("TreeStationView", "Search the RadioTime for this station"), "tunein.ico",
     LinkCommand::SearchTuneIn},
    {QT_TRANSLATE_NOOP("TreeStationView", "Schedule recording"), "...",
     QT_TRANSLATE_NOOP("TreeStationView", "This will schedule the selected station for recording"), "recent.ico",
     LinkCommand::Schedule},
    {QT_TRANSLATE_NOOP("TreeStationView", "Add to toolbar"), "",
     QT_TRANSLATE_NOOP("TreeStationView", "This will add the selected station to your main toolbar"),
     "add_to_toolbar.ico", LinkCommand::AddToToolbar},
    {QT_TRANSLATE_NOOP("TreeStationView", "Remove from toolbar"), "",
     QT_TRANSLATE_NOOP("TreeStationView", "This will remove the selected station from your main toolbar"),
     "failed.ico", LinkCommand::RemoveFromToolbar},
};
const StationActionRow kRowsAfterEdit[] = {
    {QT_TRANSLATE_NOOP("TreeStationView", "Check for updated station"), "",
     QT_TRANSLATE_NOOP("TreeStationView", "Check for any updates to this station"), "Network.png",
     LinkCommand::CheckForUpdate},
    {QT_TRANSLATE_NOOP("TreeStationView", "Add to Favorites"), "",
     QT_TRANSLATE_NOOP("TreeStationView", "This will add the selected station to your favorites"),
     "Add_Favorite.png", LinkCommand::AddFavorite},
    {QT_TRANSLATE_NOOP("TreeStationView", "Remove from favorites"), "",
     QT_TRANSLATE_NOOP("TreeStationView", "This will remove the selected station from your favorites"),
     "Remove_Favorite.png", LinkCommand::RemoveFavorite},
    {QT_TRANSLATE_NOOP("TreeStationView", "Change Default Stream"), "",
     QT_TRANSLATE_NOOP("TreeStationView", "Click to change the default stream"), "mp3_stream.png",
     LinkCommand::Streams},
    {QT_TRANSLATE_NOOP("TreeStationView", "Add to presets"), "",
     QT_TRANSLATE_NOOP("TreeStationView", "This will add the selected station to your presets"), "add_preset.ico",
     LinkCommand::AddToPresets},
};

} // namespace

void TreeStationView::connectStationEvents()
{
    // Events arrive for stations in general, not just those of this list, so handlers such as
    // setListenState and setFavorite first look the id up and return if it is not here.
    const StationEvents* events = &StationEvents::instance();
    connect(events, &StationEvents::listenStateChanged, this, &TreeStationView::setListenState);
    connect(events, &StationEvents::stationChanged, this, &TreeStationView::followStationChange);
    connect(events, &StationEvents::streamsChanged, this, &TreeStationView::followStreams);
    connect(events, &StationEvents::stationRemoved, this,
            [this](const QString& stationId) { removeStation(stationId, true); });
    connect(events, &StationEvents::scheduledChanged, this, &TreeStationView::setScheduled);
    connect(events, &StationEvents::favoriteChanged, this, &TreeStationView::setFavorite);
    connect(events, &StationEvents::recordingChanged, this, &TreeStationView::setRecording);
    connect(events, &StationEvents::playCountChanged, this, [this](const QString& stationId) {
        if (const PresetPtr station = m_idMap.value(stationId))
            updatePlayCount(*station);
    });
    connect(events, &StationEvents::listColorsChanged, this,
            [this](const StationListColors& colors) { setColors(colors, true); });
    // Setting the font makes Qt send a FontChange event, and changeEvent then renders the page
    // again. No reload is needed here.
    connect(events, &StationEvents::listFontChanged, this, &QWidget::setFont);
    connect(events, &StationEvents::logoSettingChanged, this, &TreeStationView::reloadLogoSetting);
    connect(events, &StationEvents::rowsPerPageChanged, this, [this](int rows) { setRowsPerPage(rows, true); });
    connect(events, &StationEvents::requestsCancelled, this, &TreeStationView::cancelRequests);
}

// An empty id renders the current page again.
void TreeStationView::followStationChange(const QString& stationId)
{
    if (stationId.isEmpty())
        reloadPage();
    else
        refreshStation(stationId);
}

void TreeStationView::followStreams(const Preset& station)
{
    // Both calls build their HTML from the station passed in. The list is only asked whether it
    // holds the id, and its own object is not changed.
    updateStreams(station);
    updateOtherStreams(station);
}

void TreeStationView::setListenState(const QString& stationId, int state)
{
    const PresetPtr station = m_idMap.value(stationId);
    // An unchanged state ends here, so repeated events cause no script call.
    if (!station || station->connectionState() == state)
        return;
    // Must be stored before isStateActive is asked below, since the image is chosen from the new
    // state: stop for an active station, play otherwise.
    station->setConnectionState(state);
    runScript("changeImageSrc", {elementIdOf(QStringLiteral("idListenImage"), stationId),
                                 station->isStateActive() ? m_stopImageUrl : m_playImageUrl});
}

void TreeStationView::updateStationLogo(const QString& stationId, bool reload)
{
    const PresetPtr station = m_idMap.value(stationId);
    if (!station)
        return;
    QString logo;
    logoUrl(*station, &logo);
    // Without a logo address the picture on the page stays as it is.
    if (logo.isEmpty())
        return;
    station->setLogoUrl(logo);
    // A reload renders the whole page with the stored address; otherwise only this station's
    // picture is exchanged.
    if (reload)
        reloadPage();
    else
        runScript("changeImageSrc", {elementIdOf(QStringLiteral("idStationLogo"), stationId), pictureAddress(logo)});
}

void TreeStationView::updateStreams(const Preset& station)
{
    const QString id = station.stationId();
    if (!m_idMap.contains(id))
        return;
    // The placeholder alone serves as a tiny template. The helper replaces it with the finished
    // HTML, so an update in place uses the same kind of text as a template of the page.
    QString types = QStringLiteral("{STATION_STREAM_TYPES}");
    streamTypesHtml(types, station);
    QString bitrate = QStringLiteral("{STATION_BITRATES}");
    bitrateHtml(bitrate, station);
    runScript("changeInnerHtml", {elementIdOf(QStringLiteral("idStreamType"), id), types});
    runScript("changeInnerHtml", {elementIdOf(QStringLiteral("idBitrate"), id), bitrate});
    runScript("changeElemTitle", {elementIdOf(QStringLiteral("idListenURL"), id), station.currentUrl()});
}

void TreeStationView::updateOtherStreams(const Preset& station)
{
    if (!m_idMap.contains(station.stationId()))
        return;
    QString html = QStringLiteral("{OTHER_STREAMS}");
    otherStreamsHtml(html, &station);
    runScript("changeInnerHtml", {elementIdOf(QStringLiteral("idOtherStreams"), station.stationId()), html});
}

// Stops at the first field the page lacks, the logo included.
void TreeStationView::updateStationFields(const Preset& station)
{
    const QString id = station.stationId();
    const QWebElement document = documentElement();
    // Needs both the station in the list and a loaded document, since the elements are looked up
    // by id below.
    if (!m_idMap.contains(id) || document.isNull())
        return;
    QString country = QStringLiteral("<a href=\"{STATION_COUNTRY_URL}\"><img src=\"{STATION_COUNTRY_FLAG}\" "
                                     "class=\"clsFlagImage\"/></a><div style=\"display:inline;margin-top:0px;"
                                     "padding-left:3px;\">{STATION_COUNTRY}</div>");
    // The closing brace is part of the key, so filling {STATION_COUNTRY} first does not damage
    // {STATION_COUNTRY_FLAG} or {STATION_COUNTRY_URL}.
    fillTemplate(country, "{STATION_COUNTRY}", htmlText(station.country()));
    fillTemplate(country, "{STATION_COUNTRY_FLAG}", htmlText(AppSettings::instance().flagPath(station.country(), true)));
    commandUrl(country, "{STATION_COUNTRY_URL}", LinkCommand::Country, station.country());
    // Element id and new content of each field. The values are set as markup, so plain station
    // text must be escaped here; a name such as "Rock & Pop" would otherwise be read as markup.
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("idStationName"), QStringLiteral("<b>%1</b>").arg(htmlText(station.stationName()))},
        {QStringLiteral("idStationGenre"), genreTagsHtml(station)},
        {QStringLiteral("idStationCountry"), country},
        {QStringLiteral("idStationComment"),
         QStringLiteral("<i>%1</i>").arg(htmlText(station.commentLeft(kCommentLength)))},
    };
    for (const auto& field : fields) {
        QWebElement element = document.findFirst(QLatin1Char('#') + elementIdOf(field.first, id));
        if (element.isNull())
            return;
        // Only the genre can come out empty, as the other values carry tags of their own. The old
        // genre then stays on the page.
        if (!field.second.isEmpty())
            element.setInnerXml(field.second);
    }
    // The logo comes last and is exchanged without rendering the page again.
    updateStationLogo(id, false);
}

void TreeStationView::updateComment(const Preset& station, QString text)
{
    // An empty text means the station's own comment, cut to kCommentLength. Callers pass plain
    // text, because it is escaped here.
    setCommentHtml(station.stationId(), htmlText(text.isEmpty() ? station.commentLeft(kCommentLength) : text));
}

void TreeStationView::setCommentHtml(const QString& stationId, const QString& html)
{
    // Takes finished HTML, so callers must escape any plain text in it. A station without a
    // comment element on the page shown is passed over, which lets batch updates run across the
    // whole list.
    const QWebElement document = documentElement();
    if (document.isNull())
        return;
    QWebElement element = document.findFirst(QLatin1Char('#') + elementIdOf(QStringLiteral("idStationComment"), stationId));
    if (!element.isNull())
        element.setInnerXml(html);
}

void TreeStationView::scrollToStation(const QString& stationId)
{
    const PresetPtr station = m_idMap.value(stationId);
    if (!station)
        return;
    if (station->listPage() == currentPage()) {
        // A filter may be hiding the station, so it is cleared before the script looks for the
        // logo to scroll to.
        if (isFilterActive())
            clearFilters(true);
        runScript("scrollToStation", {elementIdOf(QStringLiteral("idStationLogo"), stationId)});
        return;
    }
    // The station is on another page, so it is not scrolled to. The old filters are dropped and
    // its name becomes the new filter, which brings it into view.
    clearFilters(false);
    applyFilter(station->stationName(), 1);
}

void TreeStationView::setFavorite(const QString& stationId, bool favorite)
{
    const PresetPtr station = m_idMap.value(stationId);
    if (!station)
        return;
    // The station object is updated as well as the page, because stationContextMenu reads the flag
    // to decide between adding and removing.
    station->setFavorite(favorite);
    runScript("changeInnerText", {elementIdOf(QStringLiteral("idAddToFavorites"), stationId),
                                  favorite ? m_removeFromFavoritesText : m_addToFavoritesText});
    runScript("changeInnerHtml",
              {elementIdOf(QStringLiteral("idFavoritesImage"), stationId), favorite ? favoriteImageHtml() : QString()});
}

void TreeStationView::setScheduled(const QString& stationId, bool scheduled)
{
    const QWebElement document = documentElement();
    if (!m_idMap.contains(stationId) || document.isNull())
        return;
    QWebElement element = document.findFirst(QLatin1Char('#') + elementIdOf(QStringLiteral("idScheduledImage"), stationId));
    if (element.isNull())
        return;
    // A schedule that ends need not be the station's only one. If one of two recordings is
    // removed, ScheduleList still finds the other and the mark stays.
    if (!scheduled)
        scheduled = ScheduleList::instance().hasSchedule(stationId);
    element.setInnerXml(scheduled ? scheduledImageHtml(stationId) : QString());
    // The image was just inserted as a new element, so the page's tooltips have to be set up again
    // to include it.
    runScript("initToolTips", {});
}

void TreeStationView::setRecording(const QString& stationId, bool recording)
{
    if (!m_idMap.contains(stationId))
        return;
    // An empty text removes the mark when the recording ends.
    const QString mark = recording ? recordingImageHtml() : QString();
    runScript("changeInnerHtml", {elementIdOf(QStringLiteral("idRecordingImage"), stationId), mark});
}

void TreeStationView::updatePlayCount(const Preset&) {}

void TreeStationView::setColors(const StationListColors& colors, bool reload)
{
    // With reload false the colours are only stored and the page shown keeps its old ones, which
    // lets a caller set them before a page is rendered.
    m_colors = colors;
    if (reload)
        reloadPage();
}

void TreeStationView::createStationActions()
{
    // The actions are made once and then kept, so m_stationsEditable must have its final value
    // before the first station menu opens; the choice between the two Properties rows is not made
    // again.
    if (!m_stationActions.isEmpty())
        return;
    auto add = [this](const StationActionRow& row) {
        // QIcon wants a resource path that starts with ":/". Cutting the first three characters
        // turns an address such as "qrc:/a.ico" into ":/a.ico".
        auto* action = new QAction(QIcon(resourceBaseUrl(QLatin1String(row.icon)).mid(3)),
                                   tr(row.text) + QLatin1String(row.ending), this);
        action->setStatusTip(tr(row.statusTip));
        // The command text is the key that ties the pieces together: stationAction finds the
        // action by it, and slot_contextMenu turns it back into the command to run.
        action->setData(linkCommandText(row.command));
        m_stationActions.append(action);
    };
    for (const StationActionRow& row : kRowsBeforeEdit)
        add(row);
    add(m_stationsEditable ? kEditRow : kPropertiesRow);
    for (const StationActionRow& row : kRowsAfterEdit)
        add(row);
}

QAction* TreeStationView::stationAction(const QString& command) const
{
    // Returns null for an unknown command, and also for every command before createStationActions
    // has run, so callers test the result.
    for (QAction* action : m_stationActions) {
        if (action->data().toString() == command)
            return action;
    }
    return nullptr;
}

void TreeStationView::changeEvent(QEvent* event)
{
    WebBrowserPage::changeEvent(event);
    // The page shown was rendered with the old font, so it has to be rendered again.
    if (event->type() == QEvent::FontChange)
        reloadPage();
}

void TreeStationView::runScript(const char* function, const QStringList& arguments)
{
    QStringList literals;
    literals.reserve(arguments.size());
    // Each argument is turned into a script literal here, so callers pass raw text; quoting it
    // beforehand would quote it twice. An empty list gives a plain call, as in "initToolTips()".
    for (const QString& argument : arguments)
        literals.append(scriptText(argument));
    runJavaScript(QLatin1String(function) + QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')'));
}
