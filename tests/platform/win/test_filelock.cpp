/*
 * Checks that a file lock keeps out a second holder, is given up with its holder, and is refused
 * for whatever is not a plain file. Each test starts with a fresh temporary folder, and the
 * private helpers build the path to be locked in it, giving an empty string when that fails. The
 * results of tryLock tell the cases apart: Busy is a lock held elsewhere, Refused a path that
 * can't be locked.
 */
#include "platform/win/filelock.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

#include <sys/stat.h>

using Win::FileLock;

class TestFileLock : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_folder = std::make_unique<QTemporaryDir>(); }

    void aRegularFileIsLockedOnceAtATime()
    {
        const QString path = regularFile(QStringLiteral("a.mp3"));
        auto first = std::make_unique<FileLock>(path);
        QCOMPARE(first->tryLock(), FileLock::Locked);
        FileLock second(path);
        QCOMPARE(second.tryLock(), FileLock::Busy);
        // Destroying the first lock frees the file. The same second object then succeeds, so a
        // Busy answer does not rule out a later try.
        first.reset();
        QCOMPARE(second.tryLock(), FileLock::Locked);
    }

    void aWriterHoldsTheLockWhileTheFileIsOpen()
    {
        QFile writer(regularFile(QStringLiteral("a.mp3")));
        QVERIFY(writer.open(QIODevice::Append));
        QVERIFY(FileLock::lockOpenFile(writer));
        // The temporary FileLock ends with this statement, so it holds nothing when the writer
        // closes.
        QCOMPARE(FileLock(writer.fileName()).tryLock(), FileLock::Busy);
        writer.close();
        QCOMPARE(FileLock(writer.fileName()).tryLock(), FileLock::Locked);
    }

    // None of these is opened, so none can hold the caller up.
    void whatIsNoRegularFileOfTheUsersIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("link to a file") << "link";
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("device") << "device";
    }

    void whatIsNoRegularFileOfTheUsersIsRefused()
    {
        QFETCH(QString, kind);
        const QString path = named(kind);
        // An empty path means the setup failed, which must not pass for a refusal.
        QVERIFY(!path.isEmpty());
        FileLock lock(path);
        QCOMPARE(lock.tryLock(), FileLock::Refused);
        QVERIFY(!lock.errorText().isEmpty());
    }

private:
    QString regularFile(const QString& name) const
    {
        QFile file(m_folder->filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write("audio") == 5 ? file.fileName() : QString();
    }

    QString named(const QString& kind) const
    {
        const QString path = m_folder->filePath(kind);
        if (kind == QLatin1String("missing"))
            return path;
        // The link's target exists, so the refusal is due to the link itself.
        if (kind == QLatin1String("link"))
            return QFile::link(regularFile(QStringLiteral("target.mp3")), path) ? path : QString();
        if (kind == QLatin1String("folder"))
            return QDir().mkpath(path) ? path : QString();
        if (kind == QLatin1String("fifo"))
            return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
        return QStringLiteral("/dev/null");
    }

    std::unique_ptr<QTemporaryDir> m_folder;
};

VELMORA_TEST_MAIN(TestFileLock)
#include "test_filelock.moc"
