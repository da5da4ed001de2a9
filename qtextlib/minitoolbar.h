#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace QT_EXT {

class IconMenu;
class IconMenuItem;

// The bar of an icon menu, a child of the list view: paints the menu's
// icons, shows their tool tips, a pointing hand over them, and fires an
// icon's action on a left click. GUI thread only.
class MiniToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit MiniToolbar(QWidget* parent = nullptr);

    void setMenu(IconMenu* menu) { m_menu = menu; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The item under the point that is painted, or null.
    IconMenuItem* visibleItemAt(const QPoint& position) const;
    void showHand(bool on);

    QPointer<IconMenu> m_menu;
    QCursor m_arrowCursor{Qt::ArrowCursor};
    QCursor m_handCursor{Qt::PointingHandCursor};
    IconMenuItem* m_hoveredItem = nullptr;
    bool m_handShown = false;
};

} // namespace QT_EXT
