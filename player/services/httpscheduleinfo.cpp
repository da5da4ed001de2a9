/*
 * Turns a radio directory's answers and station web pages into small HTML fragments kept on the
 * preset. request() files the preset under the id of the request sent, and slot_Ready takes it out
 * again by that id; the map that held it decides whether stationReply or pageReply gets the
 * answer. stationReply may send a further request and file the preset again, so one call can take
 * several round trips. Each path ends by storing a fragment, or a failure text, on the preset and
 * emitting signal_Ready. The mode on the preset decides whether the station's page is linked or
 * fetched.
 */
#include "player/services/httpscheduleinfo.h"

#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "qtextlib/json.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"

#include <QTime>
#include <QUrl>

namespace {

// Stored on the preset by request() and compared in followStationInfo, where whatever is not Mini
// takes the fetching path.
const QString kFullMode = QStringLiteral("Full");
const QString kMiniMode = QStringLiteral("Mini");
const int kScheduleRows = 2;

// Moves after the next mark (letter case ignored); false, not moving,
// when there is none.
bool passMark(QT_EXT::QtTextParse& scan, const QString& mark)
{
    // The search starts at the scanner's position, so a series of calls walks forward through the
    // page and the marks must be asked for in page order.
    const int at = scan.text().indexOf(mark, scan.pos(), Qt::CaseInsensitive);
    if (at < 0)
        return false;
    scan.setPos(at + mark.size());
    return true;
}

// A reply's text for the page: entities decoded, then escaped.
QString pageText(const QString& text)
{
    // Decoding must come first: "R&amp;B" becomes "R&B" and is escaped back to "R&amp;B". Escaping
    // alone would show the entity's letters, and decoding last would turn "&lt;b&gt;" into live
    // markup.
    return QT_EXT::QtTextParse::htmlDecoded(text).toHtmlEscaped();
}

bool isWebAddress(const QString& url)
{
    // A link such as "javascript:..." has another scheme and an address without one has an empty
    // scheme; both are refused.
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString row(const QString& first, const QString& second)
{
    return QStringLiteral("<tr><td>") + pageText(first) + QStringLiteral("</td><td>") + pageText(second)
        + QStringLiteral("</td></tr>");
}

// The song of a shop link: "...keywords=Artist+-+Title".
QString keywordsOf(const QString& purchaseUrl)
{
    const QString mark = QStringLiteral("keywords=");
    const int at = purchaseUrl.indexOf(mark, 0, Qt::CaseInsensitive);
    QString keywords = at < 0 ? purchaseUrl : purchaseUrl.mid(at + mark.size());
    // Plus signs become spaces before the percent codes are decoded, so an encoded plus survives:
    // "A%2BB+-+C" gives "A+B - C".
    return QT_EXT::percentDecode(keywords.replace(QLatin1Char('+'), QLatin1Char(' ')));
}

} // namespace

HttpScheduleInfo::HttpScheduleInfo(QObject* parent)
    : QObject(parent)
{
    // Directory look-ups and page fetches both go out through directory, so this one connection
    // brings back the answers of both kinds.
    connect(&directory, &BrontalRadioAPI::signal_httpReady, this, &HttpScheduleInfo::slot_Ready);
}

HttpScheduleInfo::~HttpScheduleInfo() = default;

int HttpScheduleInfo::requestFull(const Preset::PresetPtr& preset)
{
    return request(preset, kFullMode);
}

int HttpScheduleInfo::requestMini(const Preset::PresetPtr& preset)
{
    return request(preset, kMiniMode);
}

int HttpScheduleInfo::request(const Preset::PresetPtr& preset, const QString& mode)
{
    // The mode travels on the preset, not with the request: an answer is handled by whichever mode
    // was set last.
    preset->setInfoMode(mode);
    const int id = directory.radioTimeTune(*preset, true);
    // With id 0 nothing is filed, so no signal_Ready will follow and the caller has to act on the
    // returned 0.
    if (id != 0)
        stationRequests.insert(id, preset);
    return id;
}

void HttpScheduleInfo::slot_Ready(const QT_EXT::QHttpExt::httpInfo* record)
{
    if (!record)
        return;
    // take() removes the entry, so an id is answered once. An id that is not in the map gives a
    // null pointer, which leads on to the page map; one found in neither is ignored.
    if (const Preset::PresetPtr preset = stationRequests.take(record->id))
        stationReply(preset, record);
    else if (const Preset::PresetPtr page = pageRequests.take(record->id))
        pageReply(page, record);
}

// ---- RadioTime information and TuneIn search pages -------------------------------------

void HttpScheduleInfo::stationReply(const Preset::PresetPtr& preset, const QT_EXT::QHttpExt::httpInfo* record)
{
    if (record->error) {
        finish(preset, tr("Failed to download station information."));
        return;
    }
    // A web page in place of JSON means that the directory answered with its search page.
    if (record->text.contains(QLatin1String("<html"))) {
        if (!followSearchPage(preset, record->text))
            finish(preset, QString());
        return;
    }
    const QVariantMap info = QT_EXT::parseJson(record->text).toMap();
    QString html = stationInfoHtml(info);
    // html goes in by reference because Mini may append a link to it. When a page request went
    // out, the fragment built so far is dropped and pageReply makes its own.
    if (!followStationInfo(preset, info, html))
        finish(preset, html);
}

// The first station's play link gives its RadioTime id; else the page's
// suggestion is asked for.
bool HttpScheduleInfo::followSearchPage(const Preset::PresetPtr& preset, const QString& page)
{
    QT_EXT::QtTextParse scan(page);
    // The result is not needed: without this block the play link is searched for from the top of
    // the page.
    passMark(scan, QStringLiteral("<div class=\"actions\">"));
    if (passMark(scan, QStringLiteral("<a href=\"javascript:play("))) {
        // The id is the first argument of the play call: "javascript:play(12345,..." gives
        // "12345". Text that is not a number converts to 0 and falls through to the suggestion.
        const QString id = scan.readToAndSkip(QStringLiteral(","), false).trimmed();
        if (id.toLongLong() != 0) {
            // The id is set before the request is repeated, since the request is made from the
            // preset. The repeat sets the mode to Mini, so its answer ends with a link to the
            // station's page.
            preset->setRadioTimeId(id);
            if (preset->isFavorite())
                StationFavoritesDatabase::instance().saveStation(preset.data(), 0);
            return requestMini(preset) != 0;
        }
    }
    // The search for the play link may have moved past the suggestion, so the scan begins again.
    scan.toStart();
    if (!passMark(scan, QStringLiteral("You might have been looking for"))
        || !passMark(scan, QStringLiteral("a href=\"")))
        return false;
    const QString link = scan.readToAndSkip(QStringLiteral("\""), false);
    // The link is appended to the site's address, so it is taken as relative to the site. The
    // answer is filed with the station requests because it may be a search page again, which
    // stationReply recognizes.
    const int id = link.isEmpty() ? 0 : directory.httpGet(AppSettings::instance().tuneInSiteUrl() + link);
    if (id != 0)
        stationRequests.insert(id, preset);
    return id != 0;
}

QString HttpScheduleInfo::stationInfoHtml(const QVariantMap& info)
{
    const QString purchaseKey = QStringLiteral("SongPurchaseUrl");
    // The key alone chooses this branch: when its value is empty only Url is used, and the
    // schedule is not looked at.
    if (info.contains(purchaseKey)) {
        const QString purchase = info.value(purchaseKey).toString();
        // The song is escaped after keywordsOf has decoded it, because decoding can bring out
        // characters such as "<" from "%3C".
        if (!purchase.isEmpty())
            return QStringLiteral("<tr><td><b>%1</b>: <td></tr><tr><td><i>%2</i></td></tr>")
                .arg(tr("Now"), keywordsOf(purchase).toHtmlEscaped());
        const QString url = info.value(QStringLiteral("Url")).toString();
        if (!isWebAddress(url))
            return QString();
        return QStringLiteral("<br><a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), tr("More Information"));
    }
    const QString scheduleKey = QStringLiteral("Schedule");
    if (!info.contains(scheduleKey))
        return QString();
    const QVariantList schedule = info.value(scheduleKey).toList();
    QList<ScheduleEntry> entries;
    for (int i = 0; i < schedule.size() && i < kScheduleRows; ++i) {
        const QVariantMap item = schedule.at(i).toMap();
        ScheduleEntry entry;
        entry.position = i;
        entry.title = item.value(QStringLiteral("Title")).toString();
        const int seconds = int(item.value(QStringLiteral("SecondsRemaining")).toDouble());
        // Seconds become a clock time counted from midnight: 3725 gives "01:02:05". The form holds
        // less than 24 hours.
        entry.remaining = QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
        entries << entry;
    }
    return scheduleHtml(entries);
}

QString HttpScheduleInfo::scheduleHtml(const QList<ScheduleEntry>& entries)
{
    QString html = QStringLiteral("<table class=\"tblDefault\">");
    for (const ScheduleEntry& entry : entries) {
        // The title is escaped here, as the entries carry the reply's text unchanged. The arg()
        // calls below fill their places in one pass, so a "%2" inside a title is not taken for a
        // place mark.
        const QString title = entry.title.toHtmlEscaped();
        if (entry.position == 0)
            html += QStringLiteral("<tr><td><b>%1</b>: </td></tr><tr><td><i>%2</i></td></tr><tr><td><i>%3 %4</i></td></tr>")
                        .arg(tr("Now"), title, entry.remaining, tr("remaining"));
        else
            html += QStringLiteral("<tr><td><b>%1</b>: </td></tr><tr><td><i>%2 %3</i></td></tr>")
                        .arg(tr("Next"), title, entry.remaining);
    }
    return html + QStringLiteral("</table>");
}

// Mini links to the station's TuneIn page; Full reads it.
bool HttpScheduleInfo::followStationInfo(const Preset::PresetPtr& preset, const QVariantMap& info, QString& html)
{
    const QString url = info.value(QStringLiteral("Url")).toString();
    // Without an address there is nothing to link or fetch, and the caller finishes with the
    // fragment it has.
    if (url.isEmpty())
        return false;
    if (preset->infoMode() == kMiniMode) {
        if (isWebAddress(url))
            html += QStringLiteral("<br><a href=\"%1\"><i>%2</i></a>").arg(url.toHtmlEscaped(), tr("More Information"));
        return false;
    }
    // The answer is filed in the page map, so slot_Ready sends it to pageReply and it is not read
    // as JSON.
    const int id = directory.httpGet(url);
    if (id != 0)
        pageRequests.insert(id, preset);
    return id != 0;
}

// ---- the station's TuneIn page ------------------------------------------------------------

void HttpScheduleInfo::pageReply(const Preset::PresetPtr& preset, const QT_EXT::QHttpExt::httpInfo* record)
{
    if (record->error) {
        preset->setInfoHtml(record->errorText.toHtmlEscaped());
        emit signal_Ready(preset.data());
        return;
    }
    const QString programme = programmeTable(record->text);
    // The programme table is preferred; the recent songs are read when the page has no programme
    // list.
    finish(preset, programme.isEmpty() ? recentSongs(record->text) : programme);
}

QString HttpScheduleInfo::programmeTable(const QString& page)
{
    const QString listMark = QStringLiteral("<div class=\"topics_list\">");
    if (!page.contains(listMark, Qt::CaseInsensitive))
        return QString();
    QT_EXT::QtTextParse scan(page);
    QString html = QStringLiteral("<table>");
    while (!scan.atEnd()) {
        // A missing list mark does not end the loop, because the later rows of the last list have
        // none in front of them. A missing field does end it, before a half-read row is added.
        passMark(scan, listMark);
        if (!passMark(scan, QStringLiteral("class=\"start_time\"")) || !passMark(scan, QStringLiteral(">")))
            break;
        const QString time = scan.readToAndSkip(QStringLiteral("<"), false);
        // The first mark includes the closing quote of the class, so the quote and bracket
        // searched for next belong to a later attribute: class="show_name" href="x">News< gives
        // "News".
        if (time.isEmpty() || !passMark(scan, QStringLiteral("class=\"show_name\""))
            || !passMark(scan, QStringLiteral("\">")))
            break;
        html += row(time, scan.readToAndSkip(QStringLiteral("<"), false));
    }
    return html + QStringLiteral("</table>");
}

QString HttpScheduleInfo::recentSongs(const QString& page)
{
    const QString cardMark = QStringLiteral("<div class=\"card\">");
    if (!page.contains(cardMark, Qt::CaseInsensitive))
        return QString();
    QT_EXT::QtTextParse scan(page);
    QString html = QStringLiteral("<table>");
    while (!scan.atEnd()) {
        passMark(scan, cardMark);
        // As with show_name, the tag is expected to end with another quoted attribute, while the
        // songCol mark below takes in the end of its tag.
        if (!passMark(scan, QStringLiteral("class=\"artistCol\"")) || !passMark(scan, QStringLiteral("\">")))
            break;
        const QString artist = scan.readToAndSkip(QStringLiteral("<"), false);
        if (!passMark(scan, QStringLiteral("class=\"songCol\">")))
            break;
        const QString song = scan.readToAndSkip(QStringLiteral("<"), false);
        const QString apostrophe = QStringLiteral("&#39;");
        // "Don&#39;t" becomes "Don't" here; row() decodes the other entities and escapes the
        // result, which leaves apostrophes as they are.
        html += row(QString(artist).replace(apostrophe, QStringLiteral("'")),
                    QString(song).replace(apostrophe, QStringLiteral("'")));
    }
    return html + QStringLiteral("</table>");
}

void HttpScheduleInfo::finish(const Preset::PresetPtr& preset, QString html)
{
    if (html.isEmpty())
        html = tr("Nothing found");
    // The fragment is stored before the signal, so a listener can read it from the preset at once.
    // The signal carries a bare pointer; the shared one held by slot_Ready keeps the preset alive
    // while directly connected slots run.
    preset->setInfoHtml(html);
    emit signal_Ready(preset.data());
}
