/*
 * Reads the first argument as an item to play or else as a switch, and carries the start through
 * to the window's end. run tries its steps in order: uninstalling, giving the item to a running
 * copy, sending that copy the start message, and opening a window here. A step that succeeds ends
 * the program, so the lock, the language choice and the window are reached only when no running
 * copy took over. runWindow returns after the window is destroyed, and the settings are flushed
 * last.
 */
#include "player/mainwindow/programstart.h"

#include "platform/win/sessionend.h"
#include "platform/win/userruntimepath.h"
#include "platform/win/windowmessages.h"
#include "player/mainwindow/saffrel.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/qtsingleapplication.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QUrl>

namespace {

// An address keeps its letters; a "file://" address is the file itself.
QString playItemOf(const QString& argument)
{
    const QUrl url(argument);
    if (url.isLocalFile())
        return url.toLocalFile();
    if (argument.contains(QLatin1String("://")))
        return argument;
    // Made absolute because a running copy may have another current folder. An empty result lets
    // the constructor look for a switch.
    return QFileInfo::exists(argument) ? QFileInfo(argument).absoluteFilePath() : QString();
}

const QString kProductMessage = QStringLiteral("Velmora");
const QString kScheduledMessage = QStringLiteral("scheduled");
const QString kUninstallSwitch = QStringLiteral("/uninstall");
const QString kLangSwitch = QStringLiteral("/lang=");
const QString kScheduledSwitch = QStringLiteral("/scheduled");
const QString kMutexName = QStringLiteral("VelmoraMutex");
// A running copy that does not take the message within this time is taken for none.
const int kSendTimeoutMs = 5000;

} // namespace

// Only the first argument counts, and only its first switch.
ProgramStart::ProgramStart(const QStringList& arguments)
    : m_startMessage(kProductMessage)
{
    if (arguments.size() < 2)
        return;
    // The switches are found with contains, so an address with "/uninstall" in its path would
    // match one; an item therefore returns first.
    m_playItem = playItemOf(arguments.at(1));
    if (!m_playItem.isEmpty())
        return;
    // Switches match in any case, and the language name is lowered with them: "/LANG=German" is
    // cut after six characters and gives "german.lng".
    const QString first = arguments.at(1).toLower();
    if (first.contains(kUninstallSwitch))
        m_uninstall = true;
    else if (first.contains(kLangSwitch))
        m_langFile = first.mid(first.indexOf(kLangSwitch) + kLangSwitch.size()) + QStringLiteral(".lng");
    else if (first.contains(kScheduledSwitch))
        m_startMessage = kScheduledMessage;
}

bool ProgramStart::isHelpRequest(const QStringList& arguments)
{
    // value gives an empty string when there is no argument, where at would be out of range.
    const QString first = arguments.value(1);
    return first == QLatin1String("--help") || first == QLatin1String("-h");
}

QString ProgramStart::helpText()
{
    // main asks for this before the application object exists, so no translator is installed and
    // the text comes out in English.
    return QCoreApplication::translate("main",
                                       "Usage: velmora [address | file | switch]\n"
                                       "\n"
                                       "  address       a station's address (http://, https://, mms://...) to play\n"
                                       "  file          a playlist or an audio file to play\n"
                                       "  /play         play the last played station\n"
                                       "  /scheduled    a start by a scheduled recording\n"
                                       "  /lang=<name>  use the language file <name>.lng\n"
                                       "  /uninstall    delete the data and settings (asks first)\n"
                                       "  --help        show this text\n"
                                       "\n"
                                       "A copy that runs already plays the address or file itself.\n");
}

bool ProgramStart::handOverPlayItem() const
{
    const Win::WindowHandle running = Saffrel::findOtherCopy(0);
    if (m_playItem.isEmpty() || !running)
        return false;
    // "No Name" leaves the name to what the stream announces.
    const QString record = QStringLiteral("No Name||||") + m_playItem;
    Win::CopyData data;
    data.dwData = Saffrel::kStationRecordMessage;
    // The size is in bytes, two for each UTF-16 unit and without a closing zero: the 11 characters
    // before the item and an item of 5 make 32.
    data.data = QByteArray(reinterpret_cast<const char*>(record.utf16()), record.size() * 2);
    return Win::sendCopyData(running, data);
}

bool ProgramStart::isScheduled() const
{
    return m_startMessage == kScheduledMessage;
}

// A folder the user chose may hold the user's own files: deleteDataFolder
// takes only what the program made there.
void ProgramStart::uninstall()
{
    AppSettings& settings = AppSettings::instance();
    if (settings.isPortable())
        return;
    if (QT_EXT::askYesNo(QCoreApplication::translate("main", "Do you wish to delete your data and settings?"))
        != QMessageBox::Yes)
        return;
    settings.deleteDataFolder();
}

int ProgramStart::run(QT_EXT::QtSingleApplication& app) const
{
    if (m_uninstall) {
        uninstall();
        return 0;
    }
    if (handOverPlayItem()) {
        qCDebug(lcWindow) << "ProgramStart::run handed the address to the running copy";
        return 0;
    }
    if (app.sendMessage(m_startMessage, kSendTimeoutMs)) {
        qCDebug(lcWindow) << "ProgramStart::run handed over to the running copy";
        return 0;
    }
    // Held until the program ends; nothing waits on it.
    QLockFile mutex(Win::userRuntimePath(kMutexName));
    // Zero means the lock does not go stale by age, as it would after Qt's default of 30 seconds.
    mutex.setStaleLockTime(0);
    mutex.tryLock();
    // Set before runWindow, since the window's constructor reads the language file's name.
    if (!m_langFile.isEmpty())
        AppSettings::instance().SetLangFile(m_langFile);
    // The window is a local of runWindow, so its destructor has saved its state before the flush
    // below.
    const int result = runWindow(app);
    // What the window saved as it closed goes on disk before the program ends.
    AppSettings::instance().flush();
    return result;
}

int ProgramStart::runWindow(QT_EXT::QtSingleApplication& app) const
{
    Saffrel window;
    setMainWindow(&window);
    window.setPlayItem(m_playItem);
    app.setActivationWindow(&window, true);
    QObject::connect(&app, &QT_EXT::QtSingleApplication::messageReceived, &window, &Saffrel::slot_oneInstance);
    Win::SessionEnd sessionEnd;
    // Quitting the event loop lets runWindow return, so that the window's destructor and the final
    // flush can run when the session ends.
    QObject::connect(&sessionEnd, &Win::SessionEnd::signal_sessionEnding, &app, &QCoreApplication::quit);
    if (isScheduled() && AppSettings::instance().GetHideMainWindowScheduled()) {
        qCDebug(lcWindow) << "ProgramStart::runWindow started hidden";
        window.setStartHidden(true);
    } else {
        qCDebug(lcWindow) << "ProgramStart::runWindow shown";
        window.show();
    }
    return app.exec();
}
