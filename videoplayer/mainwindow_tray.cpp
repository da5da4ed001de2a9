// Hiding to the tray and coming back from it.

#include "videoplayer/mainwindow.h"

#include <QMenu>

void MainWindow::createTrayIcon()
{
    m_trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/main/resources/Corvane.png")), this);
    m_trayIcon->setToolTip(tr("Velmora - Video Player"));
    auto* menu = new QMenu(this);
    connect(menu->addAction(tr("Show")), &QAction::triggered, this, &MainWindow::slot_showMainWindow);
    m_trayIcon->setContextMenu(menu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::slot_iconActivated);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_trayIcon->show();
}

// Without a tray the hidden window could only come back through a second
// start: it is minimised instead.
void MainWindow::on_actionMinimize_to_tray_triggered()
{
    if (!m_trayIcon->isVisible()) {
        showMinimized();
        return;
    }
    hide();
    m_hiddenInTray = true;
}

void MainWindow::slot_showMainWindow()
{
    m_hiddenInTray = false;
    showWindow();
}

// The menu of a context click is opened by the tray icon itself.
void MainWindow::slot_iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
        slot_showMainWindow();
}
