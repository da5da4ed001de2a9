#include "player/services/httplogo.h"
#include "player/storage/appsettings.h"
#include "tests/support/testmain.h"

namespace {

QString logoFile(const QString& name)
{
    return AppSettings::instance().logoFilePath(name);
}

} // namespace

class TestHttpLogo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora")); }

    void localLogoPaths_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("resource") << ":/Saffrel/Resources/RadioStation.png"
                                  << ":/Saffrel/Resources/RadioStation.png";
        QTest::newRow("directory logo") << "http://radio.example/images/logos/1234.jpg" << logoFile("1234.jpg");
        QTest::newRow("top-level file") << "http://radio.example/1234.jpg" << logoFile("1234.jpg");
        QTest::newRow("local file") << "/home/me/pictures/jazz.png" << logoFile("jazz.png");
        QTest::newRow("path ends in a slash") << "http://radio.example/logos/" << logoFile("");
        QTest::newRow("parent segment stays inside") << "http://radio.example/a/.." << logoFile("-");
    }
    void localLogoPaths()
    {
        QFETCH(QString, url);
        QFETCH(QString, path);
        QCOMPARE(HttpLogo::localLogoPath(url), path);
    }
};

VELMORA_TEST_MAIN(TestHttpLogo)
#include "test_httplogo.moc"
