/*
 * Shows log lines with the newest on top and drives the station check from the GUI thread. A click
 * on the test button copies the pane's stations to a ConnectThread, starts it and turns the button
 * into a stop button. The worker's reports come back through signals into the same slots that the
 * dialog's own signals use. The worker is created at the first test and reused, until a stop that
 * takes too long makes the dialog let go of it.
 */
#include "player/playback/connectlogdlg.h"

#include "player/music/stationcommands.h"
#include "player/playback/connectthread.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/waitcursor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The pause a stop grants the worker before the dialog gives it up.
const unsigned long kStopWaitMs = 10000;

} // namespace

using nsConnectLog::ConnectThread;

ConnectLogDlg::ConnectLogDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    buildForm();
    setWindowTitle(tr("Connect Log"));
    connect(btTest, &QPushButton::clicked, this, &ConnectLogDlg::slot_TestStations);
    connect(btClose, &QPushButton::clicked, this, &ConnectLogDlg::slot_Close);
    // The dialog's own signals end in its own slots, so messages from startTest and stopTest take
    // the same path as the worker's.
    connect(this, &ConnectLogDlg::signal_setFinished, this, &ConnectLogDlg::slot_setFinished);
    connect(this, &ConnectLogDlg::signal_setTotal, this, &ConnectLogDlg::slot_setTotal);
    connect(this, &ConnectLogDlg::signal_setProgress, this, &ConnectLogDlg::slot_setProgress);
    connect(this, &ConnectLogDlg::signal_setLogMess, this, &ConnectLogDlg::slot_setLogMess);
    pbProgress->setValue(0);
    if (AppSettings::instance().isAdminMode(true))
        return;
    btTest->hide();
    pbProgress->hide();
    chkIgnoreOnlyStations->hide();
}

// A worker that still runs is never deleted: it goes on its own.
ConnectLogDlg::~ConnectLogDlg()
{
    // An idle worker is a child of the dialog and is deleted with it. Destroying a QThread that
    // still runs would abort the program, so a running one is released first.
    if (!m_worker || !m_worker->isRunning())
        return;
    m_worker->requestStop();
    giveUpWorker();
}

void ConnectLogDlg::buildForm()
{
    setObjectName(QStringLiteral("ConnectLogDlgClass"));
    resize(639, 480);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    listLog = new QListWidget(this);
    listLog->setObjectName(QStringLiteral("listLog"));
    btClose = new QPushButton(tr("Close"), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    chkIgnoreOnlyStations = new QCheckBox(tr("Ignore Country Only"), this);
    chkIgnoreOnlyStations->setObjectName(QStringLiteral("chkIgnoreOnlyStations"));
    btTest = new QPushButton(tr("Test Stations"), this);
    btTest->setObjectName(QStringLiteral("btTest"));
    grid->addWidget(listLog, 0, 0, 1, 4);
    grid->addWidget(btClose, 1, 0, 1, 1);
    grid->addWidget(pbProgress, 1, 1, 1, 1);
    grid->addWidget(chkIgnoreOnlyStations, 1, 2, 1, 1);
    grid->addWidget(btTest, 1, 3, 1, 1);
    setTabOrder(listLog, btClose);
    setTabOrder(btClose, chkIgnoreOnlyStations);
    setTabOrder(chkIgnoreOnlyStations, btTest);
}

void ConnectLogDlg::setLogLines(const QStringList& lines)
{
    listLog->clear();
    // Walks the list backwards because it is kept oldest first: lines a, b, c are shown as c, b,
    // a.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        listLog->addItem(*line);
}

void ConnectLogDlg::addLogLine(const QString& first, const QString& second)
{
    listLog->insertItem(0, first + QStringLiteral(" - ") + second);
}

void ConnectLogDlg::keyPressEvent(QKeyEvent* event)
{
    // Goes straight to QDialog, past the direct base class. Escape there calls reject(), which
    // stops a running check before the dialog closes.
    QDialog::keyPressEvent(event);
}

void ConnectLogDlg::paneStations(Presets::PresetList& stations)
{
    // Without a main window the list stays empty, and startTest then returns before it changes
    // anything.
    if (StationCommands* window = StationCommands::instance())
        window->currentPaneStations(stations);
}

// ---- running a check ------------------------------------------------------------------

bool ConnectLogDlg::isRunning() const
{
    // Asks the thread as well as its checking flag: the flag is not yet set just after start() and
    // already cleared just before the thread ends. A click in those moments must not start a
    // second run.
    return m_worker && (m_worker->isChecking() || m_worker->isRunning());
}

// While a check runs the button stops it.
void ConnectLogDlg::slot_TestStations()
{
    if (isRunning()) {
        stopTest();
        return;
    }
    if (!m_worker)
        createWorker();
    bool reverse = false;
    // Holding Ctrl during the click brings up the question about the order; Cancel there starts
    // nothing, and without Ctrl the check runs forwards.
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
        const int answer = QT_EXT::askYesNoCancel(tr("Check in reverse order?"), nullptr, this);
        if (answer == QMessageBox::Cancel)
            return;
        reverse = answer == QMessageBox::Yes;
    }
    startTest(reverse);
}

void ConnectLogDlg::createWorker()
{
    m_worker = new ConnectThread(this);
    connect(m_worker, &ConnectThread::signal_setLogMess, this, &ConnectLogDlg::slot_setLogMess);
    connect(m_worker, &ConnectThread::signal_setProgress, this, &ConnectLogDlg::slot_setProgress);
    connect(m_worker, &ConnectThread::signal_setFinished, this, &ConnectLogDlg::slot_setFinished);
    connect(m_worker, &QThread::finished, this, &ConnectLogDlg::slot_ConnectThreadFinished);
}

void ConnectLogDlg::startTest(bool reverse)
{
    m_stations.clear();
    paneStations(m_stations);
    if (m_stations.isEmpty())
        return;
    listLog->clear();
    // Kept before the caption changes to Stop, so that slot_ConnectThreadFinished or giveUpWorker
    // can put it back.
    m_testText = btTest->text();
    btTest->setText(tr("Stop"));
    // The total has to be known before the first progress report, which shows it in the window
    // title.
    emit signal_setTotal(m_stations.size());
    m_worker->setStations(m_stations, reverse, chkIgnoreOnlyStations->isChecked());
    // A reused worker may still carry the stop request of its last run, which would end the new
    // check before its first station. The list and this flag are set before start(), while the
    // worker is idle.
    m_worker->clearStopRequest();
    m_worker->start(QThread::InheritPriority);
}

// Blocks the window until the worker ends, for at most the pause; a worker
// still running after it is left to end on its own.
void ConnectLogDlg::stopTest()
{
    if (!m_worker || !m_worker->isChecking() || !m_worker->isRunning())
        return;
    emit signal_setLogMess(QStringLiteral("Stopping..."), QString());
    // Lets the list paint the stopping message now, since the wait below blocks the GUI thread and
    // its event loop.
    QCoreApplication::processEvents();
    const QT_EXT::WaitCursor waiting;
    m_worker->requestStop();
    // wait() returns false when the 10000 ms pass with the thread still running; only then is the
    // worker let go.
    if (!m_worker->wait(kStopWaitMs))
        giveUpWorker();
    emit signal_setLogMess(QStringLiteral("Checking stopped"), QString());
}

void ConnectLogDlg::giveUpWorker()
{
    // After this the worker's finished() no longer reaches the dialog, which is why the button
    // caption is restored here as well.
    disconnect(m_worker, nullptr, this, nullptr);
    // Takes the worker out of the dialog's ownership, so it can outlive the dialog and delete
    // itself once it ends.
    m_worker->release();
    m_worker = nullptr;
    if (!m_testText.isEmpty())
        btTest->setText(m_testText);
}

void ConnectLogDlg::slot_Close()
{
    reject();
}

void ConnectLogDlg::reject()
{
    stopTest();
    QT_EXT::BaseDialog::reject();
}

// ---- the worker's reports ----------------------------------------------------------------

void ConnectLogDlg::slot_setLogMess(const QString& first, const QString& second)
{
    addLogLine(first, second);
}

void ConnectLogDlg::slot_setTotal(int total)
{
    pbProgress->setRange(1, total);
    m_total = total;
}

void ConnectLogDlg::slot_setProgress(int count)
{
    // Skipped stations send no progress of their own: with 12 stations and 2 skipped, a full run
    // shows 1 to 10 and then jumps to 12 of 12.
    setWindowTitle(QStringLiteral("%1 of %2").arg(count).arg(m_total));
    pbProgress->setValue(count);
}

void ConnectLogDlg::slot_setFinished(int failed)
{
    QT_EXT::showInformation(tr("%1 stations failed to connect").arg(failed), nullptr, this);
}

void ConnectLogDlg::slot_ConnectThreadFinished()
{
    // Also reached after a stop that ended in time, since finished() is then still queued for the
    // GUI thread.
    btTest->setText(m_testText);
}
