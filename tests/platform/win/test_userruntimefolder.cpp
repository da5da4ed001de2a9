/*
 * Checks which folder is chosen for the user's runtime files under different environments. The
 * runtime folder from the environment comes first, then one in the temporary folder, then one in
 * the cache, and a candidate that belongs to another user is passed over. A row sets the variables
 * and plants the folders before it asks for the answer. init() and cleanup() keep and put back the
 * two variables around every row.
 */
#include "platform/win/userruntimepath.h"
#include "platform/win/userunits.h"
#include "tests/support/testmain.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const uid_t kOtherUser = 65534;

// lstat() doesn't follow links, so a link to a private folder fails the check for a folder. The
// permission bits have to be exactly 0700.
bool isPrivateToUser(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::getuid() && (status.st_mode & 0777) == 0700;
}

// The mode is set explicitly because the one mkpath() gives depends on the umask. The owner's
// number is used for the group as well.
bool makeFolder(const QString& path, uid_t owner, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return QDir().mkpath(path) && ::chmod(name.constData(), mode) == 0 && ::chown(name.constData(), owner, owner) == 0;
}

} // namespace

// Where the sockets and lock files of the single instance and the window
// messages go: never a folder another user made or can enter.
class TestUserRuntimeFolder : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_temp = qgetenv("TMPDIR");
    }

    void cleanup()
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        qputenv("TMPDIR", m_temp);
    }

    void theFolderIsTheUsersOwn_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("otherUsersTemporaryFolder");
        QTest::addColumn<QString>("taken");
        QTest::newRow("a private runtime folder") << "private" << false << "runtime";
        QTest::newRow("no runtime folder") << "unset" << false << "temporary";
        QTest::newRow("no runtime folder, another user's in the temporary folder") << "unset" << true << "cache";
        QTest::newRow("a runtime folder of another user") << "other user's" << false << "temporary";
        QTest::newRow("another user's runtime and temporary folders") << "other user's" << true << "cache";
    }

    void theFolderIsTheUsersOwn()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, otherUsersTemporaryFolder);
        QFETCH(QString, taken);
        // Giving a folder to another user takes root, so such rows are skipped for ordinary users.
        const bool needsRoot = otherUsersTemporaryFolder || runtime == QLatin1String("other user's");
        if (needsRoot && ::getuid() != 0)
            QSKIP("needs root to make a folder of another user");
        QTemporaryDir scratch;
        const QString runtimeFolder = scratch.path() + "/runtime";
        const QString temporary = scratch.path() + "/tmp";
        // Qt uses this path when no runtime folder is set; planting another user's folder here
        // blocks that choice.
        const QString qtFallback = temporary + "/runtime-" + Win::currentUserName();
        QVERIFY(QDir().mkpath(temporary));
        // Moves the temporary folder into the scratch folder, so the rows neither meet nor touch
        // the real one.
        qputenv("TMPDIR", QFile::encodeName(temporary));
        if (runtime == QLatin1String("unset"))
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
        // The folder is also made when the variable is unset, but then nothing points to it and it
        // must not be chosen.
        QVERIFY(makeFolder(runtimeFolder, runtime == QLatin1String("other user's") ? kOtherUser : ::getuid(), 0700));
        // This folder is wrong twice over: it has another owner, and everyone can write to it.
        if (otherUsersTemporaryFolder)
            QVERIFY(makeFolder(qtFallback, kOtherUser, 0777));

        const QString folder = Win::userRuntimeFolder();
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        // Translates the short word in the table into the path, which is known only now.
        const QHash<QString, QString> expected {
            {"runtime", runtimeFolder}, {"temporary", qtFallback}, {"cache", cache + "/velmora-runtime"}};
        QCOMPARE(folder, expected.value(taken));
        // The chosen folder is examined on the disk, as a right path could still have the wrong
        // owner or mode.
        QVERIFY(isPrivateToUser(folder));
        QVERIFY(Win::userRuntimePath("name").startsWith(folder + "/name-"));
    }

private:
    QByteArray m_runtime;
    QByteArray m_temp;
};

VELMORA_TEST_MAIN(TestUserRuntimeFolder)
#include "test_userruntimefolder.moc"
