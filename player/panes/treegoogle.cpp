/*
 * Searches a text with the service and writes the answers into the search page through the page's
 * own script functions. search() sees that the page is loaded, startSearch() tells the page's
 * script, and askService() sends one request per result area; slot_resultsFinished() finds the
 * area by the request's id and writes results or a failure there. Links take another path:
 * handleNavigation() separates video links from the rest, and the actions of the video menu work
 * on the address it leaves in m_videoUrl.
 */
#include "player/panes/treegoogle.h"

#include "player/music/musicwindow.h"
#include "player/music/windowstatus.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "player/storage/video.h"
#include "qtextlib/googleimages.h"
#include "qtextlib/json.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QNetworkRequest>
#include <QUrl>
#include <QWebPage>
#include <QWebSettings>

namespace {

const QString kSearchPage = QStringLiteral("qrc:/Saffrel/Resources/google_wide.html");
const int kLoadingMessageMs = 5000;
const QString kVideoLink = QStringLiteral("watch?v=");

// The service's search of each result area of the page.
struct ResultArea
{
    const char* element;
    const char* service;
};

// The element names go into the script calls between plain quotes, unescaped, so they must contain
// no quote or backslash.
const ResultArea kResultAreas[] = {
    {"id_web", "web"},
    {"id_videos", "video"},
    {"id_blog", "blogs"},
    {"id_images", "images"},
};

// Takes the first name that has a non-empty value, so the order of the names is the order of
// preference. With unescapedUrl missing and postUrl set, the link is postUrl and url is not looked
// at. If none has a value the text is empty.
QString firstOf(const QVariantMap& result, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        QString text = result.value(QLatin1String(name)).toString();
        if (!text.isEmpty()) {
            QT_EXT::unescapeHtmlEntities(text);
            return text;
        }
    }
    return QString();
}

// One result as the page writes it. Every text goes in as an escaped
// literal: the answers are anyone's text.
QString pageResult(const QVariantMap& result)
{
    // The three texts go in with a single arg() call, which replaces all markers in one pass. With
    // chained calls a title containing "%2" would swallow the link.
    return QStringLiteral("{title:%1,link:%2,thumbnail:%3}")
        .arg(QT_EXT::scriptStringLiteral(firstOf(result, {"titleNoFormatting", "title"})),
             QT_EXT::scriptStringLiteral(firstOf(result, {"unescapedUrl", "postUrl", "url"})),
             QT_EXT::scriptStringLiteral(firstOf(result, {"tbUrl"})));
}

QString serviceUrl(const char* service, const QString& text)
{
    // Encoding the text keeps it inside the q parameter: "rock & roll" goes out as
    // "rock%20%26%20roll", where a bare ampersand would start a new parameter.
    return AppSettings::instance().allInOneSearchUrl() + QStringLiteral("/ajax/services/search/")
           + QLatin1String(service) + QStringLiteral("?v=1.0&rsz=small&q=")
           + QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

TreeGoogle::TreeGoogle(QWidget* parent, bool openLinksHere)
    : AppWebBrowser(parent)
    , m_openLinksHere(openLinksHere)
{
    connect(page(), &QWebPage::downloadRequested, this, &TreeGoogle::slot_downloadRequested);
    page()->settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    page()->settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    m_openHereAction = createAction(tr("Open here"), &TreeGoogle::slot_actionOpen);
    m_browserAction = createAction(tr("View in default browser"), &TreeGoogle::slot_actionBrowser);
    m_vlcAction = createAction(tr("View in VLC player"), &TreeGoogle::slot_actionVLCPlayer);
    m_playerAction = createAction(tr("View in mini player"), &TreeGoogle::slot_actionPlayer);
    m_bookmarkAction = createAction(tr("Add to bookmarks"), &TreeGoogle::slot_actionBookmark);
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &TreeGoogle::slot_resultsFinished);
}

// The view owns the action, so the menu made for each click only borrows it and can be destroyed
// without it.
QAction* TreeGoogle::createAction(const QString& text, void (TreeGoogle::*slot)())
{
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// The flag of the base is also the mark that the page was asked for.
void TreeGoogle::enableStatusMessages()
{
    if (areStatusMessagesEnabled())
        return;
    // The base call comes before load(), so that a second call already returns above and does not
    // load the page again.
    AppWebBrowser::enableStatusMessages();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    load(QUrl(kSearchPage));
    if (WindowStatus* window = WindowStatus::instance())
        window->showStatusMessage(tr("Loading") + QStringLiteral("..."), kLoadingMessageMs);
    QApplication::restoreOverrideCursor();
}

// The search page's load ends with the text kept while it loaded.
void TreeGoogle::search(const QString& text, bool startNow)
{
    enableStatusMessages();
    if (text.isEmpty() || text == m_searchText)
        return;
    // The first text is kept even without startNow, because onLoadFinished() searches whatever is
    // stored here.
    if (m_searchText.isEmpty())
        m_searchText = text;
    // A later text replaces the stored one only when it is searched at once.
    if (isPageLoaded() && startNow) {
        m_searchText = text;
        startSearch(text);
    }
}

void TreeGoogle::startSearch(const QString& text)
{
    // When the script call reports failure no request is sent, as the answers could not be written
    // into the page either.
    if (!runJavaScript(QStringLiteral("startSearch(%1);").arg(QT_EXT::scriptStringLiteral(text))))
        return;
    askService(text);
}

// Answers of an earlier search are dropped: their ids are forgotten first.
void TreeGoogle::askService(const QString& text)
{
    // Should abortAll() report the requests it ends, slot_resultsFinished() must find no area for
    // them, or it would write their failures into the areas of the new search.
    m_pendingAreas.clear();
    m_http.abortAll();
    for (const ResultArea& area : kResultAreas) {
        const int id = m_http.get(serviceUrl(area.service, text), false);
        // An id of 0 means the request did not start. No answer will come for it, so the reason is
        // written at once.
        if (id != 0)
            m_pendingAreas.insert(id, QLatin1String(area.element));
        else
            showFailure(QLatin1String(area.element), m_http.lastError());
    }
}

void TreeGoogle::slot_resultsFinished(const QT_EXT::QHttpExt::httpInfo* record)
{
    // take() removes the entry, so each request writes to its area at most once. A missing record
    // or an unknown id gives an empty area and ends here.
    const QString area = record ? m_pendingAreas.take(record->id) : QString();
    if (area.isEmpty())
        return;
    if (record->error)
        showFailure(area, record->errorText);
    else
        showResults(area, record->text);
}

// Which service failed and what to do, not only the network's words.
void TreeGoogle::showFailure(const QString& area, const QString& error)
{
    // fromUserInput() also accepts an address without a scheme, where a plain QUrl would find no
    // host to name.
    const QString host = QUrl::fromUserInput(AppSettings::instance().allInOneSearchUrl()).host();
    showMessage(area, tr("The search service (%1) did not answer: %2. Check the connection to the internet, "
                         "then search again.")
                          .arg(host, error));
}

void TreeGoogle::showMessage(const QString& area, const QString& text)
{
    runJavaScript(QStringLiteral("showMessage('%1', %2);").arg(area, QT_EXT::scriptStringLiteral(text)));
}

// Two results become one call with an array of two objects, separated by a comma. With nothing
// found the array is empty and the page is still called, so its script learns that the area has
// been answered.
void TreeGoogle::showResults(const QString& area, const QString& answer)
{
    QList<QVariantMap> found;
    QT_EXT::GoogleImages::findResults(QT_EXT::parseJson(answer), found);
    QStringList results;
    for (const QVariantMap& result : qAsConst(found))
        results << pageResult(result);
    runJavaScript(QStringLiteral("showResults('%1', [%2]);").arg(area, results.join(QLatin1Char(','))));
}

void TreeGoogle::onLoadStarted()
{
    qCDebug(lcPanes) << "TreeGoogle::onLoadStarted()";
}

void TreeGoogle::onLoadFinished(bool)
{
    qCDebug(lcPanes) << "TreeGoogle::onLoadfinished()";
    // This runs after every load, so a page loaded again gets the stored search again.
    if (!m_searchText.isEmpty())
        startSearch(m_searchText);
}

// With m_openLinksHere an ordinary link leaves accept as the caller set it; without it the link
// goes to the desktop and the view must not follow. For a video link the menu decides.
void TreeGoogle::handleNavigation(const QUrl& url, bool& accept)
{
    const QString text = url.toString();
    if (!text.contains(kVideoLink)) {
        if (m_openLinksHere)
            return;
        QT_EXT::openUrl(text);
        accept = false;
        return;
    }
    // Stored before the menu runs, because the actions' slots take no argument and read the
    // address from here.
    m_videoUrl = text;
    accept = execVideoMenu();
}

bool TreeGoogle::execVideoMenu()
{
    QMenu menu(this);
    if (m_openLinksHere) {
        menu.addAction(m_openHereAction);
        menu.addSeparator();
    }
    menu.addAction(m_browserAction);
    menu.addSeparator();
    menu.addAction(m_vlcAction);
    menu.addSeparator();
    menu.addAction(m_playerAction);
    menu.addSeparator();
    menu.addAction(m_bookmarkAction);
    QT_EXT::setMenuAccelerators(menu.actions(), false);
    // exec() returns after the chosen action's slot has run. Only "Open here" gives true; any
    // other action or a dismissed menu, which returns null, keeps the view on its page.
    return menu.exec(QCursor::pos()) == m_openHereAction;
}

// Nothing to do: the result of execVideoMenu() already lets the view follow the link.
void TreeGoogle::slot_actionOpen() {}

void TreeGoogle::slot_actionBrowser()
{
    if (MusicWindow* window = MusicWindow::instance())
        window->openVideoUrl(m_videoUrl, MusicWindow::VideoInBrowser);
}

void TreeGoogle::slot_actionVLCPlayer()
{
    MusicWindow* window = MusicWindow::instance();
    // A false result means that VLC did not take the video, and the browser gets it instead.
    if (window && !window->openVideoUrl(m_videoUrl, MusicWindow::VideoInVlc))
        window->openVideoUrl(m_videoUrl, MusicWindow::VideoInBrowser);
}

void TreeGoogle::slot_actionPlayer()
{
    MusicWindow* window = MusicWindow::instance();
    // The same fallback to the browser as for VLC.
    if (window && !window->openVideoUrl(m_videoUrl, MusicWindow::VideoInPlayer))
        window->openVideoUrl(m_videoUrl, MusicWindow::VideoInBrowser);
}

// Only the video site's own watch pages name a video, and only an id the
// video record takes goes on.
void TreeGoogle::slot_actionBookmark()
{
    const QString watchPage = AppSettings::instance().youTubeSiteUrl() + QStringLiteral("/watch");
    QString id;
    const int start = m_videoUrl.indexOf(kVideoLink, 0, Qt::CaseInsensitive);
    // The id runs from behind "watch?v=" to the next ampersand: "watch?v=abc&t=10" gives "abc". An
    // address of another site leaves it empty.
    if (start >= 0 && m_videoUrl.contains(watchPage, Qt::CaseInsensitive))
        id = m_videoUrl.mid(start + kVideoLink.size()).section(QLatin1Char('&'), 0, 0);
    MusicWindow* window = MusicWindow::instance();
    if (window && Video::isValidId(id))
        window->addVideoToWishList(id);
    else
        QT_EXT::showPlainInformation(tr("Video not found"));
}

void TreeGoogle::slot_downloadRequested(const QNetworkRequest& request)
{
    // No download is started; the user only sees the address.
    QT_EXT::showPlainInformation(request.url().toString());
}
