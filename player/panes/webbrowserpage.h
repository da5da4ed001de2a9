#pragma once

#include "player/dialogs/appwebbrowser.h"
#include "player/panes/stationlistids.h"

#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMenu;

// The base of the program's HTML list views: pages the program writes from
// templates with "{PLACEHOLDER}" markers, command links on the internal
// link address that run commands instead of navigating, paging, the simple
// pages (empty, "Nothing found", loading) and the sort and filter menus,
// whose behaviour subclasses supply. Any other link opens in the user's
// browser. GUI thread only.
//
// A command link is kInternalLinkAddress, "_", the command ("cmd" and its
// LinkCommand number), "_" and the argument, percent-encoded so that it
// comes back whole.
class WebBrowserPage : public AppWebBrowser
{
    Q_OBJECT
public:
    explicit WebBrowserPage(QWidget* parent = nullptr);

    // ---- extension points ----------------------------------------------------
    // The only virtual operations. TreeStationView supplies paging, sorting
    // and filtering (showPage, pageTitle, isFilterActive, clearAllFilters,
    // the sort and filter menus), TreeNewStationsView sortActionTriggered
    // again; WeatherBrowserPage replaces handleCommand.
    virtual void showPage(int page, bool force);
    // The tool tip of a page's link in the paging bar.
    virtual QString pageTitle(int page);
    virtual bool isFilterActive() const;
    virtual void clearAllFilters();
    virtual void showFilterMenu(const QString& filterId);
    virtual void showSortMenu(const QString& sortId);
    virtual void sortActionTriggered(QAction* action);
    virtual void prepareFilterAction(QAction* action);
    virtual void filterActionTriggered(QAction* action);
    // Runs a command link, or opens any other address in the browser;
    // clears accept for what it handled.
    virtual void handleCommand(const QString& url, bool* accept);

    // ---- pages and links ----------------------------------------------------------
    int pageCount(int rows) const;
    // Puts the paging bar in place of every pagingPlaceholder of the page.
    void pagesHtml(QString& page, int pageCount, int currentPage);
    void commandUrl(QString& html, const char* placeholder, LinkCommand command, const QString& argument);
    void elementId(QString& html, const char* placeholder, const QString& prefix, const QString& key);
    // Outputs stay as they are for an address that is no command link.
    void parseCommandUrl(const QString& url, QString* command, QString* argument) const;
    void clearPage();
    void showBody(const QString& body);
    void showNothingFound();
    void showLoading();
    void updateLoadingText(const QString& text, bool addEllipsis);
    void setPageHtml(const QString& html);
    // Replaces every occurrence of the placeholder, a string literal.
    void fillTemplate(QString& html, const char* placeholder, const QString& value);
    QString resourceBaseUrl(const QString& name) const;

    // The command link of a command and its argument; every link the lists
    // write is made here.
    static QString commandLink(LinkCommand command, const QString& argument);
    // The same for a command's text as a link spells it.
    static QString commandLink(const QString& command, const QString& argument);
    static bool isCommandUrl(const QString& url);
    // The element id of a key: the prefix, "_" and the key percent-encoded,
    // so that the id is safe in attributes and scripts.
    static QString elementIdOf(const QString& prefix, const QString& key);
    // A text from outside as HTML text: markup, quotes and placeholder
    // braces escaped.
    static QString htmlText(const QString& text);
    // A text as a quoted JavaScript string literal.
    static QString scriptText(const QString& text);

    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { m_currentPage = page; }
    int rowsPerPage() const { return m_rowsPerPage; }
    // An unchanged value does nothing; a new one shows the page again when
    // show is set and a page has loaded.
    void setRowsPerPage(int rows, bool show);
    int firstRow(int page) const { return (page - 1) * m_rowsPerPage; }

    QList<QAction*>& sortActions() { return m_sortActions; }
    QHash<int, QMenu*>& filterMenus() { return m_filterMenus; }
    const QHash<int, QMenu*>& filterMenus() const { return m_filterMenus; }
    QAction* clearAllFiltersAction() const { return m_clearAllFiltersAction; }
    void setPagingExtraCell(const QString& html) { m_pagingExtraCell = html; }
    void setLoadingTitle(const QString& title) { m_loadingTitle = title; }
    QString pagingPlaceholder() const { return m_pagingPlaceholder; }

protected:
    void handleNavigation(const QUrl& url, bool& accept) override;
    QString& pageBuffer() { return m_pageBuffer; }

protected slots:
    void slot_SortMenu(QAction* action);
    // An action without data clears all filters.
    void slot_FilterSubMenu(QAction* action);

private:
    // The page header with the body filled in, marked as the program's load.
    void showHeaderPage(const QString& body);
    void runMenu(QMenu& menu);

    QList<QAction*> m_sortActions;
    QHash<int, QMenu*> m_filterMenus;
    QString m_pagingExtraCell;
    QString m_loadingTitle;
    QString m_pageBuffer;
    QAction* m_clearAllFiltersAction;
    int m_currentPage = 0;
    int m_rowsPerPage = 10;
    QString m_pagingPlaceholder = QStringLiteral("{REFRESH}");
};
