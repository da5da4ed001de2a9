/*
 * Takes VideoDownloadPanel through naming, downloading, stopping and opening a file, with m_site
 * answering its requests. The site is started once and shared, while each test gets a new
 * temporary folder and a new panel. Dialogs and message boxes block the call that opens them, so
 * their answers are set beforehand through DialogAnswers or ModalBoxHelper. Tests make a record
 * with item(), pass it to download(), and read the outcome from the panel's signals, its child
 * widgets and the files left in the folder.
 */
#include "tests/support/dialoganswers.h"
#include "tests/support/filecontents.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/videositeserver.h"
#include "videoplayer/videodownloadpanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

using TestSupport::VideoSiteServer;

namespace {

const int kDownloadTimeoutMs = 20000;
// 1.2 Mb as the size text writes it, and a little more.
const int kVideoSize = 1229 * 1024 + 100;

// A pattern in which lost, doubled or moved bytes show up in a comparison. i * 7 alone would
// repeat every 256 bytes; i / 251 shifts it by one every 251 bytes, so byte 251 is (1757 + 1) &
// 0xff = 222 instead of 221. The loop sets each byte, so the array can start uninitialized.
QByteArray videoBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

} // namespace

// The download page: the file name the user confirms, the download from a
// loopback video site with its progress, stop and failures, and the list
// of saved files.
class TestVideoDownloadPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_site.start()); }

    // Runs before each test function and each data row. The panel is shown because isVisible() on
    // its children is false while their window is hidden, and the requests are cleared so that
    // requestCount() covers the current test alone.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_panel = std::make_unique<VideoDownloadPanel>();
        m_panel->show();
        m_site.clearRequests();
    }

    void cleanup()
    {
        // The panel goes first, while its folder still exists; destroying the QTemporaryDir
        // deletes the folder with its files.
        m_panel.reset();
        m_folder.reset();
    }

    void theFormStartsIdle()
    {
        QCOMPARE(m_panel->size(), QSize(183, 300));
        QCOMPARE(stopButton()->text(), QString("Stop"));
        QVERIFY(!stopButton()->isEnabled());
        QVERIFY(bar()->isHidden());
        QCOMPARE(bar()->value(), 0);
        QCOMPARE(status()->text(), QString());
        QVERIFY(!m_panel->isBusy());
    }

    // %1: the record's folder, %2: the user's video folder.
    void theProposedPathComesFromTitleAndFolder_data()
    {
        // The patterns are regular expressions because a record without a usable title is named
        // after the current time. Colon and slash in a title become hyphens, and "..." counts as
        // no title, so its name ends in the video id as well.
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("title cleaned") << "A: B/C" << true << "%1/A- B-C\\.mp4";
        QTest::newRow("no title: date, time and id")
            << "" << true << "%1/[A-Z][a-z]{2} [A-Z][a-z]{2} +\\d+ \\d\\d-\\d\\d-\\d\\d \\d{4}_vid\\.mp4";
        QTest::newRow("a title of dots only") << "..." << true << "%1/[^:]+_vid\\.mp4";
        QTest::newRow("a missing folder") << "A" << false << "%2/A\\.mp4";
        // The limit is counted in UTF-8 bytes and leaves out the extension. 300 one-byte letters
        // are cut to 200; in the next row 150 two-byte letters make 300 bytes and are cut to 100
        // letters.
        QTest::newRow("300 letters: 200 bytes") << QString(300, 'x') << true << "%1/x{200}\\.mp4";
        QTest::newRow("two-byte letters") << QString(150, QChar(0xe9)) << true << "%1/\\x{e9}{100}\\.mp4";
    }

    void theProposedPathComesFromTitleAndFolder()
    {
        QFETCH(QString, title);
        QFETCH(bool, folderExists);
        QFETCH(QString, pattern);
        VideoDownloadItem record = item(title, "unused");
        // Replaces the id set by item(), since the rows without a title expect "_vid" at the end
        // of the name.
        record.videoId = "vid";
        if (!folderExists)
            record.folder = m_folder->filePath("missing");
        const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
        // The folders are escaped so that a dot or another special character in a real path stands
        // for itself.
        pattern.replace("%1", QRegularExpression::escape(m_folder->path()));
        pattern.replace("%2", QRegularExpression::escape(movies));
        // Anchored at both ends, so the length rows are exact: 201 letters would not match x{200}.
        const QRegularExpression expected("^" + pattern + "$");
        const QString path = VideoDownloadPanel::proposedPath(record);
        QVERIFY2(expected.match(path).hasMatch(), qPrintable(path));
    }

    // Each row: the files there before, the answer to "File already exists",
    // then the path the name dialog proposes ("" when it is not shown).
    void aTakenNameIsAskedAboutAndNumbered_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("free") << QStringList() << int(QMessageBox::NoButton) << "A- B-C.mp4";
        QTest::newRow("taken, No") << QStringList{"A- B-C.mp4"} << int(QMessageBox::No) << "";
        QTest::newRow("taken, Yes") << QStringList{"A- B-C.mp4"} << int(QMessageBox::Yes) << "A- B-C.mp4_1";
        // The number goes after the extension, and the next one is added to the name just tried:
        // "A- B-C.mp4" gives "A- B-C.mp4_1", which is taken too and gives "A- B-C.mp4_1_2".
        QTest::newRow("taken twice, Yes")
            << QStringList{"A- B-C.mp4", "A- B-C.mp4_1"} << int(QMessageBox::Yes) << "A- B-C.mp4_1_2";
    }

    // The name dialog is cancelled each time: nothing starts.
    void aTakenNameIsAskedAboutAndNumbered()
    {
        QFETCH(QStringList, existing);
        QFETCH(int, answer);
        QFETCH(QString, proposal);
        for (const QString& name : existing)
            QVERIFY(TestSupport::writeFile(m_folder->filePath(name), "old"));
        TestSupport::ModalBoxHelper boxes;
        boxes.answer(QMessageBox::StandardButton(answer));
        TestSupport::DialogAnswers dialogs;
        QString shown;
        // Reads the proposal before the dialog is rejected. If no dialog opens, shown stays empty,
        // which is what the "taken, No" row expects.
        dialogs.rejectAfter([&](QDialog* dialog) { shown = dialog->findChild<QLineEdit*>("teFilename")->text(); });
        m_panel->download(item("A: B/C", m_site.addStream("taken", "x")));
        // One question at most, even when the first numbered name is taken as well.
        QCOMPARE(boxes.texts(), existing.isEmpty() ? QStringList() : QStringList{"File already exists. Continue?"});
        QCOMPARE(shown, proposal.isEmpty() ? QString() : m_folder->filePath(proposal));
        QVERIFY(!m_panel->isBusy());
        QCOMPARE(m_site.requestCount(), 0);
        // The file that was there must keep its "old" content; in the "free" row no file may
        // appear.
        const QByteArray before = existing.isEmpty() ? QByteArray() : QByteArray("old");
        QCOMPARE(TestSupport::fileContents(m_folder->filePath("A- B-C.mp4")), before);
    }

    void anEmptiedNameStartsNothing()
    {
        TestSupport::DialogAnswers dialogs;
        dialogs.acceptAfter([](QDialog* dialog) { dialog->findChild<QLineEdit*>("teFilename")->clear(); });
        m_panel->download(item("A", m_site.addStream("emptied", "x")));
        // Shows that the dialog did open, so the panel is idle because of the empty name and not
        // because it never asked.
        QCOMPARE(dialogs.seen(), QStringList{"InputDlg"});
        QVERIFY(!m_panel->isBusy());
        QCOMPARE(m_site.requestCount(), 0);
    }

    void anEditedPathIsUsed()
    {
        const QString edited = m_folder->filePath("edited.mp4");
        TestSupport::DialogAnswers dialogs;
        // The field holds the whole path, so the edit replaces folder, name and extension
        // together.
        dialogs.acceptAfter([&](QDialog* dialog) { dialog->findChild<QLineEdit*>("teFilename")->setText(edited); });
        QSignalSpy finished(m_panel.get(), &VideoDownloadPanel::signal_downloadFinished);
        m_panel->download(item("A", m_site.addStream("edited", "edited bytes")));
        QVERIFY(finished.wait(kDownloadTimeoutMs));
        QCOMPARE(TestSupport::fileContents(edited), QByteArray("edited bytes"));
        QVERIFY(!QFile::exists(m_folder->filePath("A.mp4")));
    }

    // Progress in the status text and the bar; the row from the start; the
    // file under its name only at the end.
    void aDownloadShowsItsProgressAndListsTheFile()
    {
        const QByteArray body = videoBytes(kVideoSize);
        const QString url = m_site.addStream("video", body, 64 * 1024, 20);
        TestSupport::DialogAnswers dialogs;
        dialogs.accept();
        QSignalSpy started(m_panel.get(), &VideoDownloadPanel::signal_downloadStarted);
        QSignalSpy finished(m_panel.get(), &VideoDownloadPanel::signal_downloadFinished);
        QStringList texts;
        int largestBar = 0;
        // The bar is sampled inside each progress signal, because it is hidden again once the
        // download has finished.
        connect(m_panel.get(), &VideoDownloadPanel::signal_downloadProgress, this, [&](const QString& text) {
            texts << text;
            largestBar = qMax(largestBar, bar()->value());
        });
        m_panel->download(item("Clip", url));
        const QString path = m_folder->filePath("Clip.mp4");
        // No event loop runs between the return of download() and these checks, so they see the
        // state set before any data arrives: the start is signalled and the row is listed by then.
        QCOMPARE(started.size(), 1);
        QVERIFY(m_panel->isBusy());
        QCOMPARE(status()->text(), QString("Connecting..."));
        QVERIFY(stopButton()->isEnabled());
        QVERIFY(bar()->isVisible());
        QCOMPARE(files()->count(), 1);
        QCOMPARE(files()->item(0)->text(), QString("Clip.mp4"));
        QCOMPARE(files()->item(0)->toolTip(), path);

        QVERIFY(finished.wait(kDownloadTimeoutMs));
        // The argument is false for a completed download, and true for one that failed or was
        // stopped.
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(TestSupport::fileContents(path), body);
        QVERIFY(!QFile::exists(VideoDownloadPanel::partPath(path)));
        QCOMPARE(status()->text(), QString("Download finished"));
        QVERIFY(!stopButton()->isEnabled());
        QVERIFY(bar()->isHidden());
        QVERIFY(!m_panel->isBusy());
        // Still the row added at the start; finishing must not add a second one.
        QCOMPARE(files()->count(), 1);
        QVERIFY(texts.size() >= 2);
        // Accepts texts such as "640 Kb/1.2 Mb" and "1.1 Mb/1.2 Mb". The total is fixed: 1229 *
        // 1024 + 100 is 1,258,596 bytes, which divided by 1,048,576 is 1.2003.
        const QRegularExpression progress("^\\d+(\\.\\d)? (Kb|Mb)/1\\.2 Mb$");
        for (const QString& text : texts)
            QVERIFY2(progress.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(texts.last(), QString("1.2 Mb/1.2 Mb"));
        QVERIFY(largestBar > 0);
    }

    // Counts past 4 GB: a long video in a high format.
    void theProgressOfALargeDownloadShowsItsWholeSize()
    {
        // The cast makes the products 64 bits wide. 5 GB is 5,368,709,120 bytes; a 32-bit count
        // would wrap round to 1 GB and show 1024.0 Mb.
        const qint64 gigabyte = qint64(1024) * 1024 * 1024;
        // Calls the slot by name, so no such file has to be sent. invokeMethod returns false if
        // the name or the argument types no longer match, and the test then fails here.
        QVERIFY(QMetaObject::invokeMethod(m_panel.get(), "slot_readProgress", Q_ARG(qint64, 5 * gigabyte),
                                          Q_ARG(qint64, 6 * gigabyte)));
        QCOMPARE(status()->text(), QString("5120.0 Mb/6144.0 Mb"));
        // The bar counts in units of 1024 bytes: 5,242,880 fits its int range, the number of bytes
        // would not.
        QCOMPARE(bar()->value(), int(5 * gigabyte / 1024));
    }

    void aFailedDownloadLeavesNoFileAndNoRow_data()
    {
        // "missing" and "local" are keywords that the test turns into addresses of the site; the
        // third value is used as it stands.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("error");
        QTest::newRow("404") << "missing" << "not found";
        QTest::newRow("a redirect to a local file") << "local" << "protocol";
        QTest::newRow("not a web address") << "file:///etc/hostname" << "Not a web address";
    }

    void aFailedDownloadLeavesNoFileAndNoRow()
    {
        QFETCH(QString, url);
        QFETCH(QString, error);
        if (url == "missing")
            url = m_site.streamUrl("missing");
        else if (url == "local")
            url = m_site.addRedirect("local", "file:///etc/hostname");
        TestSupport::DialogAnswers dialogs;
        dialogs.accept();
        QSignalSpy progress(m_panel.get(), &VideoDownloadPanel::signal_downloadProgress);
        QSignalSpy finished(m_panel.get(), &VideoDownloadPanel::signal_downloadFinished);
        m_panel->download(item("Failed", url));
        // An address that is not a web address is refused before download() returns, so there is
        // nothing to wait for in that row.
        if (!url.startsWith("file:")) {
            QVERIFY(finished.wait(kDownloadTimeoutMs));
            QCOMPARE(finished.at(0).at(0).toBool(), true);
        }
        QVERIFY(!progress.isEmpty());
        // The reason for the failure is the last text sent with signal_downloadProgress, after any
        // real progress.
        QVERIFY2(progress.last().at(0).toString().contains(error, Qt::CaseInsensitive),
                 qPrintable(progress.last().at(0).toString()));
        // Listing the folder also catches a part file that was left behind.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList());
        QCOMPARE(files()->count(), 0);
        QVERIFY(!m_panel->isBusy());
    }

    void aRedirectIsFollowed()
    {
        TestSupport::DialogAnswers dialogs;
        dialogs.accept();
        QSignalSpy finished(m_panel.get(), &VideoDownloadPanel::signal_downloadFinished);
        // The bytes must come from the target of the redirect, while the file is still named after
        // the record's title.
        const QString target = m_site.addStream("target", "redirected bytes");
        m_panel->download(item("Moved", m_site.addRedirect("moved", target)));
        QVERIFY(finished.wait(kDownloadTimeoutMs));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(TestSupport::fileContents(m_folder->filePath("Moved.mp4")), QByteArray("redirected bytes"));
    }

    // No: it goes on. Yes: it ends, and nothing is left under either name.
    void stopAsksAndLeavesNothing()
    {
        // Large enough that the download is still running when Stop is clicked, twice.
        const QString url = m_site.addStream("long", videoBytes(4 * 1024 * 1024), 16 * 1024, 50);
        TestSupport::DialogAnswers dialogs;
        dialogs.accept();
        QSignalSpy progress(m_panel.get(), &VideoDownloadPanel::signal_downloadProgress);
        QSignalSpy stopped(m_panel.get(), &VideoDownloadPanel::signal_downloadStopped);
        QSignalSpy finished(m_panel.get(), &VideoDownloadPanel::signal_downloadFinished);
        VideoDownloadItem record = item("Long", url);
        record.videoId = "long-id";
        m_panel->download(record);
        // With the first progress the part file exists, so the empty folder at the end shows that
        // the stop removed it.
        QVERIFY(progress.wait(kDownloadTimeoutMs));
        const QString path = m_folder->filePath("Long.mp4");
        QVERIFY(QFile::exists(VideoDownloadPanel::partPath(path)));

        TestSupport::ModalBoxHelper boxes;
        // Set before the click, because the question blocks mouseClick until it is answered.
        boxes.answer(QMessageBox::No);
        QTest::mouseClick(stopButton(), Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{"Stop current download?"});
        QVERIFY(m_panel->isBusy());
        QCOMPARE(stopped.size(), 0);

        boxes.answer(QMessageBox::Yes);
        QTest::mouseClick(stopButton(), Qt::LeftButton);
        // Checked without waiting: the stop is complete by the time the click returns.
        QVERIFY(!m_panel->isBusy());
        QCOMPARE(stopped.size(), 1);
        // Carries the record's id, which is why this test sets one that differs from the default
        // in item().
        QCOMPARE(stopped.at(0).at(0).toString(), QString("long-id"));
        // A stop emits signal_downloadFinished too, once and with true, so a listener gets both
        // signals.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(status()->text(), QString("Download stopped"));
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList());
        QCOMPARE(files()->count(), 0);
    }

    void aDoubleClickOpensTheFileOrHandsItToVelmora_data()
    {
        QTest::addColumn<bool>("control");
        QTest::newRow("plain: opened") << false;
        QTest::newRow("Ctrl: to Velmora") << true;
    }

    void aDoubleClickOpensTheFileOrHandsItToVelmora()
    {
        QFETCH(bool, control);
        TestSupport::DialogAnswers dialogs;
        dialogs.accept();
        QSignalSpy finished(m_panel.get(), &VideoDownloadPanel::signal_downloadFinished);
        VideoDownloadItem record = item("Saved", m_site.addStream("saved", "saved bytes"));
        // Not part of the download; it is set so that the message for Velmora has a thumbnail to
        // carry.
        record.thumbnail = "http://127.0.0.1:9/vi/t.png";
        m_panel->download(record);
        QVERIFY(finished.wait(kDownloadTimeoutMs));
        const QString path = m_folder->filePath("Saved.mp4");

        // Collects the file addresses that the panel opens, so the plain double click can be
        // checked.
        TestSupport::UrlCatcher catcher({"file"});
        QSignalSpy play(m_panel.get(), &VideoDownloadPanel::signal_playFile);
        const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
        const QPoint centre = files()->visualItemRect(files()->item(0)).center();
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, modifiers, centre);
        QTest::mouseDClick(files()->viewport(), Qt::LeftButton, modifiers, centre);
        if (control) {
            // Compared as exact text, so the order of the keys and the missing spaces matter. The
            // url is the plain local path, not a file address.
            QCOMPARE(play.size(), 1);
            QCOMPARE(play.at(0).at(0).toString(),
                     "{\"thumbnail\":\"http://127.0.0.1:9/vi/t.png\",\"title\":\"Saved\",\"url\":\"" + path + "\"}");
            QVERIFY(catcher.opened.isEmpty());
        } else {
            QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
            QCOMPARE(play.size(), 0);
        }
    }

private:
    // A record that saves to the title plus ".mp4" in the test's folder. It is returned by value,
    // so a test can change its id, folder or thumbnail before the download.
    VideoDownloadItem item(const QString& title, const QString& url) const
    {
        VideoDownloadItem record;
        record.videoId = "id";
        record.title = title;
        record.folder = m_folder->path();
        record.format.extension = ".mp4";
        record.format.url = url;
        return record;
    }

    // Looked up by object name on each call, because every test has a new panel and a stored
    // pointer would outlive it. Renaming a widget makes findChild return null here.
    QPushButton* stopButton() const { return m_panel->findChild<QPushButton*>("btDownload"); }
    QProgressBar* bar() const { return m_panel->findChild<QProgressBar*>("progressBar"); }
    QLabel* status() const { return m_panel->findChild<QLabel*>("lblStatus"); }
    QListWidget* files() const { return m_panel->findChild<QListWidget*>("lwFiles"); }

    VideoSiteServer m_site;
    // Declared before m_panel, so the panel is destroyed first even if cleanup() has not run.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<VideoDownloadPanel> m_panel;
};

VELMORA_TEST_MAIN(TestVideoDownloadPanel)
#include "test_videodownloadpanel.moc"
