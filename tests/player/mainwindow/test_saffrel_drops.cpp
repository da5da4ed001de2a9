#include "player/playback/appstream.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetstream.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QUrl>

#include <memory>

using namespace PlayingTesting;
using TestSupport::MediaFixtures;
using TestSupport::ModalBoxHelper;

namespace {

// The data of a drop: "file:" a shell file name (UTF-16 with its zero),
// "file8:" the 8-bit one, "urls:" links split at blanks, "text:" plain text.
QMimeData* dropData(const QString& what)
{
    auto* data = new QMimeData;
    const QString kind = what.section(QLatin1Char(':'), 0, 0);
    const QString value = what.mid(kind.size() + 1);
    if (kind == QLatin1String("file")) {
        const QString name = value + QChar(0);
        data->setData(QStringLiteral("FileNameW"),
                      QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2));
    } else if (kind == QLatin1String("file8")) {
        data->setData(QStringLiteral("FileName"), value.toLatin1() + '\0');
    } else if (kind == QLatin1String("urls")) {
        QList<QUrl> urls;
        for (const QString& url : value.split(QLatin1Char(' ')))
            urls << QUrl(url);
        data->setUrls(urls);
    } else {
        data->setText(value);
    }
    return data;
}

bool drop(Saffrel& window, QMimeData* data)
{
    std::unique_ptr<QMimeData> owned(data);
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
    return event.isAccepted();
}

const QString kClosed = QStringLiteral("http://127.0.0.1:9/");

} // namespace

// What the window makes of drops: which ones play, which are kept for a
// slot that runs after the drop, and which it leaves.
class TestSaffrelDrops : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
    }
    void cleanupTestCase() { m_world.reset(); }

    void theDropDecidesWhatIsKeptForLater_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("mp3 in capitals is no stream") << "file:/tmp/SONG.MP3" << false << "" << "";
        QTest::newRow("8-bit database name") << "file8:/tmp/old.sqlite" << true << "/tmp/old.sqlite" << "";
        QTest::newRow("playlist text file") << "file:/tmp/list.txt" << true << "" << "";
        QTest::newRow("picture link skipped") << "urls:" + kClosed + "x.jpg " + kClosed + "y.pls" << true
                                              << kClosed + "y.pls" << "";
        QTest::newRow("video link") << QStringLiteral("urls:https://www.youtube.com/watch?v=abc") << true << ""
                                    << "";
        QTest::newRow("station list") << "text:{1|A|B|C|D|E}" << true << "" << "{1|A|B|C|D|E}";
        QTest::newRow("station list after a blank") << "text: {1|A|B|C|D|E}" << false << "" << "";
        QTest::newRow("stream text") << "text:" + kClosed + "live.m3u" << true << kClosed + "live.m3u" << "";
        QTest::newRow("plain text") << "text:nothing to do" << false << "" << "";
    }
    void theDropDecidesWhatIsKeptForLater()
    {
        QFETCH(QString, what);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        QFETCH(QString, text);
        ModalBoxHelper boxes;
        Saffrel window;
        QCOMPARE(drop(window, dropData(what)), accepted);
        QCOMPARE(window.droppedName(), name);
        QCOMPARE(window.droppedText(), text);
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    void aPlaylistAddressAmongTheFilesPlaysAtOnce()
    {
        Saffrel window;
        QVERIFY(drop(window, dropData(QStringLiteral("file:/tmp/List.M3U"))));
        QCOMPARE(window.streamManager().streams().size(), 1);
        window.streamManager().stopAll(false);
    }

    void aLocalMp3FromAFileManagerPlays()
    {
        Saffrel window;
        const QString path = MediaFixtures::path(MediaFixtures::Mp3);
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        QVERIFY(drop(window, data));
        QTRY_VERIFY(window.currentStream());
        QVERIFY(waitForPlaying(window.currentStream()));
        window.streamManager().stopAll(false);
    }

    void aDroppedLinkConnectsAfterTheDropHasEnded()
    {
        Saffrel window;
        QVERIFY(drop(window, dropData("urls:" + kClosed + "x.jpg " + kClosed + "y.pls")));
        QVERIFY(window.streamManager().streams().isEmpty());
        QTRY_COMPARE(window.streamManager().streams().size(), 1);
        window.streamManager().stopAll(false);
    }

    void aDroppedDatabaseIsOfferedHalfASecondLater()
    {
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        Saffrel window;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(drop(window, dropData(QStringLiteral("file:/tmp/stations.sqlite"))));
        QVERIFY(boxes.waitForBoxes(1));
        QVERIFY(clock.elapsed() >= 450);
        QCOMPARE(boxes.texts().first(), QStringLiteral("Do you wish to play /tmp/stations.sqlite?"));
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    // A spotify link carries its colons to the look-up encoded.
    void aMusicServiceLinkIsLookedUpEncoded()
    {
        Saffrel window;
        QVERIFY(drop(window, dropData(QStringLiteral("urls:spotify:track:6rqh"))));
        QVERIFY(window.spotifyLookupUrl().endsWith(QStringLiteral("?uri=spotify%3Atrack%3A6rqh")));
    }

    void aDroppedStationListBecomesFavourites()
    {
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        Saffrel window;
        Saffrel::favoriteStations().stations().clear();
        const QString list = QStringLiteral("{drop1|Dropped FM|Peru|Jazz|http://site|%1a,%1b}\n"
                                            "{drop2|Short|Peru|Jazz|http://site}")
                                 .arg(kClosed);
        QVERIFY(drop(window, dropData(QStringLiteral("text:") + list)));
        QVERIFY(boxes.waitForBoxes(2));
        QCOMPARE(boxes.texts(), (QStringList {"Add Stations?", "1 stations added"}));
        const Preset::PresetPtr added = Saffrel::favoriteStations().findStation(QStringLiteral("drop1"));
        QVERIFY(added);
        QCOMPARE(added->stationName(), QStringLiteral("Dropped FM"));
        QCOMPARE(added->streamCount(), 2);
        QCOMPARE(added->currentStream()->url(), kClosed + QStringLiteral("a"));
        QVERIFY(window.isFavorite(QStringLiteral("drop1")));
        QVERIFY(!window.isFavorite(QStringLiteral("drop2")));
        Saffrel::favoriteStations().stations().clear();
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
};

VELMORA_TEST_MAIN(TestSaffrelDrops)
#include "test_saffrel_drops.moc"
