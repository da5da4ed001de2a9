/*
 * Checks a LogoLabel from outside: the menu of cover art sources, the tooltip built from a
 * stream's song and cover picture, and what clearLogo empties. Most tooltip tests fill an
 * AppStream by hand, pass it to setStream and read coverArtToolTip back, or send the label a
 * tooltip event. The menu tests call showCoverArtMenu first, because the label has no source
 * actions before that. One test changes the song on a second thread to check that a reader gets
 * artist and title from the same moment.
 */
#include "player/dialogs/logolabel.h"
#include "player/playback/appstream.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/threadstate.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSemaphore>
#include <QToolTip>

#include <atomic>
#include <thread>

namespace {

std::unique_ptr<AppStream> coverSongStream(const QString& artist, const QString& title)
{
    auto stream = std::make_unique<AppStream>();
    stream->GetSong().SetArtist(artist);
    stream->GetSong().SetTitle(title);
    return stream;
}

// The picture inside the tooltip's inline image.
QImage toolTipPicture(const QString& toolTip)
{
    // The capture ends at the quote that closes the attribute, so captured(1) is the bare base64
    // text.
    const QRegularExpressionMatch data =
        QRegularExpression(QStringLiteral("data:image/png;base64,([^\"]*)")).match(toolTip);
    // A null QImage has the size 0x0, so a tooltip without a readable picture fails the size
    // comparison of its caller.
    return data.hasMatch() ? QImage::fromData(QByteArray::fromBase64(data.captured(1).toLatin1()), "PNG") : QImage();
}

// A stream whose next title stops halfway on the library's thread, its
// artist new and its title still the old one, until it is let go.
class HalfwayTitleStream : public AppStream
{
public:
    // Both semaphores start at zero, so whichever side comes first waits: the test can't go on
    // before the artist is written, and the title isn't written before resume is released.
    bool ProcessMetaData(const BASS::CMetaData&) override
    {
        m_song.SetArtist(QStringLiteral("New"));
        halfway.release();
        resume.acquire();
        m_song.SetTitle(QStringLiteral("Song"));
        return true;
    }

    QSemaphore halfway;
    QSemaphore resume;
};

void askForToolTip(QWidget& label)
{
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
    // sendEvent delivers directly and returns afterwards, so the event may live on the stack.
    QApplication::sendEvent(&label, &event);
}

} // namespace

class TestLogoLabel : public QObject
{
    Q_OBJECT
private slots:
    void theCoverArtSourcesComeInOrderWithTheirIds()
    {
        LogoLabel label;
        QVERIFY(label.coverArtActions().isEmpty());
        label.showCoverArtMenu();
        const QList<QAction*> actions = label.coverArtActions();
        QStringList texts;
        QList<int> ids;
        for (const QAction* action : actions) {
            texts << action->text();
            ids << action->data().toInt();
            QCOMPARE(action->statusTip(), QStringLiteral("Download cover art from ") + action->text());
            // The label is the parent, so the actions are deleted along with it.
            QCOMPARE(action->parent(), &label);
        }
        QCOMPARE(texts, (QStringList{"LastFM", "Amazon", "Google Small", "Google Any Size"}));
        // The ids travel in the actions' data and follow neither the order nor the position of the
        // entries.
        QCOMPARE(ids, (QList<int>{10, 1, 8, 9}));
        label.showCoverArtMenu();
        // A second showing adds to the list and does not replace it: 4 actions from each call make
        // 8.
        QCOMPARE(label.coverArtActions().size(), 8);
    }

    void aChosenSourceAsksForItsDownload()
    {
        LogoLabel label;
        label.showCoverArtMenu();
        QSignalSpy download(&label, &LogoLabel::signal_DownloadCoverArt);
        // Position 2 is "Google Small", so the signal must carry its id 8 and not the position.
        label.slot_menuAction(label.coverArtActions().at(2));
        QCOMPARE(download.count(), 1);
        QCOMPARE(download.first().first().toInt(), 8);
    }

    void theToolTipShowsTheSongAndItsCover_data()
    {
        QTest::addColumn<QSize>("cover");
        QTest::addColumn<bool>("websiteText");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QSize>("shown");
        // The picture is fitted into 196x196 with its proportions kept: 400x200 times 0.49 gives
        // 196x98.
        QTest::newRow("a wide cover") << QSize(400, 200) << false << "B" << "A - B" << QSize(196, 98);
        // Small covers are enlarged too: 50x100 times 1.96 gives 98x196.
        QTest::newRow("a small tall cover") << QSize(50, 100) << false << "B" << "A - B" << QSize(98, 196);
        QTest::newRow("no cover") << QSize() << false << "B" << "" << QSize();
        // The cover is valid here, so the flag for web site text alone must suppress the tooltip.
        QTest::newRow("text from the web site") << QSize(400, 200) << true << "B" << "" << QSize();
        // The title must arrive escaped, or the tooltip would render it as bold text.
        QTest::newRow("markup in the title") << QSize(100, 100) << false << "<b>x</b>"
                                             << "A - &lt;b&gt;x&lt;/b&gt;" << QSize(196, 196);
    }
    void theToolTipShowsTheSongAndItsCover()
    {
        QFETCH(QSize, cover);
        QFETCH(bool, websiteText);
        QFETCH(QString, title);
        QFETCH(QString, words);
        QFETCH(QSize, shown);
        auto stream = coverSongStream(QStringLiteral("A"), title);
        // QSize() is -1x-1 and so not valid; that row leaves the stream without a picture.
        if (cover.isValid()) {
            QPixmap picture(cover);
            picture.fill(Qt::green);
            stream->setCoverArtPixmap(picture);
        }
        stream->setWebsiteInfoFound(websiteText);
        // Declared after the stream, the label is destroyed before it and does not outlive the
        // pointer it is given.
        LogoLabel label;
        QVERIFY(label.coverArtToolTip().isEmpty());
        label.setStream(stream.get());
        const QString toolTip = label.coverArtToolTip();
        // Empty words in a row mean that no tooltip at all is expected.
        if (words.isEmpty()) {
            QCOMPARE(toolTip, QString());
            return;
        }
        QVERIFY(toolTip.startsWith(QStringLiteral("<html>") + words + QStringLiteral("<br><img ")));
        QVERIFY(toolTip.endsWith(QStringLiteral("</html>")));
        QCOMPARE(toolTipPicture(toolTip).size(), shown);
        label.clearLogo();
    }

    // The song is read while no title is half written into it: the reader
    // waits for the title (let go once the reader sleeps, or has read).
    void theToolTipWaitsForATitleBeingWritten()
    {
        HalfwayTitleStream stream;
        stream.GetSong().SetArtist(QStringLiteral("Old"));
        stream.GetSong().SetTitle(QStringLiteral("Before"));
        QPixmap picture(QSize(40, 40));
        picture.fill(Qt::green);
        stream.setCoverArtPixmap(picture);
        LogoLabel label;
        label.setStream(&stream);
        std::thread title([&stream] { stream.OnPlacedMetaData(); });
        // From here the song holds the artist "New" with the title "Before", the mixture that must
        // not be seen.
        stream.halfway.acquire();
        std::atomic<bool> read {false};
        // Taken here because the id meant is that of the thread that will read the tooltip, not of
        // the one that watches it.
        const long reader = TestSupport::currentThreadId();
        // The read flag keeps a reader that doesn't wait from hanging the test: the title is still
        // let go, and the comparison at the end fails instead.
        std::thread release([&stream, &read, reader] {
            while (!read && !TestSupport::threadSleeps(reader))
                std::this_thread::yield();
            stream.resume.release();
        });
        const QString toolTip = label.coverArtToolTip();
        read = true;
        // Both threads are joined before the check, since a failing QVERIFY2 returns at once and
        // destroying a joinable std::thread ends the program.
        release.join();
        title.join();
        // A read in the middle would begin with "New - Before". The message is cut to 40
        // characters to keep the picture's base64 text out of it.
        QVERIFY2(toolTip.startsWith(QStringLiteral("<html>New - Song<br>")), qPrintable(toolTip.left(40)));
    }

    void theCoverToolTipTakesThePlaceOfTheLabelsOwn_data()
    {
        QTest::addColumn<bool>("cover");
        QTest::newRow("with cover") << true;
        QTest::newRow("without cover") << false;
    }
    void theCoverToolTipTakesThePlaceOfTheLabelsOwn()
    {
        QFETCH(bool, cover);
        auto stream = coverSongStream(QStringLiteral("A"), QStringLiteral("B"));
        if (cover) {
            QPixmap picture(20, 20);
            picture.fill(Qt::green);
            stream->setCoverArtPixmap(picture);
        }
        LogoLabel label;
        label.setToolTip(QStringLiteral("own tip"));
        label.setStream(stream.get());
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        askForToolTip(label);
        QTRY_VERIFY(QToolTip::isVisible());
        // Without a cover coverArtToolTip has nothing to show, and the tip set with setToolTip
        // appears as on a plain widget.
        QCOMPARE(QToolTip::text(), cover ? label.coverArtToolTip() : QStringLiteral("own tip"));
        QToolTip::hideText();
        // QToolTip is shared by the whole application and hides with a delay. A tip still visible
        // would satisfy the wait of the next row too early.
        QTRY_VERIFY(!QToolTip::isVisible());
        label.clearLogo();
    }

    void theSourceMenuAsksForTheChosenSource()
    {
        LogoLabel label;
        label.showCoverArtMenu();
        QSignalSpy download(&label, &LogoLabel::signal_DownloadCoverArt);
        TestSupport::PopupMenuHelper menu;
        // exec() blocks in its own event loop until the menu closes, so the helper has to run it
        // and pick the entry by its text.
        QVERIFY(menu.run([&] { label.coverArtSourceMenu()->exec(QPoint(5, 5)); }, QStringLiteral("Google Small")));
        QCOMPARE(menu.texts(), (QStringList{"LastFM", "Amazon", "Google Small", "Google Any Size"}));
        QCOMPARE(download.count(), 1);
        QCOMPARE(download.first().first().toInt(), 8);
    }

    void clearingForgetsCaptionAddressAndPicture()
    {
        LogoLabel label;
        label.setToolTipCaption(QStringLiteral("Jazz FM"));
        label.setUrl(QStringLiteral("www.example.com"));
        label.setText(QStringLiteral("logo"));
        // All three values were filled before, so the empty ones below come from this call and not
        // from a fresh label.
        label.clearLogo();
        QVERIFY(label.toolTipCaption().isEmpty());
        QVERIFY(label.url().isEmpty());
        QVERIFY(label.text().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestLogoLabel)
#include "test_logolabel.moc"
