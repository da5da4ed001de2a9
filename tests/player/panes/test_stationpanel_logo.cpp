/*
 * Checks by comparing pixels which picture a StationPanel's logo label holds after setStation. A
 * small HTTP server, started once in initTestCase and shared through m_site, delivers a red
 * picture for the web case; a blue file in the logo folder and a built-in resource are the
 * references for the two favourites. The program folder and the directory address are set in
 * initTestCase, before a test builds a panel.
 */
#include "player/dialogs/labelclick.h"
#include "player/panes/stationpanel.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

QImage logoTestPicture(QColor colour)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QByteArray logoTestPng(QColor colour)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logoTestPicture(colour).save(&buffer, "PNG");
    return bytes;
}

// A label without a pixmap gives a null image, so a polling comparison simply stays unequal until
// a picture is set. The conversion is needed because QImage equality also compares formats, and
// the expected pictures are RGB32.
QImage shownLogo(StationPanel& panel)
{
    const QPixmap pixmap = panel.logoLabel()->pixmap(Qt::ReturnByValue);
    return pixmap.isNull() ? QImage() : pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The picture above the station page: a favourite's stored logo or the
// default one, another station's logo address once it arrived.
class TestStationPanelLogo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PresetListTesting::useOwnProgramFolder();
        QVERIFY(m_site.start());
        m_site.route("/logo.png", HttpRoute::text(logoTestPng(Qt::red), "image/png"));
        // Stations without a logo address ask the directory for one.
        AppSettings::instance().setDirectoryUrl(m_site.url().toString());
    }

    void aWebLogoShowsOnceItArrived()
    {
        StationPanel panel;
        Preset station;
        station.setStationId(QStringLiteral("WEB1"));
        station.setLogoUrl(m_site.url().toString(QUrl::StripTrailingSlash) + QStringLiteral("/logo.png"));
        panel.setStation(&station);
        // The download finishes through the event loop, so the label is polled for up to 30
        // seconds instead of being read once.
        QTRY_COMPARE_WITH_TIMEOUT(shownLogo(panel), logoTestPicture(Qt::red), 30000);
    }

    void aFavouriteShowsItsLogoFile()
    {
        const QString file = AppSettings::instance().logoFilePath(QStringLiteral("FAV1.png"));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(logoTestPicture(Qt::blue).save(file, "PNG"));
        StationPanel panel;
        Preset station;
        station.setStationId(QStringLiteral("FAV1"));
        station.setFavorite(true);
        panel.setStation(&station);
        QCOMPARE(shownLogo(panel), logoTestPicture(Qt::blue));
    }

    void aFavouriteWithoutLogoShowsTheDefault()
    {
        StationPanel panel;
        Preset station;
        station.setStationId(QStringLiteral("FAV2"));
        station.setFavorite(true);
        panel.setStation(&station);
        const QImage expected =
            QPixmap(QStringLiteral(":/Saffrel/Resources/RadioStation.png")).toImage().convertToFormat(QImage::Format_RGB32);
        // If the resource failed to load, both sides could be null images and the comparison below
        // would pass without showing a picture.
        QVERIFY(!expected.isNull());
        QCOMPARE(shownLogo(panel), expected);
    }

private:
    LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestStationPanelLogo)
#include "test_stationpanel_logo.moc"
