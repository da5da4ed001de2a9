/*
 * Small helpers for menus, buttons, labels and painted list rows. The accelerator functions work
 * on a text and a set of used letters: setMenuAccelerators first lets a text keep its own letter,
 * then searches for a free one, and calls itself for submenus with a new set. The others build or
 * paint a single widget or item and keep nothing between calls.
 */
#include "qtextlib/widgethelpers.h"

#include "qtextlib/stringhelpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QTabWidget>

namespace QT_EXT {

namespace {

constexpr float kMinimumBlend = 0.3f;
constexpr int kBadgeRadius = 8;

// An action without a submenu gives an empty list, which ends the recursion of the callers.
QList<QAction*> submenuActions(const QAction* action)
{
    return action->menu() ? action->menu()->actions() : QList<QAction*>();
}

QRect badgeRect(const QRect& row, int alignment, int width, int height)
{
    const int centreBits = Qt::AlignHCenter | Qt::AlignVCenter;
    if (!(alignment & centreBits) && !(alignment & Qt::AlignLeft))
        return QRect(row.left() + 2, row.top() + 2, width, height);
    // A centred badge 60 wide in a row 200 wide starts (200 - 60) / 2 = 70 pixels from the row's
    // left edge. One wider than the row gets a negative offset and sticks out on both sides.
    const int left = alignment & centreBits ? row.left() + (row.width() - width) / 2 : row.left() + 2;
    const int top = alignment & Qt::AlignTop ? row.top() + 4 : row.top() + (row.height() - height) / 2;
    return QRect(left, top, width, height);
}

} // namespace

bool keepOwnAccelerator(QString& text, QSet<QChar>& used)
{
    const int amp = text.indexOf(QLatin1Char('&'));
    // No marker, or one at the very end with no letter after it: the text stays as it is and the
    // caller looks for a letter.
    if (amp < 0 || amp + 1 >= text.length())
        return false;
    const QChar c = text.at(amp + 1).toLower();
    // "&&" is how Qt writes a literal ampersand, so it marks no letter and must stay in the text.
    if (c == QLatin1Char('&'))
        return false;
    // Letters are compared in lower case. After "&Open", the text "&Options" becomes "Options"
    // here, and addAccelerator then makes it "O&ptions".
    if (used.contains(c)) {
        text.remove(QLatin1Char('&'));
        return false;
    }
    used.insert(c);
    return true;
}

void addAccelerator(QString& text, QSet<QChar>& used, bool lastCharacterAllowed)
{
    // An empty text gives an end of 0 or -1, so the loop does not run. A text whose characters are
    // all taken also stays unmarked.
    const int end = lastCharacterAllowed ? text.length() : text.length() - 1;
    for (int i = 0; i < end; ++i) {
        const QChar c = text.at(i).toLower();
        if (c == QLatin1Char(' ') || c == QLatin1Char('&') || used.contains(c))
            continue;
        used.insert(c);
        text.insert(i, QLatin1Char('&'));
        return;
    }
}

void setMenuAccelerators(const QList<QAction*>& actions, bool lastCharacterAllowed)
{
    QSet<QChar> used;
    for (QAction* action : actions) {
        QString text = action->text();
        // The order of the list decides: "Copy" followed by "&Cut" becomes "&Copy" and "C&ut",
        // because the first action takes the "c" before the second one's own marker is looked at.
        if (!keepOwnAccelerator(text, used))
            addAccelerator(text, used, lastCharacterAllowed);
        action->setText(text);
        if (action->menu())
            setMenuAccelerators(submenuActions(action), lastCharacterAllowed);
    }
}

void clearMenuAccelerators(const QList<QAction*>& actions, bool recursive)
{
    for (QAction* action : actions) {
        QString text = action->text();
        const int amp = text.indexOf(QLatin1Char('&'));
        // mid gives an empty string past the end, so a lone "&" at the end is removed too. If the
        // first "&" belongs to a "&&", the whole text is left alone.
        if (amp >= 0 && text.mid(amp + 1, 1) != QLatin1String("&"))
            action->setText(text.remove(QLatin1Char('&')));
        if (recursive)
            clearMenuAccelerators(submenuActions(action), recursive);
    }
}

void clearMenuLater(QMenu* menu)
{
    // A copy of the list, since removeAction changes the menu's own while the loop runs.
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        menu->removeAction(action);
        // Tested after the removal, as the menu itself would otherwise still count among the
        // associated widgets. The action of a submenu has that submenu as its parent, so it is
        // removed but not deleted.
        if (action->parent() == menu && action->associatedWidgets().isEmpty())
            action->deleteLater();
    }
}

void insertMnemonic(QString& text, int position)
{
    text.insert(position, QLatin1Char('&'));
}

void setButtonMnemonic(QAbstractButton* button, int position)
{
    QString text = button->text();
    insertMnemonic(text, position);
    button->setText(text);
}

void appendEllipsis(QAbstractButton* button)
{
    if (!button->text().endsWith(QLatin1String("...")))
        button->setText(withEllipsis(button->text()));
}

QLabel* boldLabel(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // Changing a copy and setting it back keeps the family and size the label already had.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton* namedButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    return button;
}

QFrame* sunkenLine(const QString& objectName, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(objectName);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QString pixmapToHtmlImage(const QPixmap& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A null pixmap writes nothing, and the element then holds no image data.
    picture.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,%1\"/>").arg(QString::fromLatin1(png.toBase64()));
}

void paintItem(const QStyleOptionViewItem* option, QPainter* painter, const QString& text, int alignment,
               const QColor& background, const QColor& textColor)
{
    const QStyleOptionViewItem row(*option);
    painter->save();
    const QFontMetrics metrics(painter->font());
    const QRect badge =
        badgeRect(row.rect, alignment, metrics.horizontalAdvance(text) + 10, metrics.height() + 2);
    QFont font = row.font;
    font.setBold(true);
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(QBrush(background, Qt::SolidPattern));
    // The outline takes the fill's colour so that no border shows; the pen changes to the text
    // colour only for the text.
    painter->setPen(background);
    painter->drawRoundedRect(badge, kBadgeRadius, kBadgeRadius, Qt::AbsoluteSize);
    painter->setPen(textColor);
    painter->drawText(badge, Qt::AlignCenter, text);
    painter->restore();
}

QColor blendColors(const QColor& first, const QColor& second, float& ratio)
{
    // Must come before the lambda, which copies the ratio as it is at that point. The upper end
    // has no limit, so callers keep the ratio at 1 or below.
    if (ratio <= kMinimumBlend)
        ratio = kMinimumBlend;
    // The conversion to int drops the fraction: 200 and 101 at a ratio of 0.5 give 150.5, hence
    // 150.
    const auto mix = [ratio](int a, int b) { return int(a * ratio + b * (1 - ratio)); };
    return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()), mix(first.blue(), second.blue()),
                  255);
}

QWidget* tabPagesParent(QTabWidget* tabs)
{
    // The name is the one Qt gives its internal stack. Only direct children count, because a tab
    // widget inside a page has a stack of the same name. If none is found, the tab widget itself
    // serves as parent.
    auto* pages = tabs->findChild<QStackedWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                                   Qt::FindDirectChildrenOnly);
    return pages ? static_cast<QWidget*>(pages) : tabs;
}

} // namespace QT_EXT
