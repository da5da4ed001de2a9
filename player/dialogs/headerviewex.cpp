#include "player/dialogs/headerviewex.h"

#include "player/dialogs/labelclick.h"
#include "player/dialogs/scopedstylesheet.h"

#include <QPixmap>

namespace {

const char kMenuSymbol[] = ":/Saffrel/Resources/menusymbol.png";
// The symbol covers the header's last pixels from its right edge minus this.
const int kMenuSymbolReach = 16;

} // namespace

HeaderViewEx::HeaderViewEx(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_menuLabel(new LabelClick(parentWidget()))
{
    setScopedStyleSheet(m_menuLabel, headerLabelStyleSheet(), false);
    m_menuLabel->setPixmap(QPixmap(QLatin1String(kMenuSymbol)));
    m_menuLabel->setClickable(true);
    connect(m_menuLabel, &QT_EXT::LabelEx::signal_mouseButtonLeft, this, &HeaderViewEx::slot_mouseButtonLeft);
    setCursor(m_handCursor);
    m_menuLabel->setVisible(false);
}

void HeaderViewEx::setMenuSymbolShown(bool shown)
{
    m_menuSymbolShown = shown;
    placeMenuSymbol();
}

QRect HeaderViewEx::menuSymbolGeometry() const
{
    return m_menuLabel->geometry();
}

bool HeaderViewEx::isMenuSymbolVisible() const
{
    return m_menuLabel->isVisibleTo(parentWidget());
}

// The symbol is the list's child: it hides and shows with the header.
void HeaderViewEx::setVisible(bool visible)
{
    QHeaderView::setVisible(visible);
    placeMenuSymbol();
}

void HeaderViewEx::slot_mouseButtonLeft(QWidget*, const QPoint& globalPosition)
{
    emit signal_mouseButtonLeft(this, globalPosition);
}

void HeaderViewEx::resizeEvent(QResizeEvent* event)
{
    QHeaderView::resizeEvent(event);
    placeMenuSymbol();
}

void HeaderViewEx::moveEvent(QMoveEvent* event)
{
    QHeaderView::moveEvent(event);
    placeMenuSymbol();
}

void HeaderViewEx::placeMenuSymbol()
{
    QRect place = geometry();
    place.setLeft(place.right() - kMenuSymbolReach);
    m_menuLabel->setGeometry(place);
    m_menuLabel->setVisible(m_menuSymbolShown && !isHidden());
    // The list puts its header on top when it takes it.
    m_menuLabel->raise();
}
