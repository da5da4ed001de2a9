#include "player/dialogs/labelclick.h"

#include "player/dialogs/wheeldirection.h"
#include "qtextlib/systemhelpers.h"

#include <QMouseEvent>
#include <QWheelEvent>

// Links in the text open through the base, which opens web addresses only:
// QLabel's own link opening would open any address a station's text holds.
LabelClick::LabelClick(QWidget* parent)
    : QT_EXT::LabelEx(parent)
{
}

void LabelClick::setUrl(const QString& url)
{
    if (m_clickable)
        return;
    m_url = url;
    if (url.isEmpty()) {
        setCursor(Qt::ArrowCursor);
        setToolTip(QString());
    } else {
        setCursor(Qt::PointingHandCursor);
    }
}

void LabelClick::setClickable(bool clickable)
{
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_clickable = clickable;
}

void LabelClick::clearLabel()
{
    m_url.clear();
    m_controlUrl.clear();
    if (!m_clickable)
        setCursor(Qt::ArrowCursor);
    clear();
}

void LabelClick::setToolTipStyle(const QString& styleSheet)
{
    setStyleSheet(styleSheet
                  + QStringLiteral(" QToolTip#%1 { background-color: black; color: white; } ").arg(objectName()));
}

void LabelClick::rightButtonClicked(const QPoint& globalPosition)
{
    emit signal_mouseButtonRight(this, globalPosition);
}

// The label's own click signals replace the base's: running the base's
// press handling would report every click twice.
void LabelClick::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->buttons() == Qt::LeftButton)
        leftButtonClicked(event->globalPos(), event->modifiers() & Qt::ControlModifier);
    else if (event->button() == Qt::RightButton)
        rightButtonClicked(event->globalPos());
}

void LabelClick::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit signal_mouseButtonLeft(this, event->globalPos());
}

void LabelClick::mouseMoveEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
}

void LabelClick::wheelEvent(QWheelEvent* event)
{
    if (isWheelTowardsUser(event))
        emit signal_mouseWheelUp(event);
    else
        emit signal_mouseWheelDown(event);
}

void LabelClick::leftButtonClicked(const QPoint& globalPosition, bool control)
{
    if (control) {
        if (!m_controlUrl.isEmpty()) {
            openAddress(m_controlUrl);
            return;
        }
        emit signal_mouseButtonControlLeft(this, globalPosition);
        emit signal_mouseButtonLeft(this, globalPosition);
        return;
    }
    if (m_url.isEmpty())
        emit signal_mouseButtonLeft(this, globalPosition);
    else
        openAddress(m_url);
}

// Stored addresses often lack their scheme ("www.example.com"); one that
// has a scheme (https too) is opened as it is.
void LabelClick::openAddress(QString address)
{
    if (address.contains(QLatin1String("www.")) && !address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("http://"));
    QT_EXT::openUrl(address);
}
