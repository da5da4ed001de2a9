#include "player/panes/tagslabel.h"

#include "player/panes/searchhistorymenu.h"
#include "player/storage/appsettings.h"

#include <QAction>
#include <QMenu>

namespace {

const QString kTagLinkBase = QStringLiteral("tag:");
const QString kMenuLinkText = QStringLiteral("menu");

} // namespace

TagsLabel::TagsLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QLabel::customContextMenuRequested, this, &TagsLabel::slot_customContextMenuRequested);
}

void TagsLabel::loadTags()
{
    m_items.clear();
    AppSettings::instance().GetTagList(objectName(), m_items);
    updateHtml(m_items, toolTip(), true);
}

void TagsLabel::addTag(const QString& text)
{
    if (text.isEmpty())
        return;
    for (const QSharedPointer<SearchHistory>& item : qAsConst(m_items)) {
        if (item->text() == text)
            return;
    }
    auto item = QSharedPointer<SearchHistory>::create();
    item->setText(text);
    item->touch();
    m_items.append(item);
    saveAndShow();
}

void TagsLabel::saveAndShow()
{
    AppSettings::instance().SetTagList(objectName(), m_items, m_maxTags);
    updateHtml(m_items, toolTip(), true);
}

QString TagsLabel::linkOf(const QString& text) const
{
    return kTagLinkBase + objectName() + QLatin1Char('_') + text;
}

void TagsLabel::updateHtml(const SearchHistoryList& items, const QString& tip, bool withMenuLink)
{
    QStringList links;
    for (const QSharedPointer<SearchHistory>& item : items) {
        links << QStringLiteral("<a href=\"%1\">%2</a>")
                     .arg(linkOf(item->text()).toHtmlEscaped(), item->text().toHtmlEscaped());
    }
    if (withMenuLink)
        links << QStringLiteral("<a href=\"%1\">...</a>").arg(linkOf(kMenuLinkText).toHtmlEscaped());
    setText(links.join(QLatin1Char(' ')));
    setToolTip(tip);
}

void TagsLabel::slot_customContextMenuRequested(const QPoint& position)
{
    QMenu menu;
    QAction* clear = menu.addAction(tr("Clear"));
    menu.addSeparator();
    SearchHistoryMenu::fillMenu(menu, m_items);
    QAction* chosen = menu.exec(mapToGlobal(position));
    if (!chosen)
        return;
    if (chosen == clear) {
        m_items.clear();
        saveAndShow();
        return;
    }
    const QString text = SearchHistoryMenu::textOf(chosen, m_items);
    if (!text.isEmpty())
        emit signal_itemSelected(text);
}
