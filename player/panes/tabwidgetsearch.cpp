/*
 * Puts the search results into movable tabs and keeps their order in the settings as a list of
 * kind numbers. A result widget gets its kind when its tab is added, and the kind stays with the
 * widget, not with the tab's position, so moving tabs leaves it unchanged. Each move writes the
 * order back, and the next filling of the tabs reads it from there.
 */
#include "player/panes/tabwidgetsearch.h"

#include "player/storage/appsettings.h"

#include <QTabBar>

namespace {

// A saved order needs exactly this many entries. With two or three result widgets no saved order
// can qualify, and the tabs go in by kind.
const int kResultKinds = 4;

} // namespace

TabWidgetSearch::TabWidgetSearch(QWidget* parent)
    : QTabWidget(parent)
{
    setMovable(true);
    connect(tabBar(), &QTabBar::tabMoved, this, &TabWidgetSearch::slot_tabMoved);
}

void TabWidgetSearch::addSearchByTab(QWidget* widget)
{
    addTab(widget, QIcon(QStringLiteral(":/Saffrel/Resources/search.png")), tr("Search by"));
}

void TabWidgetSearch::addResultTabs(const QList<QWidget*>& widgets)
{
    if (widgets.size() < 2)
        return;
    m_kinds.clear();
    const QList<int> order = savedOrder(widgets.size());
    if (order.isEmpty()) {
        for (int kind = 0; kind < widgets.size(); ++kind)
            addResultTab(widgets.at(kind), kind);
        return;
    }
    for (int kind : order)
        addResultTab(widgets.at(kind), kind);
}

void TabWidgetSearch::addResultTab(QWidget* widget, int kind)
{
    QIcon icon;
    QString text;
    tabInfo(kind, icon, text);
    addTab(widget, icon, text);
    m_kinds.insert(widget, kind);
}

// Empty unless it names four different kinds below count: one kind named
// twice would lose a tab.
QList<int> TabWidgetSearch::savedOrder(int count)
{
    // An empty setting splits into one empty entry, so it fails the size check and the default
    // order applies.
    const QStringList entries = AppSettings::instance().GetSearchTabsOrder().split(QLatin1Char(','));
    if (entries.size() != kResultKinds)
        return {};
    QList<int> order;
    for (const QString& entry : entries) {
        // Text that is no number reads as 0: "x,1,2,3" gives 0, 1, 2, 3, while "x,0,1,2" is
        // refused because 0 comes twice.
        const int kind = entry.toInt();
        if (kind < 0 || kind >= count || order.contains(kind))
            return {};
        order << kind;
    }
    return order;
}

void TabWidgetSearch::tabInfo(int kind, QIcon& icon, QString& text)
{
    const QString stations = tr("Stations");
    switch (kind) {
    case 1:
        icon = QIcon(QStringLiteral(":/Saffrel/Resources/regions.ico"));
        text = tr("Country") + QLatin1Char(' ') + stations;
        return;
    case 2:
        icon = QIcon(QStringLiteral(":/Saffrel/Resources/Track.png"));
        text = tr("Genre") + QLatin1Char(' ') + stations;
        return;
    case 3:
        icon = QIcon(QStringLiteral(":/Saffrel/Resources/Network.png"));
        text = tr("Network") + QLatin1Char(' ') + stations;
        return;
    default:
        icon = QIcon(QStringLiteral(":/Saffrel/Resources/RadioStation.ico"));
        text = stations;
    }
}

// The bar would read "&" as a mnemonic: the text shows as typed.
void TabWidgetSearch::setTabTextOf(QWidget* widget, const QString& text)
{
    const int index = indexOf(widget);
    if (index >= 0)
        setTabText(index, QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
}

void TabWidgetSearch::slot_tabMoved(int, int)
{
    // The whole bar is read, not the two positions of the move. The "Search by" tab has kind -1
    // and is skipped: Genre, Search by, Stations, Country, Network is saved as "2,0,1,3".
    QStringList kinds;
    for (int index = 0; index < count(); ++index) {
        const int kind = kindOf(widget(index));
        if (kind >= 0)
            kinds << QString::number(kind);
    }
    AppSettings::instance().SetSearchTabsOrder(kinds.join(QLatin1Char(',')));
}
