/*
 * Writes small archives with minizip, unpacks them with CZip and checks which files exist
 * afterwards, then lets CZip build an archive itself. Entry names go in unchanged, so paths with
 * ".." or an absolute path reach the unpacking code as they are. Each test works inside its own
 * temporary folder, and several count the files in it to catch strays.
 */
#include "qtextlib/czip.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

namespace {

// An archive whose entries carry the names as given, as a hostile archive
// would; false when it could not be written.
bool writeArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    zipFile archive = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        return false;
    bool written = true;
    for (const auto& entry : entries) {
        zip_fileinfo info = {};
        // After the first failure the leading test skips the remaining entries. Each entry has to
        // be closed before the next one can be opened.
        written = written
            && zipOpenNewFileInZip(archive, entry.first.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_DEFAULT_COMPRESSION)
                == ZIP_OK
            && zipWriteInFileInZip(archive, entry.second.constData(), unsigned(entry.second.size())) == ZIP_OK
            && zipCloseFileInZip(archive) == ZIP_OK;
    }
    // zipClose stands first so that it runs even when an entry failed; the other way round the
    // archive would stay open.
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Reading a zip archive back: every entry below the target folder, none
// outside it.
class TestCZip : public QObject
{
    Q_OBJECT
private slots:
    void entriesLeavingTheFolderAreRefused_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("escaped"); // where the entry would land, relative to the folder
        QTest::newRow("parent") << QByteArray("../evil.txt") << "../evil.txt";
        // The first ".." merely cancels "a" and the second one leaves the folder, so a check of
        // how the name begins would miss it.
        QTest::newRow("through a sub-folder") << QByteArray("a/../../evil.txt") << "../evil.txt";
        QTest::newRow("two up") << QByteArray("../../evil.txt") << "../../evil.txt";
        // The real path is known once the temporary folder exists, so the test swaps this word for
        // it.
        QTest::newRow("absolute") << QByteArray("ABSOLUTE") << "";
        QTest::newRow("only the parent") << QByteArray("..") << "";
    }

    void entriesLeavingTheFolderAreRefused()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, escaped);
        QTemporaryDir root;
        // Two levels below the root, so that even "../../evil.txt" would land inside the temporary
        // folder, where the last check finds it.
        const QString folder = root.filePath(QStringLiteral("x/target"));
        const QString absolute = root.filePath(QStringLiteral("absolute.txt"));
        if (name == "ABSOLUTE")
            name = absolute.toUtf8();
        const QString archive = root.filePath(QStringLiteral("backup.zip"));
        // The bad entry sits between two good ones: unpacking has to report failure, yet still go
        // on and write "after.txt".
        QVERIFY(writeArchive(archive, {{"good.txt", "good"}, {name, "evil"}, {"after.txt", "after"}}));

        QT_EXT::CZip zip;
        QVERIFY(zip.openZip(archive));
        QVERIFY(!zip.unzipAll(folder, true));
        QCOMPARE(contents(folder + "/good.txt"), QByteArray("good"));
        QCOMPARE(contents(folder + "/after.txt"), QByteArray("after"));
        QVERIFY(!QFile::exists(absolute));
        // cleanPath resolves the dots: "x/target/../evil.txt" becomes "x/evil.txt", the place the
        // entry was aiming for.
        if (!escaped.isEmpty())
            QVERIFY(!QFile::exists(QDir::cleanPath(folder + '/' + escaped)));
        QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList{"backup.zip"});
    }

    void subFoldersAreKeptAndMade()
    {
        QTemporaryDir root;
        const QString archive = root.filePath(QStringLiteral("backup.zip"));
        // "sub/" is a folder entry without content. "a/../top.txt" has dots but stays inside the
        // folder, so it is accepted and ends up as "top.txt".
        QVERIFY(writeArchive(archive, {{"sub/", ""}, {"sub/inner.txt", "inner"}, {"a/../top.txt", "top"}}));
        QT_EXT::CZip zip;
        QVERIFY(zip.openZip(archive));
        // This folder does not exist yet; unzipAll has to create it.
        const QString folder = root.filePath(QStringLiteral("new"));
        QVERIFY(zip.unzipAll(folder, false));
        QCOMPARE(contents(folder + "/sub/inner.txt"), QByteArray("inner"));
        QCOMPARE(contents(folder + "/top.txt"), QByteArray("top"));
    }

    void anExistingFileStaysUnlessOverwritten_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("kept") << false << QByteArray("mine");
        QTest::newRow("overwritten") << true << QByteArray("backup");
    }

    void anExistingFileStaysUnlessOverwritten()
    {
        QFETCH(bool, overwrite);
        QTemporaryDir root;
        const QString archive = root.filePath(QStringLiteral("backup.zip"));
        QVERIFY(writeArchive(archive, {{"data.txt", "backup"}}));
        QFile mine(root.filePath(QStringLiteral("data.txt")));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
        // Closing writes "mine" to disk before the archive is unpacked over it.
        mine.close();
        QT_EXT::CZip zip;
        QVERIFY(zip.openZip(archive));
        // Leaving an existing file alone counts as success, so true is expected in both rows.
        QVERIFY(zip.unzipAll(root.path(), overwrite));
        QTEST(contents(mine.fileName()), "kept");
    }

    // The archive before stays until the new one is complete, and a
    // discarded one leaves nothing behind.
    void aNewArchiveTakesThePlaceOfTheOldOnlyWhenClosed_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("closed") << true;
        QTest::newRow("discarded") << false;
    }
    void aNewArchiveTakesThePlaceOfTheOldOnlyWhenClosed()
    {
        QFETCH(bool, closed);
        QTemporaryDir root;
        const QString archive = root.filePath(QStringLiteral("backup.zip"));
        const QString source = root.filePath(QStringLiteral("settings.ini"));
        // Creates an empty source file; the temporary QFile closes it at the end of the statement.
        QFile(source).open(QIODevice::WriteOnly);
        QFile old(archive);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();

        QT_EXT::CZip zip;
        QVERIFY(zip.createZip(archive));
        QVERIFY(zip.addFile(source, QStringLiteral("Velmora.ini")));
        // Even with an entry added, the old archive must still be untouched at this point.
        QCOMPARE(contents(archive), QByteArray("old"));
        closed ? zip.close() : zip.discard();

        // The two files are settings.ini and backup.zip, so no half-written archive may remain
        // beside them in either case.
        QCOMPARE(QDir(root.path()).entryList(QDir::Files).size(), 2);
        if (!closed) {
            QCOMPARE(contents(archive), QByteArray("old"));
            return;
        }
        QCOMPARE(zip.result(), 0);
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // An archive can hold private settings, so the finished file must give group and others no
        // right to read or write.
        QCOMPARE(QFile::permissions(archive) & others, QFile::Permissions());
        QStringList names;
        // The same object is used again for reading. The entry must carry the name passed to
        // addFile and not "settings.ini", the name on disk.
        QVERIFY(zip.openZip(archive) && zip.fileList(names));
        QCOMPARE(names, QStringList{QStringLiteral("Velmora.ini")});
    }

    void nothingIsUnpackedWithoutAnOpenArchive()
    {
        QTemporaryDir root;
        QT_EXT::CZip zip;
        QVERIFY(!zip.unzipAll(root.path(), true));
        QVERIFY(!zip.openZip(root.filePath(QStringLiteral("missing.zip"))));
        // A failed openZip must leave the object as unopened as before, so unpacking is refused
        // again.
        QVERIFY(!zip.unzipAll(root.path(), true));
    }
};

VELMORA_TEST_MAIN(TestCZip)
#include "test_czip.moc"
