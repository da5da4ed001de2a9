#include "player/dialogs/logolabel.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace {

struct CoverArtSource
{
    const char* text;
    const char* icon;
    int id;
};

const CoverArtSource kCoverArtSources[] = {
    {"LastFM", ":/Saffrel/Resources/lastfm.png", 10},
    {"Amazon", ":/Saffrel/Resources/amazon.ico", 1},
    {"Google Small", ":/Saffrel/Resources/google.ico", 8},
    {"Google Any Size", ":/Saffrel/Resources/google.ico", 9},
};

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
