// The HTML of one station: its row (or logo cell) and the pieces that live
// updates also use on their own: genre links, stream labels, bitrate, the
// default-stream link and the scheduled mark. Every outside text goes in
// escaped, so that it shows as it is and fills no placeholder.

#include "player/panes/treestationview.h"

#include "player/music/appwindow.h"
#include "player/panes/stationviewtemplates.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "player/storage/serviceaddresses.h"
#include "player/storage/stationevents.h"

#include <QColor>
#include <QMap>
#include <QUrl>

namespace {

// Bitrates up to 64 come out brown, 65 to 127 dark golden and 128 or more green.
const int kBrownBitrateTop = 64;
const int kGreenBitrateFrom = 128;
// bitrateHtml shows no figure for a stream above this value; 32766 itself is still shown.
const int kLargestBitrate = 32766;
const int kWebsiteTypeCode = 10;
// A new table line starts before rows 1, 5, 9 and so on, where the index divided by 4 leaves 1.
const int kRowsPerLogoLine = 4;
// The column span before extraColumnsHtml has had its chance to raise it.
const int kBaseColumns = 6;
// A station whose first genre is this word gets an empty tag list, with no link.
const QString kUndefinedGenre = QStringLiteral("Undefined");

QString bitrateColor(int bitrate)
{
    if (bitrate <= kBrownBitrateTop)
        return QStringLiteral("Brown");
    return bitrate < kGreenBitrateFrom ? QStringLiteral("DarkGoldenRod") : QStringLiteral("ForestGreen");
}

// A code outside the map gives an empty string, so the label's background-color has no value and
// the browser drops that declaration.
QString streamColor(int typeCode)
{
    static const QMap<int, QString> colors = {{1, QStringLiteral("ForestGreen")},
                                              {2, QStringLiteral("Brown")},
                                              {3, QStringLiteral("DodgerBlue")},
                                              {4, QStringLiteral("DarkKhaki")}};
    return colors.value(typeCode);
}

// The current stream of each type code, in the order of the codes' first
// streams; without a current stream, the first stream.
QList<Preset::StreamPtr> shownStreams(const Preset& station)
{
    // The two lists grow together: position n in codes is the type code of stream n in shown.
    // Current streams A (code 1), B (code 2) and C (code 1) give C, B, because a later current
    // stream takes the place of the earlier one with its code.
    QList<Preset::StreamPtr> shown;
    QList<int> codes;
    for (const Preset::StreamPtr& stream : station.streams()) {
        if (!stream->isCurrent())
            continue;
        const int index = codes.indexOf(stream->streamTypeCode());
        if (index < 0) {
            codes.append(stream->streamTypeCode());
            shown.append(stream);
        } else {
            shown[index] = stream;
        }
    }
    // first() needs at least one stream, so the caller has to rule out an empty list beforehand.
    if (shown.isEmpty())
        shown.append(station.streams().first());
    return shown;
}

} // namespace

// A logo file as an address the page can load.
QString TreeStationView::pictureAddress(const QString& logo)
{
    // A path such as /pictures/a.png gets the file scheme in front; text that does not start with
    // a slash comes back unchanged.
    return logo.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(logo).toString() : logo;
}

// Picks the template for the layout, fills its placeholders one after another and appends the
// result to the page. Some fills insert further placeholders, so order matters: a piece must go in
// before the fill that serves the placeholders inside it. The station is not const because
// fillRowLogo may store a logo address in it. For a hidden station the page stays untouched.
void TreeStationView::stationRowHtml(QString& page, Preset& station, int rowIndex)
{
    if (station.isHidden())
        return;
    QString row = QLatin1String(m_tableLayout ? StationViewTemplates::kStationRow : StationViewTemplates::kLogoCell);
    const QString id = station.stationId();
    QString url = station.currentUrl();
    // This address decides the tick and the logo further down and is the play link's title, so the
    // listen address stands in when there is no current one.
    if (url.isEmpty())
        url = station.currentListenUrl();

    fillTemplate(row, "{START_DIV_STATION_ROW}", QString());
    fillTemplate(row, "{END_DIV_STATION_ROW}", QString());
    // Odd indexes take the list colours and even ones the alternate colours, so row 0 starts with
    // the alternate pair.
    const ColorInfo& rowColors = rowIndex % 2 ? m_colors.list : m_colors.alternate;
    fillTemplate(row, "{STATION_ROW_COLOR_BACK}", rowColors.background.name());
    fillTemplate(row, "{STATION_ROW_COLOR_TEXT}", rowColors.foreground.name());
    fillTemplate(row, "{CLS_COVER_ART}", QStringLiteral("clsCoverArt2"));
    const AppWindow* window = AppWindow::instance();
    fillTemplate(row, "{PLAY_IMAGE}", window && window->isStationOpen(id) ? m_stopImageUrl : m_playImageUrl);
    fillTemplate(row, "{MENU_IMAGE}", m_menuImageUrl);
    // A Last.fm address gets the tick even when the station reports no metadata.
    const bool tick = station.currentHasMetadata() || isLastFMUrl(url);
    fillTemplate(row, "{STATION_METADATA_IMAGE}",
                 tick ? QStringLiteral("<img class=\"clsTinyImage\" src=\"%1\" title=\"\">").arg(m_tickImageUrl)
                      : QString());
    fillRowComment(row, station);
    streamTypesHtml(row, station);
    bitrateHtml(row, station);
    fillTemplate(row, "{BITRATE_COLOR}", bitrateColor(station.currentBitrateValue()));

    // A favourite with comments switched off has its comment set to display none, plus mouse
    // handlers that name the {ID_STATION_EDIT_URLS} element; other stations show it inline and
    // need no handlers.
    const bool hideComment = station.isFavorite() && !m_showComments;
    fillTemplate(row, "{COMMENT_VISIBLE}", hideComment ? QStringLiteral("none") : QStringLiteral("inline"));
    fillTemplate(row, "{MOUSEOVER_SHOW_COMMENT}",
                 hideComment ? QStringLiteral("onmouseover=\"mainTableMouseOver('{ID_STATION_EDIT_URLS}')\"  "
                                              "onmouseout=\"mainTableMouseOut('{ID_STATION_EDIT_URLS}')\"")
                             : QString());
    fillTemplate(row, "{MOUSEOVER_ROW}",
                 QStringLiteral("onmouseover=\"mainTableMouseOver('{ID_DIV_PLAY}')\"  "
                                "onmouseout=\"mainTableMouseOut('{ID_DIV_PLAY}')\""));
    fillTemplate(row, "{SCHEDULE_STATION_HTML}", QString());
    fillTemplate(row, "{SCHEDULED_STATION_HTML}",
                 ScheduleList::instance().hasSchedule(id) ? scheduledImageHtml(id) : QString());
    fillTemplate(row, "{RECORDING_STATION_HTML}",
                 StationEvents::instance().isRecording(id) ? recordingImageHtml() : QString());
    // This piece brings in two placeholders: the next step fills the image and fillRowIds the id,
    // so neither may move above it.
    fillTemplate(row, "{FAVORITES_IMAGE_HTML}",
                 QStringLiteral("<div id=\"{ID_FAVORITES_IMAGE}\" style=\"padding-left:4px; postion:relative; "
                                "padding-top:1px; display:inline;\">{STATION_FAVORITE_IMAGE}</div><br>"));
    fillTemplate(row, "{STATION_FAVORITE_IMAGE}",
                 station.isFavorite() && m_showFavoriteMark ? favoriteImageHtml() : QString());
    fillTemplate(row, "{FAVORITE_TITLE}", QString());

    commandUrl(row, "{STATION_COUNTRY_URL}", LinkCommand::Country, station.country());
    commandUrl(row, "{STATION_CONTEXT_MENU_URL}", LinkCommand::StationMenu, id);
    commandUrl(row, "{LISTEN_URL}", LinkCommand::Play, id);
    commandUrl(row, "{MENU_URL}", LinkCommand::StationMenu, id);

    int colSpan = kBaseColumns;
    QString columns;
    // Both results come back through the pointers: the markup of further cells and the span that
    // has to match them.
    extraColumnsHtml(station, &columns, &colSpan);
    fillTemplate(row, "{TITLE_STATION_LOGO}", htmlText(m_logoTitle));
    fillTemplate(row, "{LOGO_COL_WIDTH}", m_logoColumnWidth);
    fillTemplate(row, "{COL_SPAN}", QString::number(colSpan));
    fillTemplate(row, "{EXTRA_COLUMNS}", columns);
    // A country text shorter than two characters, the empty one included, gets no flag lookup.
    const QString country = station.country();
    fillTemplate(row, "{STATION_COUNTRY_FLAG}",
                 country.size() >= 2 ? htmlText(AppSettings::instance().flagPath(country, true)) : QString());
    fillRowLogo(row, station, url);
    fillTemplate(row, "{STATION_NAME}", htmlText(station.stationName()));
    fillTemplate(row, "{STATION_COUNTRY}", countryHtml(station));
    fillTemplate(row, "{STATION_GENRE}", genreTagsHtml(station));
    fillTemplate(row, "{STATION_WEBSITE_TITLE}", htmlText(m_websiteText));
    fillTemplate(row, "{LISTEN_URL_TITLE}", htmlText(url));
    fillTemplate(row, "{SCHEDULE_URL_TITLE}", htmlText(m_scheduleTip));
    fillTemplate(row, "{MENU_URL_TITLE}", htmlText(m_menuText));
    fillTemplate(row, "{PLAY_TITLE}", htmlText(m_playText));
    fillTemplate(row, "{CLASS_LISTEN_URL}", QStringLiteral("clsPlay"));
    // Has to follow the mouse handler and favourite pieces above, whose {ID_...} placeholders
    // would otherwise stay in the page as raw text.
    fillRowIds(row, id);
    adjustRowHtml(station, row);

    if (rowIndex == 1 || rowIndex % kRowsPerLogoLine == 1)
        page += QLatin1String("</tr><tr>");
    page += row;
}

// The link is for the first genre alone, while the visible text may add the user's tags: Jazz with
// the user tag mellow shows "Jazz, mellow" but opens Jazz. For an undefined genre the same outer
// list is returned without items.
QString TreeStationView::genreTagsHtml(const Preset& station)
{
    QString out = QStringLiteral("<div><ul class=\"inline-tags\">");
    QString genre = station.firstGenre();
    if (genre != kUndefinedGenre) {
        QString item = QStringLiteral(
            "<li style=\"padding-right: 4px;\"><a href=\"{GENRE_URL}\" title=\"{GENRE_TITLE}\">{GENRE}</a></li>");
        // The command is made before the user tags are joined on, while the variable still holds a
        // single genre name.
        commandUrl(item, "{GENRE_URL}", LinkCommand::Genre, genre);
        if (station.hasUserTags())
            genre += QStringLiteral(", ") + station.userTags();
        fillTemplate(item, "{GENRE_TITLE}", htmlText(station.tags()));
        fillTemplate(item, "{GENRE}", htmlText(genre));
        out += item;
    }
    return out + QStringLiteral("</ul></div>");
}

// The stored address only: asking the record for its logo file would read
// the picture on this thread and fill in the directory's address.
void TreeStationView::logoUrl(Preset& station, QString* url)
{
    *url = station.logoUrl();
}

// Looks at the first current stream and no further, even when that one has no figure to show. The
// placeholder is filled with empty text if there is no current stream, so it does not remain in
// the target.
void TreeStationView::bitrateHtml(QString& target, const Preset& station)
{
    QString text;
    for (const Preset::StreamPtr& stream : station.streams()) {
        if (!stream->isCurrent())
            continue;
        // A bitrate text of 128 becomes "128k"; a website type or an oversized value leaves the
        // text empty.
        if (stream->streamTypeCode() != kWebsiteTypeCode && stream->bitrateValue() <= kLargestBitrate)
            text = htmlText(stream->bitrate()) + QLatin1Char('k');
        break;
    }
    fillTemplate(target, "{STATION_BITRATES}", text);
}

// The labels come from shownStreams, one for each type code, but their shared title lists all
// streams, for example "MP3 - 128k AAC - 64k ".
void TreeStationView::streamTypesHtml(QString& target, const Preset& station)
{
    // shownStreams would call first() on an empty list, so this way out has to come before it.
    if (station.streams().isEmpty()) {
        fillTemplate(target, "{STATION_STREAM_TYPES}", QString());
        return;
    }
    QString title;
    for (const Preset::StreamPtr& stream : station.streams())
        title += stream->streamTypeText() + QStringLiteral(" - ") + stream->bitrate() + QStringLiteral("k ");
    QString labels;
    for (const Preset::StreamPtr& stream : shownStreams(station)) {
        QString label = QStringLiteral("<div class=\"clsMacLabel\" title=\"{STREAM_TITLE}\" "
                                       "style=\"background-color: {STREAM_COLOR};\">{STREAM_TYPE}</div>");
        fillTemplate(label, "{STREAM_COLOR}", streamColor(stream->streamTypeCode()));
        fillTemplate(label, "{STREAM_TYPE}", htmlText(stream->streamTypeText()));
        labels += label;
    }
    // The title is the same on each label, so it goes in after they are joined. It was put
    // together from raw texts and is escaped here.
    fillTemplate(labels, "{STREAM_TITLE}", htmlText(title));
    if (station.streamCount() > 1) {
        QString badge = QStringLiteral("<a href=\"{LISTEN_URL}\" style=\"text-decoration: none;\">"
                                       "<div class=\"clsMacLabel\" title=\"{STREAMS_TITLE}\" "
                                       "style=\"background-color: DarkGray;\">{STREAM_COUNT}</div></a>");
        // Filled with the Streams command before the badge reaches the row. Left open, the
        // placeholder would receive the Play command there, since the row uses the same name for
        // its play link.
        commandUrl(badge, "{LISTEN_URL}", LinkCommand::Streams, station.stationId());
        fillTemplate(badge, "{STREAMS_TITLE}", htmlText(tr("Click for streams menu")));
        fillTemplate(badge, "{STREAM_COUNT}", QString::number(station.streamCount()));
        labels += badge;
    }
    fillTemplate(target, "{STATION_STREAM_TYPES}",
                 QStringLiteral("<div style=\"display: inline;\">") + labels + QStringLiteral("</div>"));
}

// The summary sits in a span inside the link and not in the image's title, because a title
// attribute would show its markup as plain text.
QString TreeStationView::scheduledImageHtml(const QString& stationId)
{
    QString html = QStringLiteral("<a class=\"tip_trigger\" href=\"{SCHEDULE_STATION_URL}\">"
                                  "<img class=\"clsSmallImage\" src=\"{SRC}\" title=\"\"/>"
                                  "<span class=\"tip\">{STATION_SCHEDULED_TITLE}</span></a>");
    commandUrl(html, "{SCHEDULE_STATION_URL}", LinkCommand::EditSchedules, stationId);
    fillTemplate(html, "{SRC}", m_scheduledImageUrl);
    // The summary is markup, but its braces must fill no later placeholder.
    fillTemplate(html, "{STATION_SCHEDULED_TITLE}",
                 ScheduleList::instance().summaryText(stationId).replace(QLatin1Char('{'), QLatin1String("&#123;")));
    return html;
}

// Leaves the row as it is. stationRowHtml calls it after its own fills, just before the row joins
// the page.
void TreeStationView::adjustRowHtml(const Preset&, QString&) {}

// Adds nothing, so the span stays at kBaseColumns.
void TreeStationView::extraColumnsHtml(const Preset&, QString*, int*) {}

// The two empty cases differ: a null station leaves {OTHER_STREAMS} standing in the target, while
// a station without streams replaces it with nothing.
void TreeStationView::otherStreamsHtml(QString& target, const Preset* station)
{
    if (!station)
        return;
    QString html;
    if (station->streamCount() > 0) {
        html = QStringLiteral("<a href=\"{STREAMS_URL}\" title=\"{STREAMS_URL_TITLE}\">{STREAMS_TITLE}</a>");
        commandUrl(html, "{STREAMS_URL}", LinkCommand::Streams, station->stationId());
        fillTemplate(html, "{STREAMS_URL_TITLE}", htmlText(m_changeDefaultStreamTip));
        fillTemplate(html, "{STREAMS_TITLE}", htmlText(m_setDefaultStreamText));
    }
    fillTemplate(target, "{OTHER_STREAMS}", html);
}

// Returns finished markup: country, city and state are escaped one by one before the line breaks
// go in, so the result must not be escaped again. An empty city or state adds no blank line.
QString TreeStationView::countryHtml(const Preset& station) const
{
    QString text = htmlText(CLangManager::instance().countryToLocal(station.country()));
    if (!station.city().isEmpty())
        text += QStringLiteral("<br>") + htmlText(station.city());
    if (!station.countryState().isEmpty())
        text += QStringLiteral("<br>") + htmlText(station.countryState());
    return text;
}

// A logo found is kept in the record; the sources' own pictures win.
void TreeStationView::fillRowLogo(QString& row, Preset& station, const QString& url)
{
    QString logo;
    logoUrl(station, &logo);
    if (!logo.isEmpty())
        station.setLogoUrl(logo);
    // The address is already stored in the record, so an external station loses it for this row's
    // picture alone.
    if (station.isExternal())
        logo.clear();
    if (isLastFMUrl(url))
        logo = resourceBaseUrl(QStringLiteral("lastfm_logo.jpg"));
    else if (isLive365Url(url))
        logo = resourceBaseUrl(QStringLiteral("live365.gif"));
    else if (AppSettings::instance().isShoutcastTuneInUrl(url))
        logo = resourceBaseUrl(QStringLiteral("shoutcast.gif"));
    // Comes last, so that with logos switched off even the pictures chosen by address give way to
    // the general station image.
    if (!m_showStationLogos || logo.isEmpty())
        logo = m_radioStationImageUrl;
    fillTemplate(row, "{STATION_LOGO}", htmlText(pictureAddress(logo)));
}

void TreeStationView::fillRowComment(QString& row, const Preset& station)
{
    // A comment of exactly kCommentLength characters counts as whole. A longer one is shortened in
    // the row and its full text goes into the title.
    const bool cut = station.comment().size() > kCommentLength;
    fillTemplate(row, "{STATION_COMMENT}", htmlText(station.commentLeft(kCommentLength)));
    fillTemplate(row, "{STATION_NAME_TITLE}", cut ? htmlText(station.comment()) : QString());
}

void TreeStationView::fillRowIds(QString& row, const QString& id)
{
    // Pairs each placeholder with the prefix that elementId receives together with the station's
    // id. An id placeholder added to a row piece needs an entry here to be filled by this loop.
    static const std::pair<const char*, const char*> ids[] = {
        {"{ID_DIV_PLAY}", "idPlayRow"},
        {"{ID_STATION_ROW}", "idStationRow"},
        {"{ID_STREAM_TYPE}", "idStreamType"},
        {"{ID_BITRATE}", "idBitrate"},
        {"{ID_STATION_NAME}", "idStationName"},
        {"{ID_STATION_GENRE}", "idStationGenre"},
        {"{ID_STATION_COUNTRY}", "idStationCountry"},
        {"{ID_STATION_COMMENT}", "idStationComment"},
        {"{ID_ADD_TO_FAVORITES}", "idAddToFavorites"},
        {"{ID_STATION_EDIT_URLS}", "idStationEditURLs"},
        {"{ID_LISTEN_URL}", "idListenURL"},
        {"{ID_STATION_LOGO}", "idStationLogo"},
        {"{ID_LISTEN_IMAGE}", "idListenImage"},
        {"{ID_OTHER_STREAMS}", "idOtherStreams"},
        {"{ID_FAVORITES_IMAGE}", "idFavoritesImage"},
        {"{ID_SCHEDULED_IMAGE}", "idScheduledImage"},
        {"{ID_RECORDING_IMAGE}", "idRecordingImage"},
    };
    for (const auto& entry : ids)
        elementId(row, entry.first, QLatin1String(entry.second), id);
}

QString TreeStationView::favoriteImageHtml() const
{
    return QStringLiteral("<img class=\"clsFavImage\" src=\"%1\" title=\"\"/>").arg(m_favoriteImageUrl);
}

QString TreeStationView::recordingImageHtml() const
{
    // The two-argument arg() puts both texts in at one pass, so a percent sign and digit inside
    // the image address are not taken for the second place.
    return QStringLiteral("<img class=\"clsSmallImage\" src=\"%1\" title=\"%2\"/>")
        .arg(m_recordingImageUrl, htmlText(tr("Recording")));
}
