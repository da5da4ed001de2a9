// Restarting the program for an option that takes effect only in a new
// run: the question, then a clean hand-over to the new copy.

#include "player/mainwindow/saffrel.h"

#include "platform/win/shellexecute.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/qtsingleapplication.h"

#include <QCoreApplication>
#include <QMessageBox>

QString Saffrel::restartText()
{
    QString text = tr("A restart is required for this option");
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(". ");
    const QString second = tr("The application will now try to restart");
    text += second;
    if (!second.contains(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

void Saffrel::askRestart(bool noQuestion, bool informFirst)
{
    QString text = restartText();
    if (!noQuestion) {
        text += QStringLiteral("\n\n") + tr("Continue?");
        if (QT_EXT::askYesNo(text) != QMessageBox::Yes)
            return;
    } else if (informFirst) {
        QT_EXT::showInformation(text);
    }
    // Asked only after a question: a running recording is then confirmed.
    if (!confirmStop(!noQuestion, QString(), 10))
        return;
    restartApplication();
}

// The streams stop first, so recordings are finished with their side files;
// the new copy reads the settings as this one leaves them;
// the single-instance lock goes before the new copy starts, or the new copy
// would hand its start message to this one and end.
void Saffrel::restartApplication()
{
    m_streamManager.stopAll(false);
    saveWindowState();
    AppSettings::instance().flush();
    if (auto* app = qobject_cast<QT_EXT::QtSingleApplication*>(QCoreApplication::instance()))
        app->release();
    Win::shellExecute(QCoreApplication::applicationFilePath(), QStringList(), false);
    QCoreApplication::exit(0);
}
