/*
 * Builds small folder trees under a temporary root and checks what is taken for the installation
 * around a given program folder. A table row lists the folders to make, an optional plain file,
 * the program folder and the expected installation, where an empty string means that the program
 * isn't installed. The last test asks for the same answer through the special folder lookup, after
 * TempHome has been told which program folder to report.
 */
#include "tests/support/testmain.h"

#include "platform/win/programfolder.h"
#include "platform/win/specialfolders.h"

#include <QDir>

// A program tells that it runs installed from the folders around it, not
// from where the build meant to install it.
class TestProgramFolder : public QObject
{
    Q_OBJECT
private slots:
    void installedTreeIsToldByItsLayout_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("installation");

        QTest::newRow("installed") << QStringList{"usr/bin", "usr/share/velmora"} << "" << "usr/bin" << "usr";
        QTest::newRow("trailing slash") << QStringList{"usr/bin", "usr/share/velmora"} << "" << "usr/bin/" << "usr";
        QTest::newRow("moved tree") << QStringList{"moved/tree/bin", "moved/tree/share/velmora"} << ""
                                    << "moved/tree/bin" << "moved/tree";
        // There is a share/velmora beside the program, but its own folder is called player and not
        // bin, so build is no installation.
        QTest::newRow("build tree") << QStringList{"build/player", "build/share/velmora"} << "" << "build/player" << "";
        QTest::newRow("bin without shipped files") << QStringList{"opt/bin", "opt/share/other"} << "" << "opt/bin" << "";
        // The name velmora is there, but as a plain file; it has to be a folder to count.
        QTest::newRow("shipped files a file") << QStringList{"opt/bin", "opt/share"} << "opt/share/velmora" << "opt/bin"
                                              << "";
        QTest::newRow("folder in other case") << QStringList{"usr/Bin", "usr/share/velmora"} << "" << "usr/Bin" << "";
        QTest::newRow("unpacked folder") << QStringList{"Velmora"} << "" << "Velmora" << "";
    }

    void installedTreeIsToldByItsLayout()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, file);
        QFETCH(QString, program);
        QFETCH(QString, installation);
        QTemporaryDir root;
        for (const QString& folder : qAsConst(folders))
            QVERIFY(QDir(root.path()).mkpath(folder));
        // The folders come first, as opening a file doesn't create its parent folder. The unnamed
        // QFile closes at the end of the statement and leaves an empty file.
        if (!file.isEmpty())
            QVERIFY(QFile(root.filePath(file)).open(QIODevice::WriteOnly));

        const QString programFolder = root.filePath(program);
        // An empty installation has to stay empty: joined to the root it would turn into a path.
        const QString expected = installation.isEmpty() ? QString() : root.filePath(installation);
        QCOMPARE(Win::installationFolder(programFolder), expected);
        // A program that isn't installed looks for its shipped files in its own folder.
        QCOMPARE(Win::shippedFilesFolder(programFolder),
                 installation.isEmpty() ? programFolder : expected + "/share/velmora");
    }

    void programFilesFolderIsTheInstalledTreeOfTheProgram()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("bin"));
        TestSupport::TempHome::setProgramFolder(root.filePath("bin"));
        // With bin alone there is no installation. The same call has to answer differently once
        // share/velmora exists, so the first answer may not be remembered.
        QCOMPARE(Win::SHGetSpecialFolderPath(Win::CSIDL_PROGRAM_FILES), QString());
        QVERIFY(QDir(root.path()).mkpath("share/velmora"));
        QCOMPARE(Win::SHGetSpecialFolderPath(Win::CSIDL_PROGRAM_FILES), root.path());
        TestSupport::TempHome::resetProgramFolder();
    }
};

VELMORA_TEST_MAIN(TestProgramFolder)
#include "test_programfolder.moc"
