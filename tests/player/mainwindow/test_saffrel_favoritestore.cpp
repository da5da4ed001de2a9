#include "player/storage/presetcache.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

using namespace WindowTesting;
using TestSupport::ModalBoxHelper;

namespace {

Preset favourite(const QString& name)
{
    return PlayingTesting::station(name, {QStringLiteral("http://127.0.0.1:9/") + name});
}

} // namespace

// Stations added to and removed from the favourites database by the
// window, and the labels of the quick preset slots.
class TestSaffrelFavoriteStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    void aStationIsAddedOnceAndRemovedAgain()
    {
        Saffrel window;
        Preset preset = favourite(QStringLiteral("Twice Radio"));
        StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
        ModalBoxHelper boxes;
        QVERIFY(window.setFavorite(&preset, true));
        QVERIFY(preset.isFavorite());
        QVERIFY(favorites.containsStation(preset.stationId()));

        QVERIFY(!window.setFavorite(&preset, true));
        QCOMPARE(boxes.texts(), QStringList{"Twice Radio currently exists in your favorites"});
        QVERIFY(favorites.containsStation(preset.stationId()));

        QVERIFY(window.setFavorite(&preset, false));
        QVERIFY(!preset.isFavorite());
        QVERIFY(!favorites.containsStation(preset.stationId()));
    }

    // No look-up first: the deletion runs, finds no row and says so.
    void removingAStationThatIsNoFavouriteStillRunsTheDeletion()
    {
        Saffrel window;
        Preset preset = favourite(QStringLiteral("Never Added Radio"));
        preset.setFavorite(true);
        ModalBoxHelper boxes;
        TestSupport::LogCapture log;
        QVERIFY(!window.setFavorite(&preset, false));
        QVERIFY(log.text().contains("delete from Stations where StationID=?"));
        QVERIFY(!log.text().contains("select StationID from Stations"));
        QVERIFY(!preset.isFavorite());
        QVERIFY(boxes.texts().isEmpty());
        QVERIFY(!StationFavoritesDatabase::instance().containsStation(preset.stationId()));
    }

    void theCachedRecordFollows()
    {
        Saffrel window;
        Preset preset = favourite(QStringLiteral("Cached Radio"));
        PresetCache::insert(Preset::PresetPtr(new Preset(preset)));
        preset.setStationName(QStringLiteral("Cached Radio Renamed"));
        QVERIFY(window.setFavorite(&preset, true));
        const Preset::PresetPtr cached = PresetCache::find(preset.stationId());
        QCOMPARE(cached->stationName(), QStringLiteral("Cached Radio Renamed"));
        QVERIFY(cached->isFavorite());
        QVERIFY(window.setFavorite(&preset, false));
        QVERIFY(!PresetCache::find(preset.stationId())->isFavorite());
    }

    void presetLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        const QString sixty = QString(50, 'x') + QString(10, 'y');
        QTest::newRow("60 characters") << sixty << QString(50, 'x');
        QTest::newRow("50 characters") << QString(50, 'z') << QString(50, 'z');
        QTest::newRow("short") << QString("Radio One") << QString("Radio One");
    }

    void presetLabels()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(Saffrel::shortMenuText(name), label);
    }

    void emptyPresetSlotsAreLabelledByLetter()
    {
        QStringList labels;
        for (int index = 0; index < 3; ++index) {
            QString text;
            Saffrel::emptyPresetLabel(text, index);
            labels << text;
        }
        QCOMPARE(labels, (QStringList{"A Preset", "B Preset", "C Preset"}));
    }
};

VELMORA_TEST_MAIN(TestSaffrelFavoriteStore)
#include "test_saffrel_favoritestore.moc"
