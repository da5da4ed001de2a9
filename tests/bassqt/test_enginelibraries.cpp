#include "bassqt/basscpp.h"
#include "tests/support/testmain.h"

using BASS::CBass;

namespace {

// The file this process mapped for the engine library; empty when none.
QString mappedEngineLibrary()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const int path = line.indexOf('/');
        if (path >= 0 && line.endsWith("/libvelmora_bassqt.so"))
            return QString::fromLocal8Bit(line.mid(path));
    }
    return QString();
}

} // namespace

// A program that only plays a station loads the engine and what the engine
// needs: every library more costs start-up time before the first sound.
class TestEngineLibraries : public QObject
{
    Q_OBJECT
private slots:
    void theEngineLoadsNoWebOrMediaFramework_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("web engine") << "libQt5WebKit";
        QTest::newRow("declarative interfaces") << "libQt5Qml";
        QTest::newRow("media framework") << "libgstreamer";
    }

    void theEngineLoadsNoWebOrMediaFramework()
    {
        QFETCH(QString, library);
        QVERIFY(!CBass::GetVersionText().isEmpty());
        const QString engine = mappedEngineLibrary();
        QVERIFY2(!engine.isEmpty(), "the engine library is not mapped");
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {engine});
        QVERIFY(ldd.waitForFinished(60000));
        QCOMPARE(ldd.exitCode(), 0);
        const QString loaded = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(loaded.contains(QLatin1String("libavcodec")), qPrintable(loaded));
        QVERIFY2(!loaded.contains(library), qPrintable(loaded));
    }
};

VELMORA_TEST_MAIN(TestEngineLibraries)
#include "test_enginelibraries.moc"
