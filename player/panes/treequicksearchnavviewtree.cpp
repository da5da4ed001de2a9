/*
 * Builds four fixed rows and turns a row change into signal_selectChanged, with the index kept in
 * the row's user data. A user's choice and selectFirst both end in slot_currentChanged, so
 * listeners get the same report from either.
 */
#include "player/panes/treequicksearchnavviewtree.h"

#include "player/storage/appsettings.h"

namespace {

const int kNavigatorIconSize = 24;
// The navigator keeps the look of the light theme whatever theme is on.
const int kNavigatorStyleKind = 4;
const int kNavigatorStyleTheme = 2;

} // namespace

TreeQuickSearchNavViewTree::TreeQuickSearchNavViewTree(QWidget* parent)
    : QListWidget(parent)
{
    setIconSize(QSize(kNavigatorIconSize, kNavigatorIconSize));
    setStyleSheet(AppSettings::instance().styleSheet(kNavigatorStyleKind, kNavigatorStyleTheme));
    addNavigatorRow(tr("Countries"), QStringLiteral(":/Saffrel/Resources/regions.ico"), 0);
    addNavigatorRow(tr("Genres"), QStringLiteral(":/Saffrel/Resources/Track.png"), 1);
    addNavigatorRow(tr("Tags"), QStringLiteral(":/Saffrel/Resources/Genre.png"), 2);
    addNavigatorRow(tr("Networks"), QStringLiteral(":/Saffrel/Resources/Network.png"), 3);
    // Connected last, so nothing that happens while the rows are added reaches the slot.
    connect(this, &QListWidget::currentRowChanged, this, &TreeQuickSearchNavViewTree::slot_currentChanged);
}

void TreeQuickSearchNavViewTree::addNavigatorRow(const QString& text, const QString& icon, int index)
{
    auto* item = new QListWidgetItem(QIcon(icon), text, this);
    item->setData(Qt::UserRole, index);
}

void TreeQuickSearchNavViewTree::selectFirst()
{
    // Setting the row that is already current reports nothing; it is
    // reported once, below, either way.
    {
        // The block must end before the call below: it silences this widget's own signals,
        // signal_selectChanged included.
        const QSignalBlocker quiet(this);
        setCurrentRow(0);
    }
    slot_currentChanged(0);
}

void TreeQuickSearchNavViewTree::slot_currentChanged(int row)
{
    // Qt reports row -1 when no row is current; item() then returns null.
    const QListWidgetItem* chosen = item(row);
    if (!chosen)
        return;
    const int index = chosen->data(Qt::UserRole).toInt();
    if (index < 0)
        return;
    emit signal_selectChanged(index, QStringList());
    // After the signal, so the navigator has the focus even if a directly connected slot moved it.
    setFocus();
}
