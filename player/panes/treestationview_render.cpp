// Putting a page of the HTML station list together: the page head filled
// with colours and fonts, the header row that sorts and filters, the rows
// of the page, the paging bar and the titles of its links.

#include "player/panes/treestationview.h"

#include "player/panes/stationviewtemplates.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "qtextlib/stringhash.h"

#include <QNetworkAccessManager>
#include <QWebPage>

namespace {

// This family is swapped for the one below in the page body only. The table styles keep the view's
// own family name.
const QString kDialogFont = QStringLiteral("MS Shell Dlg 2");
const QString kBodyFontForDialogFont = QStringLiteral("Arial");
// Written in lower case because QColor::name returns lower case hex digits and pageTemplate
// compares the two as text.
const QString kWhite = QStringLiteral("#ffffff");
const int kLogoColumnExtra = 2;

// Ties a column's title to its sort and its filter. The title is the untranslated source text,
// which headerRowHtml translates.
struct HeaderColumn
{
    const char* title;
    SortId sortId;
    FilterId filterId;
};
// The order here is the order of the header cells from left to right, so the cells that
// stationRowHtml writes have to follow it.
const HeaderColumn kHeaderColumns[] = {
    {"Logo", SortId::Logo, FilterId::None},
    {"Name", SortId::Name, FilterId::NameOrFolder},
    {"Genre/Tags", SortId::Genre, FilterId::GenreAndTags},
    {"Country", SortId::Country, FilterId::Country},
    {"ST", SortId::StreamType, FilterId::StreamType},
    {"BR", SortId::Bitrate, FilterId::BitrateClass},
    {"MD", SortId::Metadata, FilterId::TrackInfo},
};

// The column names the filter titles use instead of the header's short ones.
const char* filterColumnName(FilterId filterId)
{
    // Null means that the filter has no longer name of its own, and headerCellHtml then uses the
    // column title.
    switch (filterId) {
    case FilterId::BitrateClass: return "Bitrate";
    case FilterId::StreamType: return "Stream Type";
    case FilterId::TrackInfo: return "Metadata";
    case FilterId::GenreAndTags: return "Genre";
    default: return nullptr;
    }
}

QString firstLetter(const QString& name)
{
    return name.left(1).toUpper();
}

} // namespace

// Builds the whole page in the page buffer and hands it to the view in one go. Pages count from 1.
// A page of 0 or less, or past the last one, changes nothing on screen, and neither does the
// current page unless force is set.
void TreeStationView::showPage(int page, bool force)
{
    // Only an unfiltered empty list gets the nothing found page. With a filter active, an empty
    // list goes on to the page checks below.
    if (m_currentList->isEmpty() && !isFilterActive()) {
        showNothingFound();
        return;
    }
    m_showComments = AppSettings::instance().GetShowComments();
    if ((page == currentPage() && !force) || page <= 0)
        return;
    const int count = stationCount();
    if (page > pageCount(count))
        return;
    // Must come before the HTML is built, because pageEndHtml asks currentPage for the paging bar.
    setCurrentPage(page);
    // Makes buildFilterMenus collect the values afresh the next time a filter menu is opened.
    m_filterValuesCollected = false;
    QString& buffer = pageBuffer();
    // The functions below only append, so anything left from the previous page would show up ahead
    // of the new one.
    buffer.resize(0);
    pageTemplate(buffer);
    setPagingExtraCell(QStringLiteral("%1 ").arg(count) + tr("Stations Found"));
    const int first = firstRow(page);
    if (first >= count)
        return;
    // With first at 50, 50 rows per page and 120 stations, index runs from 50 to 99. With only 80
    // stations it stops at 79.
    for (int index = first; index < count && index < first + rowsPerPage(); ++index) {
        Preset& station = *m_currentList->at(index);
        // A skipped station still uses up its place. The page gets shorter instead of borrowing a
        // row from the next one, and the row numbers keep the station's position in the list.
        if (!m_showBrowserOnlyStations && station.isBrowserOnly())
            continue;
        stationRowHtml(buffer, station, index + 1);
        station.setListPage(page);
    }
    pageEndHtml(buffer);
    appendPageFooter(buffer);
    appendPageTrailer(buffer);
    setPageHtml(buffer);
}

// Titles a paging link by the first and last station of its page, using the field the list is
// sorted by. A page that starts outside the list gets an empty title.
QString TreeStationView::pageTitle(int page)
{
    const int count = stationCount();
    const int first = firstRow(page);
    if (first < 0 || first >= count)
        return QString();
    // The last page may be partly filled. With first at 100, 50 rows per page and 120 stations,
    // this gives 119 and not 149.
    const int last = qMin(first + rowsPerPage() - 1, count - 1);
    const Preset& a = *m_currentList->at(first);
    const Preset& b = *m_currentList->at(last);
    const CLangManager& languages = CLangManager::instance();
    const QString dash = QStringLiteral(" - ");
    switch (m_sortColumn) {
    case 2:
        // The qualified name calls this class's own version directly, while the default branch
        // leaves the choice to the normal call.
        return TreeStationView::pageRangeTitle(m_currentList->at(first), m_currentList->at(last));
    case 3:
        // Countries are translated for display, whereas genres and stream types are shown as the
        // station holds them.
        return languages.countryToLocal(a.country()) + dash + languages.countryToLocal(b.country());
    case 4:
        return a.genre() + dash + b.genre();
    case 7:
        return a.currentStreamType() + dash + b.currentStreamType();
    case 8:
        return a.lastPlayedText(false) + dash + b.lastPlayedText(false);
    default:
        return pageRangeTitle(m_currentList->at(first), m_currentList->at(last));
    }
}

void TreeStationView::clearFilterHtml(QString& html)
{
    // Stays empty without an active filter. The placeholder is still filled, so that its name
    // never shows up in the page.
    QString link;
    if (isFilterActive()) {
        link = QLatin1String(StationViewTemplates::kClearFilterLink);
        // The empty argument sets this link apart from the one in a header cell, which carries the
        // number of its filter.
        commandUrl(link, "{FILTER_CLEAR_URL}", LinkCommand::ClearFilters, QString());
        fillTemplate(link, "{FILTER_CLEAR_TEXT}", htmlText(m_clearFiltersText));
        fillTemplate(link, "{FILTER_CLEAR_TITLE}",
                     htmlText(tr("The contents are currently filtered - click here to show all stations")));
    }
    fillTemplate(html, "{CLEAR_FILTER}", link);
}

// Abacus and Delta give A - D. Two names with the same initial still give both letters, as in A -
// A. If the last name is empty, only the first letter is left.
QString TreeStationView::pageRangeTitle(const PresetPtr& first, const PresetPtr& last)
{
    QString title = firstLetter(first->stationName());
    const QString lastLetter = firstLetter(last->stationName());
    if (!lastLetter.isEmpty())
        title += QStringLiteral(" - ") + lastLetter;
    return title;
}

// Appends one header cell, or nothing in the plain layout. It works on a copy of the cell template
// and adds it to html only when it is filled.
void TreeStationView::headerCellHtml(QString& html, const QString& title, SortId sortId, FilterId filterId)
{
    if (!m_tableLayout)
        return;
    QString cell = QLatin1String(StationViewTemplates::kHeaderCell);
    // The popup goes in first, so that placeholders it may bring along are filled by the calls
    // that follow.
    fillTemplate(cell, "{FILTER_IMAGE_URL}", QLatin1String(StationViewTemplates::kFilterPopup));
    QString sortImage;
    const QString filterNumber = QString::number(int(filterId));
    if (sortId == SortId::None) {
        fillTemplate(cell, "{SORT_URL}", QString());
    } else {
        // Only the column sorted by gets an arrow, up for order 1 and down for order 2. In other
        // cells the image text stays empty.
        if (int(sortId) == m_sortColumn)
            sortImage = QStringLiteral("<img src=\"%1\" class=\"clsSortImage\"/>")
                            .arg(resourceBaseUrl(m_sortOrder == 1 ? QStringLiteral("bullet_arrow_up.png")
                                                                  : QStringLiteral("bullet_arrow_down.png")));
        commandUrl(cell, "{SORT_URL}", LinkCommand::Sort, QString::number(int(sortId)));
    }
    commandUrl(cell, "{FILTER_URL}", LinkCommand::Filter, filterNumber);
    commandUrl(cell, "{FILTER_CLEAR_URL}", LinkCommand::ClearFilters, filterNumber);
    fillTemplate(cell, "{FILTER_TEXT}",
                 filterId == FilterId::None ? QString()
                               : QStringLiteral("<img src=\"%1\" class=\"clsFilterImage\"/>")
                                     .arg(resourceBaseUrl(QStringLiteral("filter.png"))));
    fillTemplate(cell, "{FILTER_CLEAR_TEXT}", QString());
    // An italic title marks a column whose filter is in use.
    const QString sortText = isFilterTypeActive(int(filterId)) ? QStringLiteral("<i>%1</i>").arg(htmlText(title))
                                                          : htmlText(title);
    const char* columnName = filterColumnName(filterId);
    // For the BR column the title ends in the translated word for Bitrate. The Name column has no
    // longer name, so its title, already translated, is used as it is.
    const QString filterTitle =
        m_clickToFilterText + tr(" by ") + (columnName ? tr(columnName) : title);
    fillTemplate(cell, "{SORT_IMAGE}", sortImage);
    fillTemplate(cell, "{SORT_TEXT}", sortText);
    // A click on the logo column shows or hides the logos and sorts nothing, so the sorting hint
    // is left out there.
    fillTemplate(cell, "{SORT_TITLE}", sortId == SortId::Logo ? QString() : htmlText(m_clickToSortText));
    fillTemplate(cell, "{FILTER_TITLE}", htmlText(filterTitle));
    fillTemplate(cell, "{FILTER_CLEAR_TITLE}", htmlText(m_clearFiltersText));
    fillTemplate(cell, "{SORT_CLASS}", QString());
    fillTemplate(cell, "{FILTER_CLASS}", QString());
    fillTemplate(cell, "{FILTER_CLEAR_CLASS}", QString());
    // The id is derived from the title passed in, which is translated for all columns but the logo
    // one. It therefore changes with the language of the program.
    fillTemplate(cell, "{ID_HEADER_FILTER}", QStringLiteral("idHeaderFilter_%1").arg(asciiStringHash101(title)));
    html += cell;
}

void TreeStationView::headerRowHtml(QString& html)
{
    html += QLatin1String("<tr>");
    for (const HeaderColumn& column : kHeaderColumns) {
        const QString title = column.sortId == SortId::Logo ? QLatin1String(column.title) : tr(column.title);
        headerCellHtml(html, title, column.sortId, column.filterId);
    }
    // Further columns come after the fixed ones and inside the same row.
    extraHeaderCells(html);
    html += QLatin1String("</tr>");
}

void TreeStationView::pageTemplate(QString& html)
{
    // A logo width of 32 makes a column of 34. The width is kept as text because it goes into the
    // HTML.
    m_logoColumnWidth = QString::number(m_logoWidth.toInt() + kLogoColumnExtra);
    createStationActions();
    QString page = QLatin1String(StationViewTemplates::kPage);
    clearFilterHtml(page);
    page += QLatin1String(m_tableLayout ? StationViewTemplates::kStationsTableStart
                                        : StationViewTemplates::kPlainTableStart);
    QString header;
    headerRowHtml(header);
    // The header goes in before the colours, fonts and sizes, so those replacements also reach any
    // placeholders inside the header cells.
    page.replace(QLatin1String("{HEADER}"), header);
    page.replace(QLatin1String("{BODY_COLOR_BACK}"), m_colors.list.background.name());
    page.replace(QLatin1String("{BODY_COLOR_TEXT}"), m_colors.list.foreground.name());
    page.replace(QLatin1String("{HEADER_COLOR_BACK}"), m_colors.header.background.name());
    page.replace(QLatin1String("{HEADER_COLOR_TEXT}"), m_colors.header.foreground.name());
    page.replace(QLatin1String("{LOGO_WIDTH}"), m_logoWidth);
    page.replace(QLatin1String("{LOGO_HEIGHT}"), m_logoHeight);
    page.replace(QLatin1String("{BORDER_RADIUS}"), QStringLiteral("4px"));
    const QFont& viewFont = font();
    const QString size = QStringLiteral("%1pt").arg(viewFont.pointSize());
    const QString family = viewFont.family();
    page.replace(QLatin1String("{BODY_FONT_FAMILY}"), family == kDialogFont ? kBodyFontForDialogFont : family);
    page.replace(QLatin1String("{BODY_FONT_SIZE}"), size);
    page.replace(QLatin1String("{TABLE_FONT_FAMILY}"), family);
    page.replace(QLatin1String("{TABLE_PAGE_FONT_FAMILY}"), family);
    page.replace(QLatin1String("{TABLE_FONT_SIZE}"), size);
    page.replace(QLatin1String("{TABLE_PAGE_FONT_SIZE}"), size);
    page.replace(QLatin1String("{PLAY_IMAGE}"), m_playImageUrl);
    page.replace(QLatin1String("{PLAY_OVER_IMAGE}"), m_playOverImageUrl);
    // On a white list the rows are parted by light dotted lines. Any other background gets solid,
    // darker ones.
    const bool white = m_colors.list.background.name() == kWhite;
    page.replace(QLatin1String("{BORDER_BOTTOM_STYLE}"), white ? QStringLiteral("dotted") : QStringLiteral("solid"));
    page.replace(QLatin1String("{BORDER_BOTTOM_COLOR}"), white ? QStringLiteral("#D8D8D8") : QStringLiteral("#666666"));
    fillTemplate(page, "{STATION_NAME_COLOR_TEXT}", m_colors.names.foreground.name());
    fillTemplate(page, "{CLASS_LISTEN_URL}", QStringLiteral("clsPlay"));
    fillTemplate(page, "{STATION_ROW_COLOR_TEXT}", m_colors.list.foreground.name());
    // Appended only now, so the replacements above work on the template alone and do not touch
    // text already in html.
    html += page;
}

// Closes the table and adds the paging bar. It relies on showPage having set the current page
// already.
void TreeStationView::pageEndHtml(QString& html)
{
    html += QLatin1String(m_tableLayout ? StationViewTemplates::kStationsTableEnd : StationViewTemplates::kPlainPageEnd);
    html += pagingPlaceholder();
    pagesHtml(html, pageCount(stationCount()), currentPage());
    cacheRowHtml(html, QLatin1String(StationViewTemplates::kCacheLink), QLatin1String(StationViewTemplates::kPageClose));
    // From here on reloadPage does its work. Before the first page has been built it returns at
    // once.
    m_stationsShown = true;
}

// closing is taken by value because the link is put into it here. The link template is copied for
// the same reason.
void TreeStationView::cacheRowHtml(QString& html, const QString& linkTemplate, QString closing)
{
    if (!m_cacheRow)
        return;
    QString link = linkTemplate;
    commandUrl(link, "{CACHE_URL}", LinkCommand::Refresh, QString());
    fillTemplate(link, "{CACHE_TEXT}", QStringLiteral("Refresh Contents"));
    fillTemplate(link, "{CACHE_TITLE}", htmlText(tr("Click here to update the data")));
    closing.replace(QLatin1String("{CACHE}"), link);
    html += closing;
}

// showPage calls this after pageEndHtml and before the trailer. Here it leaves the buffer
// unchanged.
void TreeStationView::appendPageFooter(QString&) {}

void TreeStationView::appendPageTrailer(QString&) {}

void TreeStationView::extraHeaderCells(QString&) {}

// After removals the last page that still exists is shown.
void TreeStationView::reloadPage()
{
    if (!m_stationsShown)
        return;
    // Read again on each reload, so a changed setting takes effect with the next page built.
    m_showBrowserOnlyStations = AppSettings::instance().GetShowBrowserOnlyStations();
    // If page 4 was shown and only 3 are left, this gives 3. With no pages at all the lower bound
    // wins and gives 1.
    const int page = qBound(1, currentPage(), pageCount(stationCount()));
    // Forced, because the number is usually that of the current page, which showPage would
    // otherwise skip.
    showPage(page, true);
}

// Reload shows the logos, whatever the setting says.
void TreeStationView::slot_browserReload()
{
    const bool showLogos = m_showStationLogos;
    m_showStationLogos = true;
    // Only a page that uses the shared network manager is rebuilt here. For another one nothing
    // but the flag is touched.
    if (page()->networkAccessManager() == webNetworkAccessManager())
        reloadPage();
    // Put back only after reloadPage has returned, since the rows are built during that call.
    m_showStationLogos = showLogos;
}

void TreeStationView::onLoadFinished(bool) {}
