#include "player/panes/stationpanel.h"

#include "player/dialogs/helpdlg.h"
#include "player/dialogs/labelclick.h"
#include "player/music/openstreams.h"
#include "player/music/stationcommands.h"
#include "player/music/stationfavorites.h"
#include "player/music/stationsearch.h"
#include "player/panes/stationpanelwebview.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "player/storage/countryapp.h"
#include "player/storage/htmlpagehead.h"
#include "player/storage/logcategories.h"
#include "player/storage/presetcache.h"
#include "player/storage/stationevents.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/systemhelpers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QPixmap>
#include <QResizeEvent>
#include <QUrl>
#include <QWebElement>
#include <QWebFrame>
#include <QWebSettings>

namespace {

const QString kLinkPrefix = QStringLiteral("dravik://");
const QString kPlayImage = QStringLiteral("qrc:/Saffrel/Resources/play_large.png");
const QString kMetadataImage = QStringLiteral("qrc:/Saffrel/Resources/metadata.png");
const QString kScheduleImage = QStringLiteral("qrc:/Saffrel/Resources/scheduled.png");
const QString kPanelDefaultLogo = QStringLiteral(":/Saffrel/Resources/RadioStation.png");
const int kLogoSize = 64;

const QString kTableStart =
    QStringLiteral("<table style=\"margin-left: -8px; margin-top: 4px;\" class=\"tblDefault\">");

// In the panel's font (the window gives every widget the interface font),
// its tables too. A stream's address (the first of two cells) breaks
// anywhere: unbroken, it makes the page wider than the panel, and the page
// scrolls sideways.
QString pageTemplate(const QFont& font)
{
    return htmlPageHead(font, QStringLiteral("a:focus { outline-style: solid; outline-color: #F1CA7E; "
                                             "outline-width: 1px; }\n .imgMenu { width: 16px; height: 16px; }"
                                             ".tblDefault { font-family: \"%1\"; font-size: %2pt; "
                                             "color: {FORE_COLOR}; }a { color: {FORE_COLOR}; }"
                                             "td:not(:last-child) > b { word-break: break-all; }")
                                  .arg(font.family().toHtmlEscaped(), QString::number(font.pointSize())));
}

QString panelText(const char* text)
{
    return QCoreApplication::translate("StationPanel", text);
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The argument goes percent-encoded into the path: in the host part of the
// address it would lose its capitals, and blanks would make it invalid.
QString commandLink(const QString& command, const QString& argument)
{
    return escaped(kLinkPrefix + command + QStringLiteral("_/")
                   + QString::fromLatin1(QUrl::toPercentEncoding(argument)));
}

// Only web addresses become the website link: a "javascript:" or file
// address from a station record must not run or open from the page.
QString websiteLink(const QString& website)
{
    const QString text = website.trimmed();
    const QUrl url = QUrl::fromUserInput(text);
    const QString scheme = url.scheme();
    if (text.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return escaped(url.toString());
}

QStringList listParts(const QString& text)
{
    return text.split(QStringLiteral(", "), Qt::SkipEmptyParts);
}

QString searchLinks(const QString& list)
{
    QStringList links;
    for (const QString& part : listParts(list))
        links << QStringLiteral("<a href=\"%1\">%2</a>").arg(commandLink(QStringLiteral("search"), part), escaped(part));
    return links.join(QStringLiteral(", "));
}

// Resource flags are addressed as "qrc:" in a page.
QString flagImage(const QString& country)
{
    const QString path = AppSettings::instance().flagPath(country, true);
    return escaped(path.startsWith(QLatin1Char(':')) ? QStringLiteral("qrc") + path : path);
}

QString stationRows(const Preset& station)
{
    const QString country = CLangManager::instance().countryToLocal(station.country());
    const QString countryLink = QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(commandLink(QStringLiteral("searchcountry"), country), escaped(country));
    QString body =
        QStringLiteral("<table style=\"margin-left: -8px; margin-top: -8px;\" class=\"tblDefault\" width=\"100%\">");
    body += QStringLiteral("<tr><td><b>%1</b></td></tr>").arg(escaped(station.stationName()));
    body += QStringLiteral("<tr><td>%2<td></tr><tr><td><img src=\"%1\" width=\"24px\" height=\"16px\"/></td></tr>")
                .arg(flagImage(station.country()), countryLink);
    body += QStringLiteral("<tr><td>%1 %2</td></tr>")
                .arg(searchLinks(station.genre()), searchLinks(station.tags()));
    return body + QStringLiteral("</table>");
}

QString streamRow(const PresetStream& stream)
{
    return QStringLiteral("<tr><td><b>%1</b> (%2 kbps)</td><td><a href=\"%3\"><img width=\"16px\" "
                          "height=\"16px\" src=\"%4\" title=\"%5\"></a></td></tr>")
        .arg(escaped(stream.urlText()), escaped(stream.bitrate()),
             commandLink(QStringLiteral("play"), stream.streamId()), kPlayImage, escaped(stream.url()));
}

// The current stream first, then every stream with another id.
QString streamRows(const Preset& station)
{
    const Preset::StreamPtr current = station.currentStream();
    if (!current)
        return QString();
    QString rows = streamRow(*current);
    for (const Preset::StreamPtr& stream : station.streams()) {
        if (stream->streamId() != current->streamId())
            rows += streamRow(*stream);
    }
    return rows;
}

QString markerRow(const Preset& station)
{
    QString row = QStringLiteral("<tr>");
    const Preset::StreamPtr current = station.currentStream();
    if (current && current->hasMetadata())
        row += QStringLiteral("<td><img src=\"%1\" width=\"12px\" height=\"12px\"/></td>").arg(kMetadataImage);
    if (ScheduleList::instance().hasSchedule(station.stationId())) {
        row += QStringLiteral("<td><a href=\"%1\"><img src=\"%2\" width=\"16px\" height=\"16px\" "
                              "title=\"%3\"/></a></td>")
                   .arg(commandLink(QStringLiteral("editschedule"), station.stationId()), kScheduleImage,
                        escaped(panelText(QT_TRANSLATE_NOOP("StationPanel", "Schedule"))));
    }
    return row + QStringLiteral("</tr>");
}

QString commandRow(const char* command, const Preset& station, const char* text)
{
    return QStringLiteral("<tr><td><a href=\"%1\">%2</a></td></tr>")
        .arg(commandLink(QString::fromLatin1(command), station.stationId()), escaped(panelText(text)));
}

QString commandRows(const Preset& station)
{
    QString rows = QStringLiteral("<tr><td><a href=\"%1\">%2</a></td></tr>")
                       .arg(websiteLink(station.website()),
                            escaped(panelText(QT_TRANSLATE_NOOP("StationPanel", "Website"))));
    rows += commandRow("onnow", station, QT_TRANSLATE_NOOP("StationPanel", "On Now"));
    if (station.isFavorite()) {
        rows += commandRow("edit", station, QT_TRANSLATE_NOOP("StationPanel", "Edit"));
        rows += commandRow("schedule", station, QT_TRANSLATE_NOOP("StationPanel", "Schedule"));
        rows += commandRow("update", station, QT_TRANSLATE_NOOP("StationPanel", "Update"));
    }
    rows += commandRow("menu", station, QT_TRANSLATE_NOOP("StationPanel", "Menu"));
    rows += QStringLiteral("<tr colspan=\"2\"><td><i>%1</i></td></tr>").arg(escaped(station.comment()));
    return rows + QStringLiteral("<tr colspan=\"2\"><td id=\"idOnNow\"></td></tr></table>");
}

QString stationBody(const Preset& station)
{
    return stationRows(station) + kTableStart + streamRows(station) + QStringLiteral("</table>") + kTableStart
           + markerRow(station) + commandRows(station);
}

} // namespace

StationPanel::StationPanel(QWidget* parent)
    : QWidget(parent)
    , m_logo(new LabelClick(this))
    , m_line(new QFrame(this))
    , m_line2(new QFrame(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("StationPanelClass"));
    resize(384, 120);
    setWindowTitle(tr("StationPanel"));
    for (QFrame* line : {m_line, m_line2}) {
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
    }
    m_logo->setFixedSize(kLogoSize, kLogoSize);
    // The second line is placed below the logo's top of 6 from the start.
    m_logo->move(0, 6);
    m_logo->clearLabel();
    m_logo->setWordWrap(true);
    m_logo->setScaledContents(true);
    m_logo->setObjectName(QStringLiteral("lblLogo"));
    m_line->setObjectName(QStringLiteral("line"));
    m_line2->setObjectName(QStringLiteral("line_2"));
    applyStyleSheet(this);
    connect(&m_scheduleInfo, &HttpScheduleInfo::signal_Ready, this, &StationPanel::slot_scheduleInfoReady);
    // A favourite keeps the default logo when its address fails; the
    // loader's error text would fill the logo's square.
    connect(m_logo, &QT_EXT::LabelEx::signal_setImageError, this, [this] {
        if (m_station && m_station->isFavorite())
            m_logo->setPixmap(QPixmap(kPanelDefaultLogo));
    });
    connect(&StationEvents::instance(), &StationEvents::stationChanged, this, &StationPanel::followStationChange);
}

// The first web view of a run starts the whole web engine, a tenth of a
// second on the GUI thread: the window's start makes a station panel, so
// the view waits for the first page.
AppWebBrowser* StationPanel::view()
{
    if (m_view)
        return m_view;
    m_view = new StationPanelWebView(this);
    m_view->setObjectName(QStringLiteral("lblInfo"));
    // The page is built from station records: none of it may run script.
    m_view->page()->settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
    m_view->setHtml(QString(pageTemplate(font())).replace(QLatin1String("{BODY}"), QString()), QUrl());
    connect(m_view, &QT_EXT::WebBrowser::signal_linkClicked, this, &StationPanel::slot_linkClicked);
    placeView();
    m_view->show();
    return m_view;
}

// The shared record of the station, when it is this one, keeps it alive
// should the list beside the panel be refilled.
void StationPanel::setStation(Preset* station)
{
    if (const Preset::PresetPtr cached = station->sharedFromThis()) {
        setStation(cached);
        return;
    }
    showPage(station);
    m_stationHold.reset();
}

void StationPanel::setStation(const Preset::PresetPtr& station)
{
    showPage(station.data());
    m_stationHold = station;
}

void StationPanel::showPage(Preset* station)
{
    showLogo(station);
    QString page = pageTemplate(font());
    page.replace(QLatin1String("{BODY}"), stationBody(*station));
    view()->setHtml(page, QUrl());
    m_station = station;
    m_stationId = station->stationId();
}

void StationPanel::followStationChange(const QString& stationId)
{
    if (m_stationId.isEmpty() || (!stationId.isEmpty() && stationId != m_stationId))
        return;
    const Preset::PresetPtr cached = PresetCache::find(m_stationId);
    const Preset::PresetPtr record = cached ? cached : m_stationHold;
    if (record)
        setStation(record);
}

// A favourite shows its stored picture or the default logo at once; other
// stations load their logo address into the label.
void StationPanel::showLogo(Preset* station)
{
    // A logo still coming for the station shown before would land on this one.
    m_logo->cancelImage();
    if (!station->isFavorite()) {
        const QString address = station->logoPath(false);
        if (address.isEmpty())
            m_logo->clearLabel();
        else
            m_logo->setImage(address, 0, 0);
        return;
    }
    QPixmap pixmap = station->logo();
    if (pixmap.isNull()) {
        const QString file = station->logoPath(true);
        if (!file.isEmpty())
            pixmap.load(file);
    }
    if (pixmap.isNull()) {
        const QString address = station->logoPath(false);
        if (!address.isEmpty())
            m_logo->setImage(address, 0, 0);
    }
    if (pixmap.isNull())
        pixmap.load(kPanelDefaultLogo);
    if (!pixmap.isNull())
        m_logo->setPixmap(pixmap);
}

// An internal link runs a station command and keeps its accept flag; any
// other link opens outside and never replaces the page.
void StationPanel::slot_linkClicked(const QUrl& url, bool& accept)
{
    const QString text = url.toString(QUrl::FullyEncoded);
    if (text.startsWith(kLinkPrefix)) {
        const QString link = text.mid(kLinkPrefix.size());
        const int split = link.indexOf(QLatin1Char('_'));
        if (split > 0) {
            QString argument = link.mid(split + 1);
            if (argument.startsWith(QLatin1Char('/')))
                argument.remove(0, 1);
            runCommand(link.left(split).toLower(), QUrl::fromPercentEncoding(argument.toUtf8()));
        }
    } else {
        openOutsideLink(url.toString());
        accept = false;
    }
    if (m_station)
        emit signal_streamChanged(m_station);
}

// The command acts on the station shown; the id written into the link is
// not consulted.
void StationPanel::runCommand(const QString& command, const QString& argument)
{
    qCDebug(lcPanes) << "station page command" << command;
    StationCommands* window = StationCommands::instance();
    if (!m_station)
        return;
    if (command == QLatin1String("play"))
        playStream(argument);
    else if (!window)
        return;
    else if (command == QLatin1String("editschedule"))
        window->editStationSchedules(m_station);
    else if (command == QLatin1String("searchcountry"))
        showCountryMenu(argument);
    else if (command == QLatin1String("search")) {
        QString genre = argument;
        CLangManager::instance().genreToLocal(genre);
        if (StationSearch* search = StationSearch::instance())
            search->searchDirectory(genre);
    } else if (command == QLatin1String("menu")) {
        if (m_stationList)
            window->showStationMenu(m_station, m_stationList, true);
    } else if (command == QLatin1String("edit"))
        window->showStationProperties(m_station, false);
    else if (command == QLatin1String("schedule"))
        window->addStationSchedule(m_station);
    else if (command == QLatin1String("onnow"))
        window->requestOnNow(m_station, this);
    else if (command == QLatin1String("update")) {
        if (StationFavorites* favorites = StationFavorites::instance())
            favorites->updateFavorite(m_station, true);
    }
}

// Ids are compared without case: older pages wrote them in the host part
// of the address, which comes back in lower case.
void StationPanel::playStream(const QString& streamId)
{
    for (const Preset::StreamPtr& stream : m_station->streams()) {
        if (stream->streamId().compare(streamId, Qt::CaseInsensitive) == 0) {
            m_station->setCurrentStream(stream->streamId());
            if (OpenStreams* streams = OpenStreams::instance())
                streams->connectStation(*m_station);
            if (StationCommands* window = StationCommands::instance())
                window->slot_streamUpdated(m_station);
            return;
        }
    }
}

void StationPanel::showCountryMenu(const QString& country)
{
    QMenu menu(this);
    QAction* search = menu.addAction(tr("Search"));
    menu.addSeparator();
    QAction* localTime = menu.addAction(tr("Show local time"));
    QAction* chosen = menu.exec(QCursor::pos());
    const QString english = CLangManager::instance().countryToEnglish(country);
    StationSearch* window = StationSearch::instance();
    if (chosen == search && window)
        window->searchCountry(english, false);
    else if (chosen == localTime)
        showLocalTime(english);
}

void StationPanel::showLocalTime(const QString& country)
{
    const NS_COUNTRIES::CountryApp* found = AppSettings::instance().countriesFile().findCountry(country);
    if (!found)
        return;
    HelpDlg dialog(this, AppSettings::instance().worldTimePageUrl(found->GetCode()));
    dialog.exec();
}

// TuneIn pages open in the companion browser.
void StationPanel::openOutsideLink(const QString& url)
{
    const QString tuneInHost = QUrl(AppSettings::instance().tuneInSiteUrl()).host();
    if (!tuneInHost.isEmpty() && url.indexOf(tuneInHost) > 0) {
        if (StationSearch* window = StationSearch::instance())
            window->openRadioTimeLink(url);
        return;
    }
    QT_EXT::openUrl(url);
}

void StationPanel::requestOnNow(Preset* station)
{
    Preset* record = startOnNow(station);
    if (!record)
        return;
    m_quietLookUps.remove(record);
    station->setInfoHtml(tr("Downloading") + QStringLiteral("..."));
    if (station == m_station)
        setOnNowText(station->infoHtml());
}

// The on-now service is another host than the directory's: when it cannot
// be reached, every station shown would say so.
void StationPanel::lookUpOnNow(Preset* station)
{
    if (Preset* record = startOnNow(station))
        m_quietLookUps.insert(record);
}

// The service holds the station it writes its answer into until then: the
// caller's record, shared with whoever holds it, so the answer reaches it;
// a record no one shares is copied, as its owner may free it before the
// answer comes. Null when no look-up started.
Preset* StationPanel::startOnNow(Preset* station)
{
    if (!station)
        return nullptr;
    Preset::PresetPtr record = station->sharedFromThis();
    if (!record)
        record = Preset::PresetPtr::create(*station);
    if (!m_scheduleInfo.requestMini(record))
        return nullptr;
    if (record.data() != station)
        m_onNowCopies.insert(record.data(), station);
    return record.data();
}

// An answer for a station no longer shown would land under another one.
void StationPanel::slot_scheduleInfoReady(Preset* answered)
{
    const bool unasked = m_quietLookUps.remove(answered);
    Preset* station = m_onNowCopies.take(answered);
    if (!station)
        station = answered;
    if (station && station == m_station && !(unasked && m_scheduleInfo.hasFailed(answered)))
        setOnNowText(answered->infoHtml());
}

void StationPanel::setOnNowText(const QString& html)
{
    if (!m_view || !m_view->page() || !m_view->page()->currentFrame())
        return;
    QWebElement cell = m_view->page()->currentFrame()->findFirstElement(QStringLiteral("#idOnNow"));
    if (!cell.isNull())
        cell.setInnerXml(html);
}

void StationPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = event->size().width();
    m_line->setGeometry(0, 0, w, 3);
    m_line2->setGeometry(0, m_logo->geometry().bottom() + 2, w, 3);
    const int left = (w - kLogoSize) / 2;
    m_logo->setGeometry(left > kLogoSize ? 28 : left, 6, kLogoSize, kLogoSize);
    if (m_view)
        placeView();
}

// Below the second line, in the rest of the panel.
void StationPanel::placeView()
{
    const int top = m_line2->geometry().bottom() + 2;
    m_view->setGeometry(0, top, width(), qMax(0, height() - top));
}
