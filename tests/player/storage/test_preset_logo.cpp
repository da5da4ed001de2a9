/*
 * Checks where a station's picture comes from: an address set on the record, a file named after
 * the station id in the logos folder, a built-in resource, or the icon of the source. Tests write
 * small pictures of different widths and recognise the loaded one by its width. A picture is read
 * on loadLogo() or on the first logo(), which can also fill in the address, so the order of calls
 * matters in several tests. The files stay in the test's home from one test to the next, which is
 * why the tests use different station ids.
 */
#include "bassqt/station.h"
#include "player/storage/preset.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QImage>

namespace {

// A picture file of the given width, so that tests can tell which was loaded.
QString writePicture(const QString& path, int width)
{
    // QImage::save() does not create folders, so a missing one would make the write fail.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(width, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The data is PNG whatever the file name ends in, also for the names with .jpg. A failed write
    // gives an empty path, which callers can check.
    return image.save(path, "PNG") ? path : QString();
}

QString logoFile(const QString& name)
{
    return StorageTest::settings().logoFilePath(name);
}

// Without a URL no current URL is set at all, so the station is known by its id alone.
Preset logoStation(const QString& id, const QString& url = QString())
{
    Preset preset;
    preset.setStationId(id);
    if (!url.isEmpty())
        preset.setCurrentUrl(url);
    return preset;
}

} // namespace

class TestPresetLogo : public QObject
{
    Q_OBJECT
private slots:
    // Logos and flags come from a data folder inside the test's home.
    void initTestCase() { TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder()); }

    // Only addresses with the file scheme are changed, and their percent codes are decoded:
    // "my%20logo.png" becomes "my logo.png". Web addresses, resources and plain paths are stored
    // as given.
    void fileAddressesBecomeLocalPaths_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("stored");
        QTest::newRow("absolute path") << "file:///home/me/logo.png"
                                       << "/home/me/logo.png";
        QTest::newRow("encoded blank") << "file:///home/me/my%20logo.png"
                                       << "/home/me/my logo.png";
        QTest::newRow("web address") << "http://logos.example/a.png"
                                     << "http://logos.example/a.png";
        QTest::newRow("resource") << ":/Saffrel/Resources/lastfm.png"
                                  << ":/Saffrel/Resources/lastfm.png";
        QTest::newRow("plain path") << "/tmp/a.png"
                                    << "/tmp/a.png";
    }
    void fileAddressesBecomeLocalPaths()
    {
        QFETCH(QString, url);
        QFETCH(QString, stored);
        Preset preset;
        preset.setLogoUrl(url);
        QCOMPARE(preset.logoUrl(), stored);
    }

    // Lists store the address as they read it; the path is made on use.
    void logoPathOfAFileAddressReadFromAList()
    {
        const QString picture = writePicture(QDir::homePath() + QStringLiteral("/pictures/jazz.png"), 8);
        Preset preset;
        QXmlStreamReader reader(QStringLiteral("<Preset logoUrl=\"file://%1\"/>").arg(picture));
        // The first step reads the start of the document and the second the start of the Preset
        // element, which is where readXml() is called.
        reader.readNext();
        reader.readNext();
        preset.readXml(reader);
        QVERIFY(preset.logoUrl().startsWith(QStringLiteral("file:///")));
        QCOMPARE(preset.logoPath(false), picture);
        QCOMPARE(preset.logoPath(true), picture);
    }

    void missingLogoFileFallsBackToTheLogosFolder()
    {
        Preset preset = logoStation(QStringLiteral("MISS1"));
        preset.setLogoUrl(QDir::homePath() + QStringLiteral("/gone.png"));
        // When neither the set file nor a stored one exists, the answer is still a path, the one
        // ending in .png. Callers must check that the file is there.
        QCOMPARE(preset.logoPath(true), logoFile(QStringLiteral("MISS1.png")));
        QVERIFY(!QFileInfo::exists(preset.logoPath(true)));

        writePicture(logoFile(QStringLiteral("MISS1.jpg")), 8);
        // Once a .jpg exists for the station it is chosen. Passing false skips this fallback and
        // returns the address that was set, even though its file is gone.
        QCOMPARE(preset.logoPath(true), logoFile(QStringLiteral("MISS1.jpg")));
        QCOMPARE(preset.logoPath(false), QDir::homePath() + QStringLiteral("/gone.png"));
    }

    void emptyLogoUrlLoadsTheCachedLogo()
    {
        writePicture(logoFile(QStringLiteral("CACHED1.jpg")), 12);
        Preset preset = logoStation(QStringLiteral("CACHED1"), QStringLiteral("http://stream"));
        // This has to be asked before logo(), because loading the cached picture also sets the
        // logo address that is checked at the end.
        QVERIFY(preset.logoPath(false).isEmpty());
        QCOMPARE(preset.logo().width(), 12);
        QCOMPARE(preset.logoUrl(), QStringLiteral("http://radio.ondrel.com/images/logos/CACHED1.jpg"));
    }

    void logoFileIsLoadedOnce()
    {
        const QString first = writePicture(QDir::homePath() + QStringLiteral("/first.png"), 5);
        Preset preset = logoStation(QStringLiteral("ONCE"));
        preset.setLogoUrl(first);
        preset.loadLogo();
        QCOMPARE(preset.logo().width(), 5);
        // The new address points to a picture 9 pixels wide, but the first load has already
        // happened, so the width stays 5.
        preset.setLogoUrl(writePicture(QDir::homePath() + QStringLiteral("/second.png"), 9));
        preset.loadLogo();
        QCOMPARE(preset.logo().width(), 5);
    }

    // A directory station's picture is read when shown, from whichever copy
    // shows it; a picture set by hand wins; no file shows nothing.
    void directoryStationsShowTheirLogoWhenAsked_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("fileWidth");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("shownWidth");
        QTest::newRow("the preset") << "DIR1" << 11 << "itself" << 11;
        QTest::newRow("a copy") << "DIR2" << 13 << "copy" << 13;
        QTest::newRow("an assigned preset") << "DIR3" << 14 << "assigned" << 14;
        // The file is 15 pixels wide and the picture set by hand 2, so a width of 2 shows that the
        // file did not replace it.
        QTest::newRow("picture set by hand") << "DIR4" << 15 << "set" << 2;
        QTest::newRow("no file") << "DIR5" << 0 << "itself" << 0;
    }
    void directoryStationsShowTheirLogoWhenAsked()
    {
        QFETCH(QString, id);
        QFETCH(int, fileWidth);
        QFETCH(QString, how);
        QFETCH(int, shownWidth);
        if (fileWidth > 0)
            QVERIFY(!writePicture(logoFile(id + ".jpg"), fileWidth).isEmpty());
        BASS::Station found;
        found.SetStationID(id);
        Preset preset;
        preset.fromStation(found);
        QCOMPARE(preset.logoUrl(), "http://radio.ondrel.com/images/logos/" + id + ".jpg");

        if (how == "set")
            preset.setLogo(QPixmap(2, 2));
        // The object is made first and assigned afterwards, so that the assignment operator is
        // tested and not the copy constructor.
        Preset assigned;
        assigned = preset;
        // No picture has been asked for so far, so a copy has to carry what it needs to load the
        // file by itself.
        const Preset shown = how == "copy" ? Preset(preset) : how == "assigned" ? assigned : preset;
        QCOMPARE(shown.logo().width(), shownWidth);
        QCOMPARE(shown.logo().isNull(), shownWidth == 0);
    }

    void stationWithoutIdLoadsNothing()
    {
        // This is the name an empty station id would lead to. The file exists, so the test fails
        // if the id is not checked before the path is built.
        writePicture(logoFile(QStringLiteral(".jpg")), 3);
        Preset preset;
        preset.loadLogo();
        QVERIFY(preset.logo().isNull());
        QVERIFY(preset.logoUrl().isEmpty());
    }

    void lastFmStationDoesNotTakeTheCachedLogo_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("scheme") << "lastfm://artist/Miles Davis";
        QTest::newRow("domain") << "http://www.last.fm/listen/artist/x";
    }
    void lastFmStationDoesNotTakeTheCachedLogo()
    {
        QFETCH(QString, url);
        writePicture(logoFile(QStringLiteral("LASTFM1.jpg")), 7);
        Preset preset = logoStation(QStringLiteral("LASTFM1"), url);
        preset.loadLogo();
        // The program's Last.fm picture, not the cached one of 7 pixels.
        const QImage lastFM(QStringLiteral(":/Saffrel/Resources/lastfm.png"));
        // If the resource were missing, both pictures could be null and their sizes equal, and the
        // comparison below would prove nothing.
        QVERIFY(!lastFM.isNull());
        QCOMPARE(preset.logo().size(), lastFM.size());
        QCOMPARE(preset.logoUrl(), QStringLiteral("http://radio.ondrel.com/images/logos/LASTFM1.jpg"));
    }

    // The rows follow the order of choice: the icon of a known source, a resource address, a file
    // in the logos folder with the last part of the address as its name, a local file, the
    // station's own cached logo, and finally the general icon.
    void sourceIcons_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logoUrl");
        QTest::addColumn<QString>("icon");
        QTest::newRow("Live365") << "http://www.live365.com/play/x"
                                 << "" << ":/Saffrel/Resources/live365.ico";
        QTest::newRow("Last.fm before a resource logo")
            << "lastfm://globaltags/jazz"
            << ":/Saffrel/Resources/jazz.png" << ":/Saffrel/Resources/lastfm_logo.jpg";
        QTest::newRow("Shoutcast") << "http://yp.shoutcast.com/sbin/tunein-station.pls?id=1"
                                   << "" << ":/Saffrel/Resources/shoutcast.gif";
        QTest::newRow("resource logo") << "http://stream"
                                       << ":/Saffrel/Resources/jazz.png" << ":/Saffrel/Resources/jazz.png";
        QTest::newRow("cached download") << "http://stream"
                                         << "http://radio.example/images/logos/ICON1.png" << logoFile("ICON1.png");
        QTest::newRow("local file") << "http://stream" << QDir::homePath() + "/icons/own.png"
                                    << QDir::homePath() + "/icons/own.png";
        QTest::newRow("cached station logo") << "http://stream"
                                             << "http://radio.example/none.png" << logoFile("ICON.jpg");
        QTest::newRow("nothing there") << "http://stream"
                                       << "http://radio.example/none.png" << ":/Saffrel/Resources/RadioStation.png";
    }
    void sourceIcons()
    {
        QFETCH(QString, url);
        QFETCH(QString, logoUrl);
        QFETCH(QString, icon);
        writePicture(logoFile(QStringLiteral("ICON1.png")), 2);
        writePicture(QDir::homePath() + QStringLiteral("/icons/own.png"), 2);
        // The tag is a plain C string. Comparing it with a QByteArray compares the characters, not
        // the pointers.
        const bool cachedStationLogo = QTest::currentDataTag() == QByteArray("cached station logo");
        // The file is removed for each row, since the one written for "cached station logo" would
        // otherwise still be found by "nothing there", which runs after it.
        QFile::remove(logoFile(QStringLiteral("ICON.jpg")));
        if (cachedStationLogo)
            writePicture(logoFile(QStringLiteral("ICON.jpg")), 2);
        Preset preset = logoStation(QStringLiteral("ICON"), url);
        preset.setLogoUrl(logoUrl);
        QCOMPARE(preset.sourceIconPath(), icon);
    }
};

VELMORA_TEST_MAIN(TestPresetLogo)
#include "test_preset_logo.moc"
