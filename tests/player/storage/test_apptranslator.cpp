/*
 * Checks that an installed AppTranslator makes Qt's own text lookups answer from the language file
 * held by the CLangManager singleton. The first slot writes a small French file, loads it and
 * installs the translator; later slots ask through QCoreApplication::translate and tr. The loaded
 * texts are shared state, so the slot that loads something else stands last: Qt Test runs slots in
 * the order of their declaration.
 */
#include "player/storage/apptranslator.h"
#include "player/storage/clangmanager.h"
#include "tests/support/testmain.h"

namespace {

const QByteArray kFrench = "Saffrel|Velmora\n"
                           "Play|Lire\n"
                           "Record|Enregistrer\n"
                           "%n stations|%n stations de radio\n"
                           "Caf\xc3\xa9|Bistrot\n";

} // namespace

// A class whose tr calls go through the installed translator.
class TranslatedObject : public QObject
{
    Q_OBJECT
public:
    static QString recordText() { return tr("Record"); }
};

class TestAppTranslator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString path = QDir::homePath() + QStringLiteral("/French.lng");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kFrench);
        file.close();
        CLangManager::instance().load(path);
        QCOMPARE(CLangManager::instance().errorText(), QString());
        QCoreApplication::installTranslator(&m_translator);
    }

    void holdsNoDataOfItsOwn() { QVERIFY(m_translator.isEmpty()); }

    void textsOfEveryContextAreTranslated_data()
    {
        // The file names no contexts, so a hit under "PlayerPanel" or "Menu" shows that the
        // context plays no part in the lookup. "Stop" has no entry and comes back unchanged.
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("text");
        QTest::newRow("window title") << QByteArray("Saffrel") << QByteArray("Saffrel") << "Velmora";
        QTest::newRow("other context") << QByteArray("PlayerPanel") << QByteArray("Play") << "Lire";
        QTest::newRow("UTF-8 source") << QByteArray("Menu") << QByteArray("Caf\xc3\xa9") << "Bistrot";
        QTest::newRow("unknown") << QByteArray("Menu") << QByteArray("Stop") << "Stop";
    }
    void textsOfEveryContextAreTranslated()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, text);
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), text);
    }

    void trCallsReachTheLanguageFile() { QCOMPARE(TranslatedObject::recordText(), QStringLiteral("Enregistrer")); }

    // The library fills the count into what the translator answers.
    void countIsFilledByTheLibrary()
    {
        QCOMPARE(QCoreApplication::translate("Pane", "%n stations", nullptr, 2), QStringLiteral("2 stations de radio"));
        QCOMPARE(QCoreApplication::translate("Pane", "%n songs", nullptr, 5), QStringLiteral("5 songs"));
    }

    // The translator is not installed again. Once the empty path drops the French entries, "Play"
    // no longer gives "Lire", while "Saffrel" still gives "Velmora" without a file.
    void anotherLoadChangesLaterLookUps()
    {
        CLangManager::instance().load(QString());
        QCOMPARE(QCoreApplication::translate("PlayerPanel", "Play"), QStringLiteral("Play"));
        QCOMPARE(QCoreApplication::translate("Saffrel", "Saffrel"), QStringLiteral("Velmora"));
    }

private:
    // The application keeps only a pointer to it, so it must outlive the lookups of all slots.
    AppTranslator m_translator;
};

VELMORA_TEST_MAIN(TestAppTranslator)
#include "test_apptranslator.moc"
