// The clean-up of old recordings run from the window, with its cancel
// link in the status bar while it runs.

#include "player/mainwindow/saffrel.h"

#include "player/storage/appsettings.h"
#include "player/storage/textdate.h"
#include "qtextlib/messageboxes.h"

#include <QDate>
#include <QLabel>

namespace {

// Ticks of the schedule timer in an hour.
const int kCleanUpCheckTicks = 360;

} // namespace

void Saffrel::slot_cleanUpOldRecordings()
{
    startCleanUp(true);
}

// The counter goes back to zero before the due check, so a "not due" answer is asked again after
// another 360 ticks, not on the next one.
void Saffrel::countCleanUpTick()
{
    if (++m_cleanUpTicks < kCleanUpCheckTicks)
        return;
    m_cleanUpTicks = 0;
    if (AppSettings::instance().isCleanUpDue())
        slot_cleanUpOldRecordings();
}

void Saffrel::startCleanUp(bool reportResult)
{
    AppSettings& settings = AppSettings::instance();
    if (settings.GetCleanUpOldRecordingsDays() <= 0)
        return;
    // A call made while a clean-up runs acts as a stop request: it returns before the date is
    // stored again or the link is touched.
    if (isCleanUpRunning()) {
        stopCleanUp(false);
        return;
    }
    // Stored at the start, so a run that is cancelled halfway has set the date as well.
    settings.SetCleanUpOldRecordingsDate(textDate(QDate::currentDate()));
    if (!m_cleanUpLink) {
        m_cleanUpLink = new QLabel(this);
        m_cleanUpLink->setOpenExternalLinks(false);
        connect(m_cleanUpLink, &QLabel::linkActivated, this, &Saffrel::slot_cleanUpLinkClicked);
    }
    addStatusLabel(m_cleanUpLink);
    m_cleanUpLink->setText(QStringLiteral("%1 - <a href=\"local://cancel_cleanup\">%2</a>")
                               .arg(tr("Cleaning up recordings"), tr("Click to cancel")));
    m_cleanupRecordings.start(reportResult);
}

bool Saffrel::isCleanUpRunning() const
{
    return m_cleanupRecordings.isRunning();
}

void Saffrel::stopCleanUp(bool terminate)
{
    m_cleanupRecordings.stop(terminate);
}

void Saffrel::slot_cleanUpLinkClicked(const QString& link)
{
    Q_UNUSED(link)
    m_cleanUpLink->setText(tr("Stopping") + QStringLiteral("..."));
    // The label stays with its "Stopping" text until slot_cleanupRecsFinished empties it and takes
    // it out of the status bar.
    stopCleanUp(false);
}

void Saffrel::slot_cleanupRecsFinished(int deleted, bool reportResult)
{
    if (reportResult)
        showTrayInformation(QStringLiteral("%1 %2").arg(deleted).arg(tr("recordings deleted")));
    // The label is null if startCleanUp has not made it yet; otherwise it is kept and used again
    // by the next run.
    if (!m_cleanUpLink)
        return;
    m_cleanUpLink->clear();
    removeStatusLabel(m_cleanUpLink);
}
