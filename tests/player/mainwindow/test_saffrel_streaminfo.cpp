/*
 * Plays stations from a local radio server and checks the logo label, the flag label and the links
 * behind the flag. Flags are tested both through a playing station and by handing showStationFlag
 * streams that never connect, with the location and country set by hand. Logos arrive from a local
 * web server or are passed straight to the window's slot, which must tell the playing stream from
 * others. Pictures are recognised by comparing whole images or by widths chosen for the test, such
 * as 9 and 7 pixels.
 */
#include "bassqt/station.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QImage>
#include <QUrlQuery>

#include <memory>

using namespace PlayingTesting;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

const QString kBosnia = QStringLiteral("Bosnia and Herzegovina");

// A label without a picture gives a null image, which is how the tests see that no flag is shown.
QImage shownPicture(const QLabel* label)
{
    return label->pixmap(Qt::ReturnByValue).toImage();
}

// Loads through QPixmap, as the label's own picture does, so that both images have passed the same
// conversion before they are compared.
QImage flagPicture(const QString& name)
{
    return QPixmap(QStringLiteral(":/Saffrel/Resources/") + name).toImage();
}

void setLocation(AppStream& stream, const QString& location, const QString& country)
{
    stream.GetStation().SetLocation(location);
    stream.GetStation().SetCountry(country);
}

} // namespace

// The logo and the country flag of a station that starts playing.
class TestSaffrelStreamInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        QVERIFY(m_web.start());
        // A logo slower than the stream's start: it arrives while "Playing" shows.
        HttpRoute slowLogo = HttpRoute::text(MediaFixtures::png(QSize(9, 9)), "image/png");
        // Sends the picture in small pieces with a pause between them. A body of 200 bytes, for
        // example, would take five pieces and so well over a second.
        slowLogo.pieceSize = 40;
        slowLogo.pieceDelayMs = 400;
        m_web.route("/logos/late.png", slowLogo);
    }
    void cleanupTestCase()
    {
        m_world.reset();
    }

    void theEncyclopediaLanguageComesFromTheLanguageFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code");
        QTest::newRow("English") << "English.lng" << "en";
        // An empty file name falls back to English.
        QTest::newRow("no file") << "" << "en";
        QTest::newRow("Spanish") << "Spanish.lng" << "es";
        QTest::newRow("lower case from the command line") << "spanish.lng" << "es";
        QTest::newRow("Polish") << "Polski.lng" << "pl";
        QTest::newRow("German") << "Deutsch.lng" << "de";
    }
    void theEncyclopediaLanguageComesFromTheLanguageFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, code);
        // The function is static, so the language mapping is tested without a window.
        QCOMPARE(Saffrel::encyclopediaLanguage(file), code);
    }

    void aStationsCountryShowsItsFlagAndControlClickOpensTheEncyclopedia()
    {
        Preset preset = station(QStringLiteral("Flag Radio"), {radioUrl()});
        preset.setCountry(kBosnia);
        preset.setCountryState(QStringLiteral("Sarajevo"));
        Saffrel window;
        AppStream* stream = window.connectStation(preset, asGiven());
        QVERIFY(stream && waitForPlaying(stream));

        QVERIFY(!shownPicture(window.lblFlag).isNull());
        // The caption carries the place in a form code can split: the country after c: and the
        // state after s:, with a bar between them.
        QCOMPARE(window.lblFlag->toolTipCaption(), QStringLiteral("c:Bosnia and Herzegovina|s:Sarajevo"));
        QCOMPARE(window.lblFlag->toolTip(),
                 QStringLiteral("Click for stations from Bosnia and Herzegovina, Sarajevo. Hold down control key and "
                                "click for information about Bosnia and Herzegovina."));
        // Must be in place before the click: it takes over http and https, so the link lands in
        // its list and no browser opens.
        TestSupport::UrlCatcher browser({QStringLiteral("http"), QStringLiteral("https")});
        QTest::mouseClick(window.lblFlag, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(browser.opened.size(), 1);
        const QUrl link = browser.opened.first();
        QCOMPARE(link.host(), QUrl(AppSettings::instance().encyclopediaUrl(QStringLiteral("en"))).host());
        // The path is read decoded, so its spaces show as spaces. The next check reads the encoded
        // form, where each must be %20.
        QCOMPARE(link.path(), QStringLiteral("/wiki/Bosnia and Herzegovina"));
        QVERIFY(link.toString(QUrl::FullyEncoded).endsWith(QStringLiteral("/wiki/Bosnia%20and%20Herzegovina")));
    }

    // The label starts with the flag of the station before, which must not
    // stay beside a station that has none.
    void theFlagFollowsTheLocation_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("search");
        // The place is the part before the separator. Its characters are the ones that break a
        // careless link: & would start a second query item, # would start a fragment and + can be
        // read as a space.
        QTest::newRow("place and country: a search for the place, every character kept")
            << "Rock & Roll #1 + Co - Nowhere" << "Nowhere" << false << "Rock & Roll #1 + Co";
        // The country alone is not enough: with an empty location no flag appears, although the
        // same country has one in the last row.
        QTest::newRow("no location") << "" << kBosnia << false << "";
        QTest::newRow("a country without a flag") << "Atlantis" << "Atlantis" << false << "";
        // Nothing stands before the separator, so there is no place to search for and the
        // country's flag is shown as usual.
        QTest::newRow("separator at the start is no place") << " - Bosnia" << kBosnia << true << "";
    }
    void theFlagFollowsTheLocation()
    {
        QFETCH(QString, location);
        QFETCH(QString, country);
        QFETCH(bool, flag);
        QFETCH(QString, search);
        Saffrel window;
        AppStream before;
        setLocation(before, kBosnia, kBosnia);
        window.showStationFlag(&before);
        // Proves that the first stream did put a flag on the label. Otherwise the rows without a
        // flag would pass on a label that was empty from the start.
        QVERIFY(!shownPicture(window.lblFlag).isNull());

        AppStream stream;
        setLocation(stream, location, country);
        window.showStationFlag(&stream);

        QCOMPARE(!shownPicture(window.lblFlag).isNull(), flag);
        const QUrl link(window.lblFlag->controlClickUrl());
        if (search.isEmpty()) {
            // Without a search the link and the flag go together: an encyclopedia page when the
            // flag shows, and no such page when it does not.
            QCOMPARE(link.path().startsWith(QStringLiteral("/wiki/")), flag);
            return;
        }
        QCOMPARE(link.path(), QStringLiteral("/search"));
        // An unescaped # would cut the query short and leave the rest as a fragment.
        QVERIFY(!link.hasFragment());
        const QUrlQuery query(link);
        // An unescaped & would split the place into two items, so a count of one shows it was
        // encoded.
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded), search);
        QCOMPARE(window.lblFlag->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(window.lblFlag->toolTip().isEmpty());
    }

    void aStationWithoutIdShowsTheRadioPicture()
    {
        Saffrel window;
        AppStream* stream = window.connectStreamUrl(radioUrl(), nullptr);
        QVERIFY(stream && waitForPlaying(stream));
        // A stream opened from a bare address has no preset behind it, so the window falls back to
        // its built-in radio picture.
        QCOMPARE(shownPicture(window.lblLogo), flagPicture(QStringLiteral("RadioStation.png")));
    }

    void aDownloadedLogoIsShownWhenItArrives()
    {
        Preset preset = station(QStringLiteral("Late Logo Radio"), {radioUrl()});
        preset.setLogoUrl(m_web.url(QStringLiteral("/logos/late.png")).toString());
        Saffrel window;
        AppStream* stream = window.connectStation(preset, asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        // The stream already plays while the slow logo is still on its way, so the built-in
        // picture fills the label until then.
        QCOMPARE(shownPicture(window.lblLogo), flagPicture(QStringLiteral("RadioStation.png")));

        QTRY_COMPARE_WITH_TIMEOUT(shownPicture(window.lblLogo).width(), 9, 10000);
        // The stream holds the logo as well as the label.
        QCOMPARE(stream->logoPixmap().width(), 9);
    }

    void aLogoArrivingForAnotherStreamIsKeptButNotShown_data()
    {
        QTest::addColumn<QString>("requestedFor");
        QTest::addColumn<bool>("kept");
        // The second column follows from comparing the station the logo was requested for with the
        // station the stream has now, which the test sets to OTHER.
        QTest::newRow("its station") << "OTHER" << true;
        QTest::newRow("the station it played before") << "EARLIER" << false;
    }
    void aLogoArrivingForAnotherStreamIsKeptButNotShown()
    {
        QFETCH(QString, requestedFor);
        QFETCH(bool, kept);
        Saffrel window;
        AppStream* current = window.connectStreamUrl(radioUrl(), nullptr);
        QVERIFY(current && waitForPlaying(current));
        const QImage shown = shownPicture(window.lblLogo);
        AppStream other;
        other.GetStation().SetStationID(QStringLiteral("OTHER"));
        const QPixmap logo = QPixmap::fromImage(QImage::fromData(MediaFixtures::png(QSize(7, 7))));

        // Calls the slot directly, as if the download for the other stream had just finished, so
        // no timing is involved.
        window.slot_logoFound(other.httpLogo(), requestedFor, &other, logo);

        // A logo requested for EARLIER is dropped, because the stream has moved on to OTHER; its
        // pixmap then stays empty with width 0.
        QCOMPARE(other.logoPixmap().width(), kept ? 7 : 0);
        QCOMPARE(shownPicture(window.lblLogo), shown);
        // The same picture, now sent for the playing stream and its own station, does reach the
        // label. This shows that the stream made the difference above, not the picture.
        window.slot_logoFound(current->httpLogo(), current->GetStationID(), current, logo);
        QCOMPARE(shownPicture(window.lblLogo).width(), 7);
    }

private:
    QString radioUrl() const { return m_radio.url(QStringLiteral("/")).toString(); }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    LocalHttpServer m_web;
};

VELMORA_TEST_MAIN(TestSaffrelStreamInfo)
#include "test_saffrel_streaminfo.moc"
