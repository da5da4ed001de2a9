// The active stations: the "n/m" label with its arrows, the menu of the
// playing streams, the lists of open streams, and the ends of the window's
// busy states (a connect, the directory refresh jobs).

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/minipanel.h"
#include "player/panes/treelibrary.h"
#include "player/playback/appstream.h"
#include "qtextlib/messageboxes.h"

#include <QAction>
#include <QMenu>

namespace {

const int kMenuNameLength = 50;

} // namespace

// With full set, the library's list of open streams is rebuilt from the stream manager; otherwise
// only the row of the current stream is brought up to date. The label, the arrows' tips and the
// mini panel are then set from one count, so they agree with each other.
void Saffrel::updateActiveStationsLabel(bool full)
{
    AppStream* current = currentStream();
    if (full)
        refreshPlayingLists();
    else if (libraryTree)
        libraryTree->addOrUpdateStream(current);
    const int count = m_streamManager.activeCount(false);
    showStationNavigation(count > 1);
    // With fewer than two streams there is nothing to step through. The texts are emptied as well
    // as hidden, so that no name of a stopped station stays behind in a tip or in the mini panel.
    if (count < 2) {
        lblActiveStations->clearLabel();
        lblPrevStation->setToolTip(QString());
        lblNextStation->setToolTip(QString());
        if (m_miniPanel) {
            m_miniPanel->setActiveStationsText(QString());
            m_miniPanel->setStationButtonTips(QString(), QString(), QString());
        }
    } else {
        // The index counts from 0 and the label from 1: index 0 of three streams reads "1/3".
        // Without a current stream it reads "0/3".
        const int position = current ? m_streamManager.currentPlayingIndex() + 1 : 0;
        const QString text = QStringLiteral("%1/%2").arg(position).arg(count);
        const QString names = m_streamManager.activeStationNames();
        const QString next = m_streamManager.nextStationName();
        const QString previous = m_streamManager.prevStationName();
        lblActiveStations->setText(text);
        lblActiveStations->setToolTip(names);
        lblNextStation->setToolTip(next);
        lblPrevStation->setToolTip(previous);
        if (m_miniPanel) {
            m_miniPanel->setActiveStationsText(text);
            m_miniPanel->setStationButtonTips(next, previous, names);
        }
    }
    if (current)
        updatePlayButton(current);
}

// The logo grows into the room of the hidden labels.
void Saffrel::showStationNavigation(bool show)
{
    for (QWidget* label : {static_cast<QWidget*>(lblActiveStations), static_cast<QWidget*>(lblPrevStation),
                           static_cast<QWidget*>(lblNextStation)})
        label->setVisible(show);
    // Only the bottom edge moves; the top stays, so the height changes with it.
    QRect logo = lblLogo->geometry();
    logo.setBottom(show ? frameInfo->geometry().bottom() : frameTrackPanel->geometry().bottom() - 1);
    lblLogo->setGeometry(logo);
}

void Saffrel::showActiveStationsMenu(const QPoint& globalPosition)
{
    QList<AppStream*> streams;
    m_streamManager.activeStreams(streams, false);
    QList<QAction*> actions;
    for (AppStream* stream : qAsConst(streams)) {
        auto* action = new QAction(QIcon(QStringLiteral(":/Saffrel/Resources/RadioStation.ico")),
                                   stream->GetStationName(kMenuNameLength), this);
        // The address is kept as a plain number and is not used as a pointer until playingStreamAt
        // has looked it up.
        action->setData(quint64(reinterpret_cast<quintptr>(stream)));
        actions.append(action);
    }
    setMenuMnemonics(actions);
    QAction* chosen = QMenu::exec(actions, globalPosition, nullptr, this);
    // The stream may have stopped while the menu was open.
    if (chosen) {
        if (AppStream* stream = playingStreamAt(chosen->data().value<quint64>()))
            setCurrentStream(stream, false);
    }
    // The window is the parent of the actions and would keep them until it closes, so each menu
    // frees its own, after the chosen one has been read.
    qDeleteAll(actions);
}

// The row draws the stream's song and recording mark when it is painted.
void Saffrel::refreshLibraryRow(AppStream* stream)
{
    if (libraryTree)
        libraryTree->updateStream(stream);
}

void Saffrel::refreshPlayingLists()
{
    if (!libraryTree)
        return;
    QList<AppStream*> streams;
    m_streamManager.activeStreams(streams, true);
    libraryTree->syncStreams(streams);
}

void Saffrel::endBusy()
{
    showBusy(false);
    showStatusText();
}

void Saffrel::endBusyForStream(AppStream* stream)
{
    endBusy();
    refreshStreamStatus(stream);
}

// The window takes ownership of the job. There is one job for each key: a new one deletes the
// earlier one, whose end is then never reported. Call this before the job can finish, as a signal
// sent before the connect is lost.
void Saffrel::addRefreshJob(int key, BrontalRadioAPI* job)
{
    delete m_refreshJobs.take(key);
    job->setParent(this);
    m_refreshJobs.insert(key, job);
    // Every key but kExcludeListRefresh ends in the favorites slot, which takes out
    // kFavoritesRefresh. A third kind of job needs its own slot, or its entry stays in the map and
    // the busy state does not end.
    connect(job, &BASS::BaseRadioAPI::signal_requestFinished, this,
            key == kExcludeListRefresh ? &Saffrel::slot_refreshExcludeListFinished : &Saffrel::slot_refreshFavsFinished);
}

// The busy state and the message wait for the last job: with two running, the first to finish
// leaves one entry and returns early. A key without a job changes nothing.
void Saffrel::refreshFinished(int key)
{
    BrontalRadioAPI* job = m_refreshJobs.take(key);
    if (!job)
        return;
    disconnect(job, &BASS::BaseRadioAPI::signal_requestFinished, this, nullptr);
    // This runs inside the job's own signal, so the job may only be deleted once control is back
    // in the event loop.
    job->deleteLater();
    if (!m_refreshJobs.isEmpty())
        return;
    showBusy(false);
    QT_EXT::messageInformation(tr("Refresh finished"), &m_emptyText);
}

void Saffrel::slot_refreshFavsFinished()
{
    refreshFinished(kFavoritesRefresh);
}

void Saffrel::slot_refreshExcludeListFinished()
{
    refreshFinished(kExcludeListRefresh);
}
