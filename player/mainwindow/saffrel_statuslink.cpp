// The status bar's link label: one line of text with a link the user
// clicks to stop a task; the window, not the label, acts on the link.

#include "player/mainwindow/saffrel.h"

#include <QLabel>

QLabel* Saffrel::statusLink()
{
    if (!m_statusLink) {
        m_statusLink = new QLabel(this);
        m_statusLink->setTextFormat(Qt::RichText);
        m_statusLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        m_statusLink->setOpenExternalLinks(false);
        m_statusLink->hide();
    }
    return m_statusLink;
}

// The texts are escaped: a translation may hold "<" or "&".
void Saffrel::showStatusLink(const QString& text, const QString& target, const QString& linkText)
{
    QLabel* link = statusLink();
    link->setText(QStringLiteral("%1 - <a href=\"%2\">%3</a>")
                      .arg(text.toHtmlEscaped(), target.toHtmlEscaped(), linkText.toHtmlEscaped()));
    addStatusLabel(link);
}

void Saffrel::hideStatusLink()
{
    if (!m_statusLink)
        return;
    m_statusLink->clear();
    removeStatusLabel(m_statusLink);
}
