#include "tests/support/temphome.h"

#include "platform/win/programfolder.h"
#include "tests/support/netguard.h"

#include <QDir>
#include <QFile>

namespace TestSupport {

namespace {

const QString kProgramFolderName = QStringLiteral("program");

// The program folder of the living home; empty without one.
QString& homeProgramFolder()
{
    static QString folder;
    return folder;
}

} // namespace

TempHome::TempHome()
    : m_root(QDir::tempPath() + "/velmora-test-XXXXXX")
{
    qputenv("HOME", home().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", makeFolder(".config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", makeFolder(".local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", makeFolder(".cache").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", makeFolder("runtime", true).toLocal8Bit());
    // No test may reach the machine's system bus (power actions): a private
    // bus of the test replaces this dead address where one is needed.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(home() + "/no-system-bus"));
    // Nor the user's session bus, whose secret store would get the test's passwords.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(home() + "/no-session-bus"));
    NetGuard::logTo(home() + "/netguard.log");
    writeUserDirs();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    homeProgramFolder() = makeFolder(kProgramFolderName);
    resetProgramFolder();
}

TempHome::~TempHome()
{
    homeProgramFolder().clear();
    resetProgramFolder();
}

QString TempHome::home() const { return m_root.path(); }
QString TempHome::configHome() const { return home() + "/.config"; }
QString TempHome::dataHome() const { return home() + "/.local/share"; }
QString TempHome::cacheHome() const { return home() + "/.cache"; }
QString TempHome::runtimeDir() const { return home() + "/runtime"; }
QString TempHome::programFolder() const { return home() + "/" + kProgramFolderName; }

void TempHome::setProgramFolder(const QString& folder)
{
    QDir().mkpath(folder);
    qputenv(Win::kProgramFolderVariable, folder.toLocal8Bit());
}

void TempHome::resetProgramFolder()
{
    if (homeProgramFolder().isEmpty())
        qunsetenv(Win::kProgramFolderVariable);
    else
        qputenv(Win::kProgramFolderVariable, homeProgramFolder().toLocal8Bit());
}

// Qt reads the music and videos folders from user-dirs.dirs; without it they
// would fall back to folders of the real user.
void TempHome::writeUserDirs() const
{
    QFile file(configHome() + "/user-dirs.dirs");
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("XDG_MUSIC_DIR=\"" + makeFolder("Music").toLocal8Bit() + "\"\n");
    file.write("XDG_VIDEOS_DIR=\"" + makeFolder("Videos").toLocal8Bit() + "\"\n");
}

QString TempHome::makeFolder(const QString& name, bool ownerOnly) const
{
    const QString path = home() + "/" + name;
    QDir().mkpath(path);
    if (ownerOnly)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace TestSupport
