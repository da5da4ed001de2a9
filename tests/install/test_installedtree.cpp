/*
 * Installs the build into a temporary folder, moves the result, and tests the moved copy from
 * outside: its files and their modes, the libraries it loads, its icons, its desktop entry and
 * metainfo, and a real run of the program. initTestCase() must succeed first, since the other
 * functions read the tree through m_tree. Outside programs go through run(), except the player
 * itself, which has to be watched while it is running. The tree is shared and meant to stay
 * unchanged, which the last test checks by comparing its state before and after.
 */
#include "tests/support/testmain.h"

#include "platform/win/programfolder.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kDesktopEntry = QStringLiteral("share/applications/com.ondrel.velmora.desktop");
const QString kMetainfo = QStringLiteral("share/metainfo/com.ondrel.velmora.metainfo.xml");
const QString kLibraryFolder = QStringLiteral("lib/velmora");

struct Run
{
    // False if the program did not start, ran out of time or crashed. The exit code means nothing
    // then, so callers test this first.
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// The loader looks where the programs' run paths say, not where a test's
// environment might point it.
QProcessEnvironment plainEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    // The installed program has to find its program folder by itself, not inherit one from the
    // test.
    environment.remove(QString::fromLatin1(Win::kProgramFolderVariable));
    return environment;
}

// Runs a program to its end and collects its output and errors as one text, which the callers
// print when a check fails. A program still running after timeoutMs is killed when the local
// QProcess is destroyed, so none is left behind.
Run run(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(plainEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    // waitForFinished() is also true after a crash, so the exit status is needed as well. A failed
    // start or a timeout makes the first half false.
    result.finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// Every entry with its size and time of change: what a run may not touch.
QStringList treeState(const QString& root)
{
    QStringList entries;
    // Hidden and special entries count too, so a stray dot file would show up as a change.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Folders get size 0, but their time still counts: on Unix it changes when an entry is
        // added or removed, so even a file that was written and deleted again leaves a trace.
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(info.filePath())
                           .arg(info.isDir() ? 0 : info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    // The iterator promises no order, and two states are compared as lists.
    entries.sort();
    return entries;
}

} // namespace

// `cmake --install` of this build, into a folder that is then moved: the
// tree holds what the desktop needs and runs from wherever it lies, and the
// installed program keeps its data in the user's folders.
class TestInstalledTree : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other functions. Qt Test calls their _data functions later, so those
    // may already use m_tree.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const QString prefix = m_root.filePath(QStringLiteral("prefix"));
        const Run install = run(QStringLiteral(VELMORA_CMAKE),
                                {QStringLiteral("--install"), QStringLiteral(VELMORA_BUILD_DIR),
                                 QStringLiteral("--prefix"), prefix},
                                240000);
        // The install gets four minutes instead of the usual one.
        QVERIFY2(install.finished && install.exitCode == 0, qPrintable(install.output));
        m_tree = m_root.filePath(QStringLiteral("moved/elsewhere"));
        // Makes only the parent folder "moved": the rename needs it to exist, while "elsewhere"
        // itself must not exist yet.
        QVERIFY(QDir().mkpath(QFileInfo(m_tree).path()));
        // A rename leaves nothing at the prefix, so a path to it that was built into a program or
        // library now leads nowhere.
        QVERIFY(QDir().rename(prefix, m_tree));
    }

    void filesAreInTheirFolders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        QTest::newRow("program") << "bin/velmora" << true;
        QTest::newRow("crash helper") << "bin/velmora-crash" << true;
        QTest::newRow("tag writer") << "bin/lumaset" << true;
        QTest::newRow("tag writer library") << kLibraryFolder + "/libvelmora_tagwriter.so" << false;
        QTest::newRow("player library") << kLibraryFolder + "/libvelmora_player.so" << false;
        QTest::newRow("favourites template") << "share/velmora/Database/stationfavorites.sqlite" << false;
        QTest::newRow("history template") << "share/velmora/Database/stationhistory.sqlite" << false;
        QTest::newRow("application template") << "share/velmora/Database/Application.sqlite" << false;
        QTest::newRow("aac encoder") << "share/velmora/faac" << true;
        QTest::newRow("aac+ encoder") << "share/velmora/enc_aacplus" << true;
        QTest::newRow("desktop entry") << kDesktopEntry << false;
        QTest::newRow("metainfo") << kMetainfo << false;
        // The Language menu lists the files of this folder.
        QTest::newRow("English language file") << "share/velmora/Languages/English.lng" << false;
    }

    void filesAreInTheirFolders()
    {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        const QFileInfo file(m_tree + QLatin1Char('/') + path);
        QVERIFY2(file.isFile(), qPrintable(path));
        // Compared both ways: a program without its execute bit fails, and so does a library or
        // data file that has one.
        QCOMPARE(file.isExecutable(), executable);
    }

    // They would hide real programs of those names on the user's PATH.
    void encoderStandInsStayOutOfBin()
    {
        QVERIFY(!QFileInfo::exists(m_tree + QStringLiteral("/bin/faac")));
        QVERIFY(!QFileInfo::exists(m_tree + QStringLiteral("/bin/enc_aacplus")));
    }

    // The original prefix is gone and the build tree is not asked: every
    // library of ours comes from the moved tree.
    void programsAndLibrariesFindOurLibrariesInTheMovedTree_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& folder : {QStringLiteral("bin"), kLibraryFolder}) {
            // The rows come from what was really installed, so a new program or library is tested
            // without being added here. It also means each file in these two folders must be one
            // ldd accepts; a script in bin would fail the test.
            const QStringList names = QDir(m_tree + QLatin1Char('/') + folder).entryList(QDir::Files);
            for (const QString& name : names) {
                const QString file = folder + QLatin1Char('/') + name;
                QTest::newRow(qPrintable(file)) << m_tree + QLatin1Char('/') + file;
            }
        }
    }

    void programsAndLibrariesFindOurLibrariesInTheMovedTree()
    {
        QFETCH(QString, path);
        const Run ldd = run(QStringLiteral("ldd"), {path});
        QVERIFY2(ldd.finished && ldd.exitCode == 0, qPrintable(ldd.output));
        // ldd can end with 0 although a library is missing, and then only says "not found" in its
        // text.
        QVERIFY2(!ldd.output.contains(QLatin1String("not found")), qPrintable(ldd.output));
        const QStringList lines = ldd.output.split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            // Libraries of the system may come from anywhere; only ours are tied to the tree.
            if (!line.contains(QLatin1String("libvelmora")))
                continue;
            // A line reads like "libvelmora_player.so => /tree/lib/velmora/libvelmora_player.so
            // (0x7f...)". The first section() drops everything up to the arrow, the second cuts
            // the address off at the space.
            const QString library = line.section(QStringLiteral("=> "), 1).section(QLatin1Char(' '), 0, 0);
            // absolutePath() also resolves the ".." parts that a run path relative to bin would
            // leave in the name.
            QCOMPARE(QFileInfo(library).absolutePath(), m_tree + QLatin1Char('/') + kLibraryFolder);
        }
    }

    void iconsHaveTheirSizes_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void iconsHaveTheirSizes()
    {
        QFETCH(int, size);
        // arg() fills both places, so 48 gives "48x48". A missing or unreadable file loads as a
        // null image of size 0x0 and fails the comparison.
        const QImage icon(m_tree + QStringLiteral("/share/icons/hicolor/%1x%1/apps/velmora.png").arg(size));
        QCOMPARE(icon.size(), QSize(size, size));
    }

    // The entry starts the installed program and shows the installed icon.
    void desktopEntryNamesTheInstalledProgramAndIcon()
    {
        // Exec may carry placeholders for files after the program name, so only the first word is
        // taken.
        const QString program = desktopEntryValue(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
        QVERIFY(QFileInfo(m_tree + QStringLiteral("/bin/") + program).isExecutable());
        const QString icon = desktopEntryValue(QStringLiteral("Icon"));
        QVERIFY(QFileInfo::exists(m_tree + QStringLiteral("/share/icons/hicolor/48x48/apps/%1.png").arg(icon)));
    }

    // The program's jump list holds no task, so the entry offers no actions.
    void theDesktopEntryOffersNoActions()
    {
        QFile file(m_tree + QLatin1Char('/') + kDesktopEntry);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        // The leading line break ties the match to the start of a line, so the word inside another
        // value does not count.
        QVERIFY(!text.contains(QLatin1String("\nActions=")));
        QVERIFY(!text.contains(QLatin1String("[Desktop Action ")));
    }

    // The playlists and audio files the program plays, and no web links:
    // it is no browser for every http and https address.
    void theDesktopEntryDeclaresOnlyWhatTheProgramOpens_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("declared");
        QTest::newRow("web links") << "x-scheme-handler/http" << false;
        QTest::newRow("secure web links") << "x-scheme-handler/https" << false;
        QTest::newRow("XSPF playlists") << "application/xspf+xml" << false;
        QTest::newRow("PLS playlists") << "audio/x-scpls" << true;
        QTest::newRow("M3U playlists") << "audio/x-mpegurl" << true;
        QTest::newRow("ASX playlists") << "audio/x-ms-asx" << true;
        QTest::newRow("MP3 files") << "audio/mpeg" << true;
    }
    void theDesktopEntryDeclaresOnlyWhatTheProgramOpens()
    {
        QFETCH(QString, type);
        QFETCH(bool, declared);
        // The list usually ends with a semicolon, which would otherwise add an empty type. Whole
        // entries are compared later, so "audio/mpeg" is not satisfied by "audio/mpegurl".
        const QStringList types =
            desktopEntryValue(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QCOMPARE(types.contains(type), declared);
    }

    // The Recordings menu offers these formats and no FLAC.
    void theMetainfoClaimsOnlyTheRecordingFormatsOffered_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("claimed");
        QTest::newRow("MP3") << "MP3" << true;
        QTest::newRow("Ogg Vorbis") << "Ogg Vorbis" << true;
        QTest::newRow("AAC") << "AAC" << true;
        QTest::newRow("WMA") << "WMA" << true;
        QTest::newRow("FLAC") << "FLAC" << false;
    }
    void theMetainfoClaimsOnlyTheRecordingFormatsOffered()
    {
        QFETCH(QString, format);
        QFETCH(bool, claimed);
        QFile file(m_tree + QLatin1Char('/') + kMetainfo);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        // A plain, case-sensitive search through the whole file: even a sentence saying that FLAC
        // is not supported would fail the FLAC row.
        QCOMPARE(QString::fromUtf8(file.readAll()).contains(format), claimed);
    }

    void desktopFilesPassTheirValidators_data()
    {
        QTest::addColumn<QString>("validator");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList{m_tree + '/' + kDesktopEntry};
        // With --no-net no web address in the metainfo is fetched, so the result does not depend
        // on a connection.
        QTest::newRow("metainfo") << "appstreamcli" << QStringList{"validate", "--no-net", m_tree + '/' + kMetainfo};
        // The metainfo's desktop entry and icon are found in the tree.
        QTest::newRow("tree") << "appstreamcli" << QStringList{"validate-tree", "--no-net", m_tree};
    }

    // desktop-file-validate ends with 0 after some errors, so any word counts.
    void desktopFilesPassTheirValidators()
    {
        QFETCH(QString, validator);
        QFETCH(QStringList, arguments);
        const QString program = QStandardPaths::findExecutable(validator);
        // The validators are tools of the system, not of this build, so a machine without them
        // skips the row instead of failing it.
        if (program.isEmpty())
            QSKIP("the validator is not installed");
        const Run check = run(program, arguments);
        QVERIFY2(check.finished && check.exitCode == 0, qPrintable(check.output));
        if (validator == QLatin1String("desktop-file-validate"))
            QVERIFY2(check.output.trimmed().isEmpty(), qPrintable(check.output));
    }

    // As the session's end does; the window saves its state in order on the
    // way out, into the settings of the data folder.
    void installedProgramKeepsItsDataInTheUsersFolder()
    {
        // plainEnvironment() passes XDG_CONFIG_HOME on, so the program started below works in the
        // same data folder the test looks at.
        const QString data = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Velmora/Data");
        const QString settings = data + QStringLiteral("/Ondrel/Velmora.ini");
        // The temporary QSettings below writes its value to disk when it is destroyed at the end
        // of its statement, so the setting is in place before the program starts.
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        // A loopback port where nothing listens: the program starts offline.
        QSettings(settings, QSettings::IniFormat)
            .setValue(QStringLiteral("Services/Directory"), QStringLiteral("http://127.0.0.1:9/"));
        // Taken before the start, so that anything the program writes beside itself, even while
        // starting, shows as a difference at the end.
        const QStringList before = treeState(m_tree);

        QProcess program;
        program.setProcessEnvironment(plainEnvironment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(m_tree + QStringLiteral("/bin/velmora"), QStringList());
        // This only shows that the process exists. The wait after it, for the copied database,
        // shows that start-up got far enough for an orderly end to mean something.
        QVERIFY(program.waitForStarted());
        // The deferred start-up loads the favourites, copied for the user.
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(data + QStringLiteral("/Database/stationfavorites.sqlite")),
                                  qPrintable(QString::fromLocal8Bit(program.readAll())), 60000);
        // Sends SIGTERM. A program that did not handle it would be ended by the signal, which
        // QProcess reports as a crash, and the check for a normal exit would fail.
        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QVERIFY(data.startsWith(QDir::homePath() + QLatin1Char('/')));
        // The test itself stored only Services/Directory, so this key must have been written by
        // the program.
        QVERIFY(QSettings(settings, QSettings::IniFormat).allKeys().contains(QStringLiteral("WindowSaffrelClass")));
        QCOMPARE(treeState(m_tree), before);
    }

private:
    // Returns the text after "key=" from the first line that starts so, or an empty string if the
    // file cannot be opened or has no such line. Groups are not told apart: the first match in the
    // file wins.
    QString desktopEntryValue(const QString& key) const
    {
        QFile file(m_tree + QLatin1Char('/') + kDesktopEntry);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString();
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            // With the equals sign included, a longer key or a translated one such as "Icon[de]"
            // does not match.
            if (line.startsWith(key + QLatin1Char('=')))
                return line.mid(key.size() + 1);
        }
        return QString();
    }

    // Deletes the folder and the installed tree in it when the test object is destroyed.
    QTemporaryDir m_root;
    // Where the tree lies after the move; set only once the install has succeeded.
    QString m_tree;
};

VELMORA_TEST_MAIN(TestInstalledTree)
#include "test_installedtree.moc"
