/*
 * Shows a built-in table of tags, so the rows are complete when fillList returns, with no request
 * to wait for. Each row gets the tag kind as its value, and tagOfItem accepts only rows of that
 * kind, so a row without it gives an empty tag.
 */
#include "player/panes/listtags.h"

#include "player/dialogs/browserowkind.h"

namespace {

const QStringList kTags = {QStringLiteral("Africa"), QStringLiteral("Middle East"), QStringLiteral("BBC"),
    QStringLiteral("Alternative"), QStringLiteral("Arabic"), QStringLiteral("Beatles"), QStringLiteral("Caribbean"),
    QStringLiteral("Business"), QStringLiteral("Christian"), QStringLiteral("Folk"), QStringLiteral("German"),
    QStringLiteral("Italian"), QStringLiteral("Information"), QStringLiteral("Lounge"), QStringLiteral("Modern"),
    QStringLiteral("Public"), QStringLiteral("Mexican")};

} // namespace

ListTags::ListTags(QWidget* parent, bool hasAllRow)
    : ListWidgetBase(parent, hasAllRow)
{
    setAllText(tr("None"));
    setWrapping(true);
}

// No catch-all row here, even when the list has one.
void ListTags::fillList()
{
    // Sorts a copy because the table is constant; the rows then begin with Africa, Alternative and
    // Arabic.
    QStringList tags = kTags;
    tags.sort();
    for (const QString& tag : tags)
        addListItem(m_tagIcon, tag, BrowseRowKind::Tag);
}

QString ListTags::tagOfItem(const QListWidgetItem* item) const
{
    if (!item || item->data(Qt::UserRole).toInt() != BrowseRowKind::Tag || item->text() == allText())
        return QString();
    return item->text();
}
