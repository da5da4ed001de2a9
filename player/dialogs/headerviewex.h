#pragma once

#include <QCursor>
#include <QHeaderView>
#include <QPoint>

class LabelClick;
class QResizeEvent;

// The column header of the lists: a small menu symbol at its right end,
// whose left click the header reports as its own (the list then shows its
// column menu). The symbol lies on the list, above the header, and is
// shown while the header is and the list wants it. GUI thread only.
class HeaderViewEx : public QHeaderView
{
    Q_OBJECT
public:
    explicit HeaderViewEx(QWidget* parent);

    void setMenuSymbolShown(bool shown);
    // The symbol's place in the list: the header's last 17 pixels.
    QRect menuSymbolGeometry() const;
    bool isMenuSymbolVisible() const;
    void setVisible(bool visible) override;

signals:
    void signal_mouseButtonLeft(QWidget* header, const QPoint& globalPosition);

public slots:
    void slot_mouseButtonLeft(QWidget* label, const QPoint& globalPosition);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void placeMenuSymbol();

    QCursor m_handCursor{Qt::PointingHandCursor};
    LabelClick* m_menuLabel;
    bool m_menuSymbolShown = true;
};
