#include "player/storage/appsettings.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QCryptographicHash>

#include <memory>

using namespace PlayingTesting;

namespace {

// The shipped database files beside the program, by name, with the
// checksums of their bytes.
QMap<QString, QByteArray> shippedDatabases()
{
    const QDir folder(AppSettings::instance().shippedFilePath(QStringLiteral("Database")));
    QMap<QString, QByteArray> sums;
    for (const QString& name : folder.entryList({QStringLiteral("*.sqlite")}, QDir::Files)) {
        if (name.endsWith(QLatin1String(".local.sqlite")))
            continue;
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            sums.insert(name, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return sums;
}

} // namespace

// A copy run from a build tree or an unpacked folder keeps its data beside
// the program, where the shipped database templates lie: it works on
// copies of its own, and the templates stay as they were shipped.
class TestSaffrelShippedDatabases : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world = std::make_unique<PlayingWorld>();
        QVERIFY(m_world->open());
        QVERIFY(AppSettings::instance().isPortable());
        QVERIFY(startRadio(m_radio));
    }

    void cleanupTestCase() { m_world.reset(); }

    void aFavouriteAndAPlayedStationLeaveTheTemplatesAsShipped()
    {
        const QMap<QString, QByteArray> shipped = shippedDatabases();
        QVERIFY(shipped.contains(QStringLiteral("stationfavorites.sqlite")));
        QVERIFY(shipped.contains(QStringLiteral("stationhistory.sqlite")));
        Preset favourite = station(QStringLiteral("Kept Radio"), {m_radio.url(QStringLiteral("/kept")).toString()});
        const Preset played = station(QStringLiteral("Played Radio"), {m_radio.url(QStringLiteral("/played")).toString()});
        {
            TestSupport::ModalBoxHelper boxes;
            Saffrel window;
            QVERIFY(window.addToFavorites(&favourite, false));
            AppStream* stream = window.connectStation(played, asGiven());
            QVERIFY(stream && waitForPlaying(stream));
        }
        QCOMPARE(shippedDatabases(), shipped);
        QVERIFY(StationFavoritesDatabase::instance().filePath().endsWith(QLatin1String("stationfavorites.local.sqlite")));
        QVERIFY(StationFavoritesDatabase::instance().containsStation(favourite.stationId()));
        QTRY_VERIFY(StationHistoryDatabase::instance().containsStation(played.stationId()));
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelShippedDatabases)
#include "test_saffrel_shippeddatabases.moc"
