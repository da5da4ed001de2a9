#include "tagwriter/mainwindow.h"

#include "platform/win/messagewindow.h"
#include "qtextlib/ipcsocket.h"
#include "tagwriter/logcategories.h"
#include "tagwriter/trackinfo.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>

namespace {

const uint kQuitCommand = 1;
const uint kHandshakeCommand = 2;
const uint kTagJobCommand = 4;
const int kWakeIntervalMs = 2000;
// Wake-up ticks without a program to answer before Lumaset ends: time for
// a program that just started it to take it as its tag writer.
const int kAloneTicks = 5;
// Velmora's reply server, which a handshake names.
const QString kReplyServerName = QStringLiteral("LumasetServer");
const QString kWindowClass = QStringLiteral("LumasetFrame");

} // namespace

const QString MainWindow::kProgramName = QStringLiteral("Lumaset");

MainWindow::MainWindow(const QString& journalPath)
    : m_tagManager(journalPath)
    , ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    m_socket = new QT_EXT::IPCSocket(this, kProgramName);
    connect(m_socket, &QT_EXT::IPCSocket::signal_commandReceived, this, &MainWindow::slot_commandReceived);
    connect(&m_tagManager, &TagManager::signal_statusMess, this, &MainWindow::slot_statusMess);
    connect(&m_timer, &QTimer::timeout, this, &MainWindow::slot_timer);
    setWindowTitle(kProgramName);
    // Only the Lumaset that listens may take the jobs a former run left.
    if (isListening()) {
        m_messageWindow = std::make_unique<Win::MessageWindow>(kWindowClass, this);
        m_messageWindow->setTitle(kProgramName);
        m_tagManager.resumeJobs();
    }
    m_timer.start(kWakeIntervalMs);
}

MainWindow::~MainWindow() = default;

bool MainWindow::startsHidden(const QStringList& arguments)
{
    return arguments.size() >= 2 && arguments.at(1) == QLatin1String("/visible=hide");
}

bool MainWindow::isListening() const
{
    return m_socket->isListening();
}

// Quitting waits for the file in progress (the window's end stops the
// worker after it), so no file is left half-written.
void MainWindow::slot_commandReceived(uint command, const QString& text)
{
    qCDebug(lcLumaset) << "MainWindow::slot_commandReceived" << command;
    switch (command) {
    case kQuitCommand:
        QCoreApplication::exit(0);
        break;
    case kHandshakeCommand:
        m_replyServer = text;
        m_socket->sendCommand(kHandshakeCommand, kProgramName, m_replyServer);
        break;
    case kTagJobCommand:
        m_tagManager.parseTagJob(text);
        break;
    default:
        break;
    }
}

void MainWindow::slot_statusMess(const QString& text)
{
    if (isVisible())
        ui->lwLog->addItem(text);
}

void MainWindow::slot_timer()
{
    if (m_tagManager.hasQueuedSongs())
        m_tagManager.wakeWorker();
    endWhenAlone();
}

// A program that ended before it told Lumaset to go, or that started it and
// then gave up on it, left it running with nobody to serve. A write under
// way is finished by the end, as for command 1.
void MainWindow::endWhenAlone()
{
    const QString program = m_replyServer.isEmpty() ? kReplyServerName : m_replyServer;
    if (!m_endsWithProgram || m_tagManager.hasQueuedSongs() || QT_EXT::IPCSocket::isServerListening(program)) {
        m_aloneTicks = 0;
        return;
    }
    if (++m_aloneTicks >= kAloneTicks)
        QCoreApplication::exit(0);
}

// A hidden window is no last window whose close ends the program, so the
// close ends it itself.
void MainWindow::closeEvent(QCloseEvent* event)
{
    m_socket->sendCommand(kQuitCommand, QString(), m_replyServer);
    QMainWindow::closeEvent(event);
    if (!isVisible())
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}

void MainWindow::on_btTest_clicked()
{
    TrackInfo job;
    QStringList record = TrackInfo::emptyRecord();
    record[TrackInfo::Artist] = QStringLiteral("Lumaset");
    record[TrackInfo::Title] = QStringLiteral("Test");
    record[TrackInfo::File] = QDir::home().filePath(QStringLiteral("test.mp3"));
    job.setRecord(record);
    m_tagManager.addSong(&job);
}
