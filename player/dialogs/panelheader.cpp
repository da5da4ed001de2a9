/*
 * Draws the bar with child labels and places them by hand, without a layout object. A resize or a
 * new icon leads to layOut(), which gives the icon a square at the left and the title the rest.
 */
#include "player/dialogs/panelheader.h"

#include "player/storage/stylesheets.h"

#include <QLabel>
#include <QPixmap>

namespace {

const QString kStyleTemplate = QStringLiteral(
    "QLabel {\tbackground-color: {GRADIENT};\tcolor: white;\tpadding-left: 4px;\tborder: 1px solid #6c6c6c;\t}");

} // namespace

PanelHeader::PanelHeader(QWidget* parent)
    : QFrame(parent)
    , m_title(new QLabel(this))
{
    // Titles come from pages and songs: shown as they are, never as markup.
    m_title->setTextFormat(Qt::PlainText);
    setStyleSheet(QString(kStyleTemplate).replace(QLatin1String("{GRADIENT}"), headerGradient()));
}

void PanelHeader::setText(const QString& text)
{
    m_title->setText(text);
}

QString PanelHeader::text() const
{
    return m_title->text();
}

void PanelHeader::setAlignment(Qt::Alignment alignment)
{
    m_title->setAlignment(alignment);
}

void PanelHeader::setPixmap(const QPixmap& pixmap)
{
    // The first picture creates the icon label; later ones replace its picture.
    if (!m_icon) {
        m_icon = new QLabel(this);
        m_icon->setStyleSheet(m_title->styleSheet());
        // A child made after its parent was shown stays hidden until it is shown itself.
        m_icon->show();
    }
    m_icon->setPixmap(pixmap);
    layOut();
}

void PanelHeader::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layOut();
}

void PanelHeader::layOut()
{
    int x = 0;
    if (m_icon) {
        // Corner points are inclusive: at height 24 the icon covers columns 0 to 24.
        m_icon->setGeometry(QRect(QPoint(0, 0), QPoint(height(), height() - 1)));
        x = height();
    }
    m_title->setGeometry(QRect(QPoint(x, 0), QPoint(width() - 1, height() - 1)));
}
