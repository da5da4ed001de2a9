/*
 * Renders saved words as a row of links in one rich-text table and turns an activated link back
 * into its word. Changes to the label's own items go to the settings first and then into the HTML,
 * which is rebuilt whole each time. The context menu picks, clears or configures the items and
 * reports the outcome through signals. A label that merely renders an owner's list leaves its own
 * items alone and writes nothing when it is destroyed.
 */
#include "player/panes/tagslabel.h"

#include "player/dialogs/tagslabeldlg.h"
#include "player/music/windowstatus.h"
#include "player/panes/searchhistorymenu.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

namespace {

const char kTagsLabelStyle[] = "QLabel {\tborder: 1px black;\tborder-radius: 4px;\tpadding: 0 2px;\tbackground: white; }";
const QString kMenuLink = QStringLiteral("menu");
const int kTagsWheelStepPixels = 20;

} // namespace

TagsLabel::TagsLabel(QWidget* parent)
    : QLabel(parent)
{
    setStyleSheet(QLatin1String(kTagsLabelStyle));
    // Links are reported through the label's signals instead of being opened in a browser, since
    // their addresses have a meaning only inside the program.
    setOpenExternalLinks(false);
    setTextFormat(Qt::RichText);
    setMinimumHeight(20);
    setMaximumHeight(22);
    setWordWrap(false);
    setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Without this policy the signal connected below would not be emitted.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TagsLabel::slot_customContextMenuRequested);
}

TagsLabel::~TagsLabel()
{
    if (m_keepsItems)
        save();
}

void TagsLabel::load()
{
    // Set even when the stored list is empty or the label has no name; in the latter case save()
    // writes nothing anyway.
    m_keepsItems = true;
    if (!objectName().isEmpty())
        AppSettings::instance().GetSavedSearches(objectName(), m_items);
    refresh();
}

void TagsLabel::save()
{
    if (!objectName().isEmpty())
        AppSettings::instance().SetSavedSearches(objectName(), m_items, m_maxItems);
}

void TagsLabel::addItem(const QString& text)
{
    if (text.isEmpty() || SearchHistory::findByText(m_items, text))
        return;
    m_keepsItems = true;
    SearchHistory::addSearch(m_items, text);
    save();
    refresh();
}

void TagsLabel::clearItems()
{
    m_items.clear();
    save();
    clear();
}

void TagsLabel::refresh()
{
    updateHtml(m_items, QString(), true);
}

QString TagsLabel::linkPrefix() const
{
    // The object name is part of each link, so textOfLink() does not take another label's link for
    // its own. Renaming the label makes links already rendered unknown until the next refresh.
    return kInternalLinkAddress + objectName() + QLatin1Char('_');
}

void TagsLabel::updateHtml(const SearchHistoryList& list, const QString& toolTipPrefix, bool withToolTip)
{
    const QString arrow = QT_EXT::pixmapToHtmlImage(QPixmap(QStringLiteral(":/Saffrel/Resources/bullet_arrow_down.png")));
    QString html = QStringLiteral("<table><tr><td><a href=\"%1%2\">%3</a></td>").arg(linkPrefix(), kMenuLink, arrow);
    for (const auto& item : SearchHistoryMenu::sortedByText(list)) {
        if (item->text().isEmpty())
            continue;
        // In the address the word is percent-encoded, in the visible text HTML-escaped: "R&B"
        // gives "R%26B" and "R&amp;B". All three values go into one arg() call, because chained
        // calls would take a "%2" inside an encoded word for a placeholder.
        html += QStringLiteral("<td valign=\"top\"><a href=\"%1%2\">%3</a></td>")
                    .arg(linkPrefix(), QString::fromLatin1(QUrl::toPercentEncoding(item->text())),
                         item->text().toHtmlEscaped());
    }
    setText(html + QStringLiteral("</tr></table>"));
    if (!withToolTip)
        return;
    QString tip = toolTipPrefix;
    if (!tip.isEmpty())
        tip += QStringLiteral("<br>");
    setToolTip(tip + QStringLiteral("<b>%1</b>").arg(tr("Right click to configure")));
}

QString TagsLabel::textOfLink(const QString& link) const
{
    if (!link.startsWith(linkPrefix()))
        return link;
    return QUrl::fromPercentEncoding(link.mid(linkPrefix().size()).toUtf8());
}

void TagsLabel::slot_customContextMenuRequested(const QPoint&)
{
    if (!m_menuEnabled)
        return;
    QMenu menu;
    const QAction* clearAction = menu.addAction(tr("Clear"));
    menu.addSeparator();
    const QAction* configureAction = menu.addAction(tr("Configure") + QStringLiteral("..."));
    menu.addSeparator();
    SearchHistoryMenu::fillMenu(&menu, m_items);
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return;
    // The two commands are told apart by their action, not their text, so a saved word "Clear"
    // still counts as a word.
    if (chosen == clearAction)
        clearItems();
    else if (chosen == configureAction)
        configure();
    else
        emit signal_itemSelected(chosen->text());
}

void TagsLabel::configure()
{
    WindowStatus* window = WindowStatus::instance();
    TagsLabelDlg dialog(window ? window->dialogParent() : nullptr);
    dialog.setItems(SearchHistoryMenu::sortedByText(m_items));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Each removal is stored and shown before its signal goes out, so receivers find the label up
    // to date.
    for (const auto& item : dialog.removedItems()) {
        SearchHistory::removeItem(m_items, item.data());
        save();
        refresh();
        emit signal_itemDeleted(item->text());
    }
}

// The strip has no scroll bars: the wheel moves it sideways.
void TagsLabel::wheelEvent(QWheelEvent* event)
{
    // Accepted even when there is nothing to scroll, so the wheel does not go on to the parent
    // widget.
    event->accept();
    if (!m_scrollArea || !m_scrollArea->horizontalScrollBar())
        return;
    QScrollBar* bar = m_scrollArea->horizontalScrollBar();
    // The delta is in eighths of a degree and a usual notch is 15 degrees: 120 / 8 / 15 is 1 step,
    // which moves the bar 20 pixels to the left. Smaller amounts round to 0.
    const int steps = (event->angleDelta().y() / 8) / 15;
    bar->setValue(bar->value() - steps * kTagsWheelStepPixels);
}
