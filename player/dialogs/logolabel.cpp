/*
 * Gives a label its cover-art extras: a tooltip built from the stream's song, and source actions
 * whose id is emitted when one is chosen. showCoverArtMenu fills the action list,
 * coverArtSourceMenu puts that list into a menu, and slot_menuAction turns the chosen action back
 * into its id for signal_DownloadCoverArt. The tooltip is made afresh from the stream on each
 * tooltip event.
 */
#include "player/dialogs/logolabel.h"

#include "bassqt/song.h"
#include "player/playback/appstream.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QHelpEvent>
#include <QIcon>
#include <QMenu>
#include <QToolTip>

namespace {

struct CoverArtSource
{
    const char* text;
    const char* icon;
    // Travels as the action's data and comes out as the signal's argument.
    int id;
};

const CoverArtSource kCoverArtSources[] = {
    {"LastFM", ":/Saffrel/Resources/lastfm.png", 10},
    {"Amazon", ":/Saffrel/Resources/amazon.ico", 1},
    {"Google Small", ":/Saffrel/Resources/google.ico", 8},
    {"Google Any Size", ":/Saffrel/Resources/google.ico", 9},
};

const QSize kToolTipCover(196, 196);

} // namespace

LogoLabel::LogoLabel(QWidget* parent)
    : LabelClick(parent)
{
}

void LogoLabel::clearLogo()
{
    m_stream = nullptr;
    m_toolTipCaption.clear();
    clearLabel();
}

// Call it once, before coverArtSourceMenu: a second call would list each source twice.
void LogoLabel::showCoverArtMenu()
{
    for (const CoverArtSource& source : kCoverArtSources) {
        const QString text = QString::fromLatin1(source.text);
        auto* action = new QAction(QIcon(QString::fromLatin1(source.icon)), text, this);
        action->setData(source.id);
        action->setStatusTip(QStringLiteral("Download cover art from ") + text);
        m_coverArtActions.append(action);
    }
}

QMenu* LogoLabel::coverArtSourceMenu()
{
    // The connection is made along with the menu, so a choice is signalled once however often the
    // menu is asked for.
    if (!m_coverArtMenu) {
        m_coverArtMenu = new QMenu(tr("Download cover art"), this);
        connect(m_coverArtMenu, &QMenu::triggered, this, &LogoLabel::slot_menuAction);
    }
    // The actions stay the label's: clearing the menu keeps them.
    m_coverArtMenu->clear();
    m_coverArtMenu->addActions(m_coverArtActions);
    return m_coverArtMenu;
}

void LogoLabel::slot_menuAction(QAction* action)
{
    emit signal_DownloadCoverArt(action->data().toInt());
}

// The song's words are text, not markup.
QString LogoLabel::coverArtToolTip() const
{
    if (!m_stream || m_stream->hasWebsiteInfo())
        return QString();
    const QPixmap cover = m_stream->coverArtPixmap();
    if (cover.isNull())
        return QString();
    // The cover is scaled to fit the square, keeping its shape: 300 by 600 becomes 98 by 196.
    return QStringLiteral("<html>") + m_stream->GetSongCopy().GetArtistTitle().toHtmlEscaped() + QStringLiteral("<br>")
        + QT_EXT::pixmapToHtmlImage(cover.scaled(kToolTipCover, Qt::KeepAspectRatio, Qt::SmoothTransformation))
        + QStringLiteral("</html>");
}

// Without a cover tooltip the label's own tooltip shows.
bool LogoLabel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return LabelClick::event(event);
    const QString text = coverArtToolTip();
    if (text.isEmpty())
        return LabelClick::event(event);
    // The cast holds because an event of type ToolTip is a QHelpEvent.
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, this);
    event->accept();
    return true;
}
