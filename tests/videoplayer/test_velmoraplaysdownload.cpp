/*
 * Follows one clip from download to playback in a second process. A VideoDownloadPanel saves it
 * from a loopback site, a double click with Control in its file list emits signal_playFile, and
 * the text of that signal goes over the IPC socket to the program started by the Velmora class.
 * That process is observed only through its log, collected in m_output and searched for marker
 * lines. The order matters: the file must be saved before it is clicked, and the program must have
 * logged its start before it is sent the message.
 */
#include "qtextlib/ipcsocket.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/testmain.h"
#include "tests/support/videositeserver.h"
#include "videoplayer/videodownloadpanel.h"

#include <QDeadlineTimer>
#include <QListWidget>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using TestSupport::VideoFixtures;

namespace {

// What the real program logs when it opens the file, and when it plays.
const QString kStartedLine = QStringLiteral("ProgramStart::runWindow shown");
// Ends in a space because the test appends the file's path and looks for both as one piece of
// text.
const QString kConnectLine = QStringLiteral("AppStream::ConnectURL: ");
const QString kPlayingLine = QStringLiteral("streamStarted");
const int kProgramTimeoutMs = 30000;

// The real Velmora in the test's home, its directory services on a port
// where nothing listens, its own trace on.
class Velmora
{
public:
    Velmora()
    {
        const QString programFolder = QDir::homePath() + QStringLiteral("/installed/bin");
        QDir().mkpath(programFolder);
        QDir().mkpath(QDir::homePath() + QStringLiteral("/installed/share/velmora"));
        QSettings shared(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Velmora/Data/Ondrel/Velmora.ini"),
                         QSettings::IniFormat);
        for (const char* key : {"Services/Directory", "Services/TuneIn", "Services/RadioTime", "Services/PublicIp",
                                "Services/IpLocation"})
            shared.setValue(QLatin1String(key), QStringLiteral("http://127.0.0.1:9/"));
        // Writes the ini file now. The settings object lives until the end of the constructor, so
        // without this the program could start before the values are on disk.
        shared.sync();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Switches on the debug output of the velmora categories, which waitForOutput depends on.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.*.debug=true"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("VELMORA_PROGRAM_FOLDER"), programFolder);
        m_process.setProcessEnvironment(environment);
        // Puts standard error, where Qt logs by default, into the same stream that readAll()
        // reads.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(VELMORA_PROGRAM), QStringList());
    }

    ~Velmora()
    {
        // Waits after the kill so that the process has ended before m_process is destroyed.
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Reads in steps of at most 100 ms until the text turns up, the time is over or the process
    // has ended. Output is kept across calls, so a marker split over two reads, or read during an
    // earlier wait, is still found.
    bool waitForOutput(const QString& text)
    {
        const QDeadlineTimer deadline(kProgramTimeoutMs);
        while (!m_output.contains(text) && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            m_output += QString::fromLocal8Bit(m_process.readAll());
        }
        return m_output.contains(text);
    }

    QString output() const { return m_output; }

private:
    QProcess m_process;
    QString m_output;
};

} // namespace

// End to end: a video saved from the loopback site, handed to the real
// Velmora as Corvane hands it (command 12), plays its sound there.
class TestVelmoraPlaysDownload : public QObject
{
    Q_OBJECT
private slots:
    void velmoraPlaysASavedVideosSound()
    {
        TestSupport::VideoSiteServer site;
        QVERIFY(site.start());
        QTemporaryDir folder;
        const QByteArray video = VideoFixtures::contents(VideoFixtures::Mp4);
        QVERIFY(!video.isEmpty());

        VideoDownloadPanel panel;
        VideoDownloadItem item;
        item.title = QStringLiteral("Clip");
        item.folder = folder.path();
        item.format.extension = QStringLiteral(".mp4");
        item.format.url = site.addStream("clip", video);
        TestSupport::DialogAnswers dialogs;
        // Set before download(), because the name dialog opens inside that call and blocks it
        // until answered.
        dialogs.accept();
        QSignalSpy finished(&panel, &VideoDownloadPanel::signal_downloadFinished);
        QSignalSpy play(&panel, &VideoDownloadPanel::signal_playFile);
        panel.download(item);
        QVERIFY(finished.wait(kProgramTimeoutMs));
        const QString path = folder.filePath(QStringLiteral("Clip.mp4"));
        QVERIFY(QFile::exists(path));

        Velmora velmora;
        QVERIFY2(velmora.waitForOutput(kStartedLine), qPrintable(velmora.output()));
        auto* files = panel.findChild<QListWidget*>(QStringLiteral("lwFiles"));
        // visualItemRect gives viewport coordinates, so the clicks go to viewport() and not to the
        // list itself.
        const QPoint centre = files->visualItemRect(files->item(0)).center();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::ControlModifier, centre);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, Qt::ControlModifier, centre);
        QCOMPARE(play.size(), 1);
        QVERIFY(QT_EXT::IPCSocket::writeToServer(QT_EXT::IPCSocket::commandMessage(12, play.at(0).at(0).toString()),
                                                 QStringLiteral("Velmora")));
        // The path in the connect line shows that this very file arrived; the line after it shows
        // that its stream started.
        QVERIFY2(velmora.waitForOutput(kConnectLine + path), qPrintable(velmora.output()));
        QVERIFY2(velmora.waitForOutput(kPlayingLine), qPrintable(velmora.output()));
    }
};

VELMORA_TEST_MAIN(TestVelmoraPlaysDownload)
#include "test_velmoraplaysdownload.moc"
