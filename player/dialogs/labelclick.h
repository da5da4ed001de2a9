#pragma once

#include "qtextlib/labelex.h"

#include <QPoint>
#include <QString>

class QMouseEvent;
class QWheelEvent;

// A label of the main window, the mini player and the panels that opens a
// web address when clicked (another one when Ctrl-clicked) or, without an
// address, reports the click; it also reports wheel turns. Points are
// screen positions. GUI thread only.
class LabelClick : public QT_EXT::LabelEx
{
    Q_OBJECT
public:
    explicit LabelClick(QWidget* parent = nullptr);

    // Ignored while the label is clickable.
    void setUrl(const QString& url);
    QString url() const { return m_url; }
    void setControlClickUrl(const QString& url) { m_controlUrl = url; }
    QString controlClickUrl() const { return m_controlUrl; }
    // A clickable label keeps the pointing hand and ignores new addresses.
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    void clearLabel();
    // The sheet followed by a black tooltip rule scoped to this label.
    void setToolTipStyle(const QString& styleSheet = QString());

    virtual void rightButtonClicked(const QPoint& globalPosition);

signals:
    void signal_mouseWheelUp(QWheelEvent* event);
    void signal_mouseWheelDown(QWheelEvent* event);
    void signal_mouseButtonControlLeft(QWidget* label, const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void leftButtonClicked(const QPoint& globalPosition, bool control);
    static void openAddress(QString address);

    QString m_url;
    QString m_controlUrl;
    bool m_clickable = false;
};
