// Indicators of the window: the sleep timer's status bar button, the
// notice, the bookmark action and the styles of the information panel.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/popupwidget.h"
#include "player/storage/colorinfo.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

#include <initializer_list>

namespace {

// Keeps small indicators in step with the state behind them. The sleep timer's button exists only
// while the shutdown delay is not 0: updateSleepTimerButton creates or deletes it, and
// updateSleepTimerText refreshes its text in between. Cancelling from the button's menu sets the
// delay to 0 and goes through the same update.
const QString kComputerActionIcon = QStringLiteral(":/Saffrel/Resources/failed.ico");
const QString kProgramActionIcon = QStringLiteral(":/Saffrel/Resources/shutdown.ico");

} // namespace

void Saffrel::updateSleepTimerButton()
{
    const int delay = m_systemShutdown.delay();
    if (delay == 0) {
        if (m_sleepTimerButton) {
            // removeWidget only hides the button, so it is deleted here as well; the null pointer
            // tells the next call to build a new one.
            statusBar->removeWidget(m_sleepTimerButton);
            delete m_sleepTimerButton;
            m_sleepTimerButton = nullptr;
        }
    } else {
        if (!m_sleepTimerButton) {
            m_sleepTimerButton = new QPushButton(statusBar);
            m_sleepTimerButton->setFlat(true);
            m_sleepTimerButton->setCursor(Qt::PointingHandCursor);
            statusBar->addPermanentWidget(m_sleepTimerButton);
            connect(m_sleepTimerButton, &QPushButton::clicked, this, &Saffrel::slot_shutdownClicked);
        }
        m_sleepTimerButton->setIcon(
            QIcon(m_systemShutdown.isComputerAction() ? kComputerActionIcon : kProgramActionIcon));
        if (sleepTimerMenu) {
            // The entries hold minutes and the delay is in seconds: an entry of 30 is checked when
            // the delay is 1800.
            for (QAction* entry : sleepTimerMenu->actions())
                entry->setChecked(entry->data().toInt() * 60 == delay);
        }
        updateSleepTimerText();
    }
    if (sleepTimerMenu)
        sleepTimerMenu->setTitle(tr("%1 in").arg(SystemShutdown::actionName(m_systemShutdown.action())));
    wakeDisplayTimer();
}

void Saffrel::updateSleepTimerText()
{
    if (m_sleepTimerButton && m_systemShutdown.delay() != 0)
        m_sleepTimerButton->setText(m_systemShutdown.statusText());
}

void Saffrel::slot_shutdownClicked()
{
    QMenu menu(this);
    QAction* cancel = menu.addAction(tr("Cancel"));
    // exec returns null when the menu is dismissed, which leaves the timer running.
    if (menu.exec(QCursor::pos()) != cancel)
        return;
    m_systemShutdown.setDelay(0);
    updateSleepTimerButton();
}

void Saffrel::showPopupMessage(const QString& html, const QString& title, int msecs, int identifier)
{
    // One notice widget is created on first use and then reused, so its signal is connected only
    // once.
    if (!m_popup) {
        m_popup = new PopupWidget(this);
        connect(m_popup, &PopupWidget::signal_Clicked, this, &Saffrel::slot_popupWidgetClicked);
    }
    m_popup->showMessage(html, title, msecs, identifier);
}

void Saffrel::slot_popupWidgetClicked(int identifier)
{
    // 1 is the value of kNewVersionNoticeId in saffrel_language.cpp; the two must stay equal.
    if (identifier == 1)
        checkNewVersion(true);
}

void Saffrel::enableBookmarkActions(bool enable)
{
    actionBookmark_Song->setEnabled(enable);
    enableTrayBookmarkAction(enable);
}

void Saffrel::applyInfoPanelStyles(const ColorInfo& colors)
{
    colors.styleSheet(frameInfo, 4);
    for (QWidget* label : std::initializer_list<QWidget*>{lblInfo, lblStreamType, lblTrack})
        colors.styleSheet(label, 0);
}
