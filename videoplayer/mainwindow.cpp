// Corvane's window: construction, showing, closing and the end of the program.

#include "videoplayer/mainwindow.h"

#include "qtextlib/ipcsocket.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/serialwriter.h"
#include "ui_mainwindow.h"
#include "videoplayer/videodownloadpanel.h"
#include "videoplayer/videohtmlinfo.h"
#include "videoplayer/videoplayerbrowser.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>

const QString MainWindow::kServerName = QStringLiteral("Corvane");
const QString MainWindow::kVelmoraServerName = QStringLiteral("Velmora");

// CustomizeWindowHint drops the default window decorations, so only the hints listed apply: there
// is a minimise and a close button but no maximise button, and the window stays above others.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , ui(std::make_unique<Ui::MainWindow>())
    , m_sender(std::make_unique<QT_EXT::SerialWriter>())
    , m_htmlInfo(std::make_unique<VideoHtmlInfo>())
{
    // Connected before the rest is built, so that an exception in a later event already reaches
    // slot_exceptionHandler().
    connect(&m_exceptionHandler, &ExceptionHandler::signal_Exception, this, &MainWindow::slot_exceptionHandler);
    ui->setupUi(this);
    addToolBar(Qt::RightToolBarArea, ui->mainToolBar);
    m_player = new VideoPlayerBrowser(ui->stackedWidget);
    setAcceptDrops(true);
    // This window stays on top, so a message box without it as parent could open beneath it.
    QT_EXT::setMessageBoxParent(this);

    m_socket = new QT_EXT::IPCSocket(this, kServerName);
    connect(m_socket, &QT_EXT::IPCSocket::signal_commandReceived, this, &MainWindow::slot_commandReceived);
    connect(ui->actionBrowser, &QAction::triggered, this, &MainWindow::slot_Browser);
    connect(ui->actionBookmark, &QAction::triggered, this, &MainWindow::slot_Bookmark);
    connect(ui->btPlay, &QPushButton::clicked, this, &MainWindow::slot_Play);

    setWindowTitle(tr("Loading..."));
    ui->lblStatus->clear();
    ui->teSearch->setEnabled(false);
    ui->btStop->hide();
    ui->btPlay->setEnabled(false);
    createPages();
    ui->lblHeading->clear();
    // The site and audio output are handed over before the player page is requested.
    m_player->usePlayer(m_settings.videoSiteUrl(), m_settings.audioOutput());
    m_player->setPageUrl(m_settings.playerPageUrl());

    setUpActions();
    setUpDownloads();
    createTrayIcon();
    createFeedsMenu();
    QT_EXT::Settings::restoreWindow(this);
}

// Velmora hears of the end also when the window was closed before.
MainWindow::~MainWindow()
{
    // After an ordinary close this is the second Closing, the first being from closeEvent().
    // Members such as m_sender still exist here, as they are destroyed after this body.
    sendCommand(Sent::Closing);
    QT_EXT::Settings::saveWindow(this);
}

bool MainWindow::isListening() const
{
    return m_socket->isListening();
}

QStringList MainWindow::playListIds() const
{
    QStringList ids;
    // Keeps the order of m_playList, so the most recently played id comes last.
    for (const QSharedPointer<VideoEntry>& entry : m_playList)
        ids.append(entry->id);
    return ids;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Asked only while a download runs; any answer but Yes, Cancel included, keeps the window
    // open.
    if (m_downloads->isBusy()
        && QT_EXT::askYesNoCancel(tr("You are currently download. Exit anyway?")) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    // Sent only once the close is settled, so a refused close tells Velmora nothing.
    sendCommand(Sent::Closing);
    event->accept();
}

void MainWindow::showWindow()
{
    // showNormal() would shrink a maximised window, so that state is kept; either call also brings
    // a minimised window back.
    if (isMaximized())
        showMaximized();
    else
        showNormal();
    raise();
    activateWindow();
}

// A second start brings this one forward, also out of the tray.
void MainWindow::slot_oneInstance(const QString&)
{
    // The message's text is ignored: whatever a second start sends has the same effect.
    slot_showMainWindow();
}

void MainWindow::slot_exceptionHandler()
{
    // Goes out without a text: Velmora learns that something failed, while the exception's own
    // words go only to the log.
    sendCommand(Sent::Failed);
}

bool MainWindow::isControlHeld() const
{
    // Qt's record of the modifiers as of the latest input events, which suits slots run by a click
    // or a key press.
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}
