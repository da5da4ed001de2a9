#include "platform/win/windowmessages.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/velmoraprocess.h"
#include "tests/support/testmain.h"

#include <QVector>

namespace {

const int kFavorites = 10000;
const QString kStationName = QStringLiteral("Quiet Radio");
const QString kWindowClass = QStringLiteral("QWidget");
const int kTitleLength = 260;
// The record another program sends to make the window exit.
const quintptr kExitRequest = 2;

// The main window of the program under test: the test process has none.
Win::WindowHandle programWindow()
{
    Win::WindowHandle window = 0;
    while ((window = Win::findWindowEx(window, kWindowClass)) != 0) {
        if (Win::windowText(window, kTitleLength).contains(AppSettings::appTitle()))
            return window;
    }
    return 0;
}

} // namespace

// What the real program prints on the terminal while a user starts it with
// a large favourites list, plays a station and ends it.
class TestProgramLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WindowTesting::useInstalledProgram();
        QVERIFY(PlayingTesting::startRadio(m_radio, kStationName.toUtf8()));
        QVector<Preset> stations;
        stations.reserve(kFavorites + 1);
        for (int i = 0; i < kFavorites; ++i) {
            const QString name = QStringLiteral("Favourite %1").arg(i, 5, 10, QLatin1Char('0'));
            stations.append(DatabaseTest::station(name, {{QStringLiteral("http://s%1.test/live").arg(i), 1}}));
        }
        stations.append(DatabaseTest::station(kStationName, {{m_radio.url(QStringLiteral("/quiet")).toString(), 1}}));
        QList<Preset*> list;
        for (Preset& station : stations)
            list.append(&station);
        StationFavoritesDatabase favorites;
        QVERIFY(favorites.saveStations(list, 1));
        AppSettings::instance().SetLastPlayedStation(stations.last().stationId());
    }

    void playingAndEndingPrintsNothingByDefault()
    {
        QString output;
        playStationAndExit(QString(), output);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(output.isEmpty(), qPrintable(output));
    }

    // Each line names its area, so a user can choose what to see.
    void theRulesOfTheProgramsAreasShowTheirTrace()
    {
        QString output;
        playStationAndExit(QStringLiteral("velmora.*.debug=true"), output);
        if (QTest::currentTestFailed())
            return;
        const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines)
            QVERIFY2(line.startsWith(QLatin1String("velmora.")), qPrintable(line));
        const QString address = m_radio.url(QStringLiteral("/quiet")).toString();
        for (const QString& expected : {QStringLiteral("velmora.window: ProgramStart::runWindow shown"),
                                        QStringLiteral("velmora.database: SqliteDatabaseConn Sql:  \"select * from Stations"),
                                        QStringLiteral("velmora.playback: AppStream::ConnectURL: ") + address,
                                        QStringLiteral("velmora.window: Saffrel::receiveCopyData 2")})
            QVERIFY2(output.contains(expected), qPrintable(expected));
    }

private:
    // Started with "/play", the program plays the last played station;
    // another program's exit record stops it and ends the program.
    void playStationAndExit(const QString& loggingRules, QString& output)
    {
        VelmoraProcess program({QStringLiteral("/play")}, QStringLiteral(VELMORA_PROGRAM),
                               StorageTest::installedProgramFolder(), loggingRules);
        Win::WindowHandle window = 0;
        QTRY_VERIFY_WITH_TIMEOUT((window = programWindow()) != 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(Win::windowText(window, kTitleLength).contains(kStationName), 30000);
        QVERIFY(m_radio.audioBytesSent() > 0);
        Win::CopyData exit;
        exit.dwData = kExitRequest;
        QVERIFY(Win::sendCopyData(window, exit));
        QCOMPARE(program.waitForExit(), 0);
        output = program.output();
    }

    TestSupport::IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestProgramLog)
#include "test_programlog.moc"
