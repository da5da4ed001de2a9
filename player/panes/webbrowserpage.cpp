/*
 * Writes HTML pages whose links call back into the program, and runs those links. Templates are
 * filled by replacing placeholders, with commandLink encoding a command and its argument into an
 * address. A click comes back through handleNavigation to handleCommand, which splits the address
 * with parseCommandUrl and calls the matching virtual method. The simple pages go through
 * showHeaderPage, and the menus pass the chosen action to a slot that hands it to a subclass hook.
 */
#include "player/panes/webbrowserpage.h"

#include "player/storage/htmlpagehead.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QUrl>
#include <QWebElement>

namespace {

const int kPageBufferCapacity = 524288;
const QLatin1Char kCommandSeparator('_');
// "_" separates the parts of a command link, so the argument encodes it.
const QByteArray kEncodedInArgument("_");

// Placeholders by their text: each one becomes a QString once.
const QString& placeholderText(const char* placeholder)
{
    static QHash<QByteArray, QString> cache;
    // The raw-data key avoids a copy for the lookup only; the insert below makes a deep copy, so
    // the cache never depends on the caller's bytes.
    const QByteArray key = QByteArray::fromRawData(placeholder, int(qstrlen(placeholder)));
    auto found = cache.constFind(key);
    if (found == cache.constEnd())
        found = cache.insert(QByteArray(placeholder), QString::fromLatin1(placeholder));
    return found.value();
}

} // namespace

WebBrowserPage::WebBrowserPage(QWidget* parent)
    : AppWebBrowser(parent)
    , m_clearAllFiltersAction(new QAction(tr("Clear All Filters"), this))
{
    m_pageBuffer.reserve(kPageBufferCapacity);
}

// Rounds up, and gives one page even for no rows. With 10 rows a page, 20 rows make 2 pages and 21
// make 2 + 1 = 3. The rows per page must not be zero, since they are the divisor.
int WebBrowserPage::pageCount(int rows) const
{
    if (rows <= m_rowsPerPage)
        return 1;
    return rows / m_rowsPerPage + (rows % m_rowsPerPage ? 1 : 0);
}

void WebBrowserPage::pagesHtml(QString& page, int pageCount, int currentPage)
{
    QString bar = QStringLiteral("<table class=\"page\" cellpadding=\"4\"><tr><td><b>") + tr("Pages")
                  + QStringLiteral(": </b></td>");
    for (int n = 1; n <= pageCount; ++n) {
        QString cell = n == currentPage
                           ? QStringLiteral("<a href=\"{PAGE_CMD}\" title=\"%1\" class=\"clsSelPage\">[%2]</a>")
                           : QStringLiteral("<a href=\"{PAGE_CMD}\" title=\"%1\"><u>%2</u></a>");
        // Both values go in with one arg call, so a "%2" in a title stays text. htmlText also
        // escapes "{", so a title cannot hold the placeholder that the next step replaces.
        cell = cell.arg(htmlText(pageTitle(n)), QString::number(n));
        commandUrl(cell, "{PAGE_CMD}", LinkCommand::Page, QString::number(n));
        bar += QStringLiteral("<td>") + cell + QStringLiteral("</td>");
    }
    // The extra cell is inserted as HTML, unescaped, so whoever sets it must escape any outside
    // text in it.
    if (!m_pagingExtraCell.isEmpty())
        bar += QStringLiteral("<td>") + m_pagingExtraCell + QStringLiteral("</td>");
    bar += QStringLiteral("</tr></table>");
    page.replace(m_pagingPlaceholder, bar);
}

// Does nothing here: page links and setRowsPerPage have an effect only where a subclass overrides
// it.
void WebBrowserPage::showPage(int, bool) {}

void WebBrowserPage::handleCommand(const QString& url, bool* accept)
{
    if (!isCommandUrl(url)) {
        QT_EXT::openUrl(url);
        *accept = false;
        return;
    }
    QString command;
    QString argument;
    parseCommandUrl(url, &command, &argument);
    // An argument that is no number turns into page 0. A command without a case leaves accept as
    // it came, and handleNavigation then refuses the link.
    switch (linkCommandOf(command)) {
    case LinkCommand::Page: showPage(int(argument.toUInt()), true); break;
    case LinkCommand::Sort: showSortMenu(argument); break;
    case LinkCommand::Filter: showFilterMenu(argument); break;
    case LinkCommand::ClearFilters: clearAllFilters(); break;
    default: return;
    }
    *accept = false;
}

void WebBrowserPage::commandUrl(QString& html, const char* placeholder, LinkCommand command, const QString& argument)
{
    fillTemplate(html, placeholder, commandLink(command, argument));
}

void WebBrowserPage::elementId(QString& html, const char* placeholder, const QString& prefix, const QString& key)
{
    fillTemplate(html, placeholder, elementIdOf(prefix, key));
}

QString WebBrowserPage::pageTitle(int)
{
    return QString();
}

bool WebBrowserPage::isFilterActive() const
{
    return false;
}

// The argument is the whole rest of the link: its own "_" arrive encoded.
void WebBrowserPage::parseCommandUrl(const QString& url, QString* command, QString* argument) const
{
    if (!isCommandUrl(url))
        return;
    // indexOf gives -1 when no separator follows the address, so the sum is 0 exactly then. After
    // the address, "_cmd3_a%5Fb" gives the command "cmd3" and the argument "a_b"; without a second
    // separator the argument is empty.
    const int commandStart = url.indexOf(kCommandSeparator, kInternalLinkAddress.size()) + 1;
    if (commandStart == 0)
        return;
    const int commandEnd = url.indexOf(kCommandSeparator, commandStart);
    *command = url.mid(commandStart, commandEnd < 0 ? -1 : commandEnd - commandStart);
    *argument = commandEnd < 0 ? QString() : QUrl::fromPercentEncoding(url.mid(commandEnd + 1).toUtf8());
}

void WebBrowserPage::clearPage()
{
    showHeaderPage(QString());
}

void WebBrowserPage::showBody(const QString& body)
{
    showHeaderPage(body);
}

void WebBrowserPage::showNothingFound()
{
    showHeaderPage(tr("Nothing found"));
}

void WebBrowserPage::showLoading()
{
    // The default title is made on first use and then kept; setting an empty title brings it back.
    // updateLoadingText finds the element by the id written here.
    if (m_loadingTitle.isEmpty())
        m_loadingTitle = tr("Loading") + QStringLiteral("...");
    showHeaderPage(QStringLiteral("<div id=\"idLoadingMess\" style=\"display:inline\">%1</div>").arg(m_loadingTitle));
}

void WebBrowserPage::updateLoadingText(const QString& text, bool addEllipsis)
{
    const QString selector = QStringLiteral("#idLoadingMess");
    QWebElement document = documentElement();
    if (document.isNull())
        return;
    QWebElement message = document.findFirst(selector);
    if (message.isNull()) {
        clearPage();
        message = document.findFirst(selector);
        if (message.isNull())
            return;
    }
    // setInnerXml parses its input as markup, so the text has to be escaped first.
    message.setInnerXml(htmlText(text) + (addEllipsis ? QStringLiteral("...") : QString()));
}

// Shows the HTML as given, without the page head and without the setLoading call that
// showHeaderPage makes.
void WebBrowserPage::setPageHtml(const QString& html)
{
    setHtml(html, QUrl());
}

void WebBrowserPage::showFilterMenu(const QString&)
{
    // With a filter active, the same link clears the filters instead of opening the menu.
    if (isFilterActive()) {
        clearAllFilters();
        return;
    }
    QMenu menu(this);
    for (auto it = m_filterMenus.cbegin(); it != m_filterMenus.cend(); ++it) {
        // addMenu takes no ownership of a submenu, so the stored menus outlive this local one.
        // Each entry carries its key as data, by which prepareFilterAction can tell the menus
        // apart.
        QAction* entry = menu.addMenu(it.value());
        entry->setData(it.key());
        prepareFilterAction(entry);
    }
    // The top menu also reports actions triggered in its submenus, so one connection is enough; it
    // ends with the local menu.
    connect(&menu, &QMenu::triggered, this, &WebBrowserPage::slot_FilterSubMenu);
    runMenu(menu);
}

void WebBrowserPage::showSortMenu(const QString&)
{
    QMenu menu(this);
    menu.addActions(m_sortActions);
    connect(&menu, &QMenu::triggered, this, &WebBrowserPage::slot_SortMenu);
    runMenu(menu);
}

void WebBrowserPage::sortActionTriggered(QAction*) {}

void WebBrowserPage::prepareFilterAction(QAction*) {}

void WebBrowserPage::filterActionTriggered(QAction*) {}

void WebBrowserPage::clearAllFilters() {}

void WebBrowserPage::fillTemplate(QString& html, const char* placeholder, const QString& value)
{
    html.replace(placeholderText(placeholder), value);
}

QString WebBrowserPage::resourceBaseUrl(const QString& name) const
{
    return QStringLiteral("qrc:/Saffrel/Resources/") + name;
}

// "_" is an unreserved character that toPercentEncoding would leave alone, so it is named
// explicitly: the argument "a_b" becomes "a%5Fb".
QString WebBrowserPage::commandLink(const QString& command, const QString& argument)
{
    return kInternalLinkAddress + kCommandSeparator + command + kCommandSeparator
           + QString::fromLatin1(QUrl::toPercentEncoding(argument, QByteArray(), kEncodedInArgument));
}

QString WebBrowserPage::commandLink(LinkCommand command, const QString& argument)
{
    return commandLink(linkCommandText(command), argument);
}

QString WebBrowserPage::elementIdOf(const QString& prefix, const QString& key)
{
    return prefix + kCommandSeparator + QString::fromLatin1(QUrl::toPercentEncoding(key));
}

bool WebBrowserPage::isCommandUrl(const QString& url)
{
    return url.startsWith(kInternalLinkAddress);
}

QString WebBrowserPage::htmlText(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    // These replacements follow toHtmlEscaped, which would otherwise escape the "&" of the
    // entities they insert.
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    escaped.replace(QLatin1Char('{'), QLatin1String("&#123;"));
    return escaped;
}

QString WebBrowserPage::scriptText(const QString& text)
{
    QString literal;
    literal.reserve(text.size() + 2);
    literal += QLatin1Char('\'');
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\'') || c == QLatin1Char('"'))
            literal += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x20 || c == QLatin1Char('<') || c == QLatin1Char('>') || c.unicode() == 0x2028
                 || c.unicode() == 0x2029)
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            literal += c;
    }
    literal += QLatin1Char('\'');
    return literal;
}

void WebBrowserPage::setRowsPerPage(int rows, bool show)
{
    if (rows == m_rowsPerPage)
        return;
    m_rowsPerPage = rows;
    // The current page is 0 until one has been set, while page numbers start at 1.
    if (show && isPageLoaded())
        showPage(qMax(m_currentPage, 1), true);
}

// Command links never leave the program, whether or not a command ran.
void WebBrowserPage::handleNavigation(const QUrl& url, bool& accept)
{
    const QString text = url.toString(QUrl::FullyEncoded);
    handleCommand(text, &accept);
    if (isCommandUrl(text))
        accept = false;
}

void WebBrowserPage::slot_SortMenu(QAction* action)
{
    sortActionTriggered(action);
}

void WebBrowserPage::slot_FilterSubMenu(QAction* action)
{
    // Tests for null rather than zero, so an action whose data is the number 0 still reaches
    // filterActionTriggered.
    if (action->data().isNull())
        clearAllFilters();
    else
        filterActionTriggered(action);
}

void WebBrowserPage::showHeaderPage(const QString& body)
{
    // Called before setHtml, so that the load is already marked as the program's own when it
    // begins.
    setLoading();
    setHtml(htmlPageHead(font()).replace(QLatin1String("{BODY}"), body), QUrl());
}

void WebBrowserPage::runMenu(QMenu& menu)
{
    QT_EXT::setMenuAccelerators(menu.actions(), false);
    // exec returns only once the menu is closed, which lets the callers keep their menus on the
    // stack.
    menu.exec(QCursor::pos());
}
