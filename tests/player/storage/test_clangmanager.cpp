/*
 * Checks how CLangManager reads a language file and answers from it with interface texts, country
 * names and genre names, which the section headers in the file keep apart. The manager is a
 * singleton and a load replaces its contents. For that reason init writes and loads the German
 * file before each test function and each data row, and tests that load another path need not
 * restore anything. The odd lines of the sample file stand for the parsing rules that the tables
 * check.
 */
#include "player/storage/clangmanager.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

namespace {

// UTF-8 with CR LF ends, as such files come from Windows editors.
const QByteArray kGerman = "; Velmora language file\r\n"
                           "Saffrel|Velmora\r\n"
                           "Play|Abspielen\r\n"
                           "Stop|\r\n"
                           "no separator here\r\n"
                           "Artist|Title|K\xc3\xbcnstler|Titel\r\n"
                           "|leer\r\n"
                           "%n stations|%n Sender\r\n"
                           "%Ln songs|%Ln Lieder\r\n"
                           "Saturday|Samstag\r\n"
                           "Play|Wiedergabe\r\n"
                           "\r\n"
                           "; Countries\r\n"
                           "Germany|Deutschland\r\n"
                           "Brazil|Brasilien\r\n"
                           "Spain|Spanien\r\n"
                           "\r\n"
                           ";Genres\r\n"
                           "Classical|Klassik\r\n"
                           "Jazz|JAZZ\r\n"
                           "\r\n"
                           "Tomorrow|Morgen\r\n"
                           ";Genres\r\n"
                           ";Countries\r\n"
                           "Austria|\xc3\x96sterreich\r\n"
                           " \r\n"
                           "France|Frankreich\n";

} // namespace

class TestCLangManager : public QObject
{
    Q_OBJECT
private slots:
    void init() { CLangManager::instance().load(StorageTest::writeHomeFile(QStringLiteral("German.lng"), kGerman)); }

    // A line is split at its first bar, so "Artist|Title|..." keeps the other bars in the
    // translation. An empty line closes a section, which makes "Tomorrow" an interface text again.
    // A line holding a blank does not, so "France" stays a country and is answered by itself. Both
    // tr and translate must agree on each row.
    void interfaceTexts_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("text");
        QTest::newRow("entry") << QByteArray("Saffrel") << "Velmora";
        QTest::newRow("later entry replaces") << QByteArray("Play") << "Wiedergabe";
        QTest::newRow("empty translation skipped") << QByteArray("Stop") << "Stop";
        QTest::newRow("second bar belongs to the translation")
            << QByteArray("Artist") << QString::fromUtf8("Title|K\xc3\xbcnstler|Titel");
        QTest::newRow("unknown answers the source") << QByteArray("Record") << "Record";
        QTest::newRow("line without a bar ignored") << QByteArray("no separator here") << "no separator here";
        QTest::newRow("after a closed section") << QByteArray("Tomorrow") << "Morgen";
        QTest::newRow("line of a blank ends no section") << QByteArray("France") << "France";
        QTest::newRow("UTF-8 source") << QByteArray("Gr\xc3\xbc\xc3\x9f") << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f");
    }
    void interfaceTexts()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, text);
        QCOMPARE(CLangManager::instance().tr(source.constData()), text);
        QCOMPARE(CLangManager::instance().translate(QString::fromUtf8(source)), text);
    }

    // The line "|leer" has nothing before its bar and is stored under the empty identifier, where
    // translate finds it.
    void emptyIdentifierIsAnEntry() { QCOMPARE(CLangManager::instance().translate(QString()), QStringLiteral("leer")); }

    // Unlike translate, tr does not give "leer" for an empty source, and it accepts a null
    // pointer.
    void emptySourceAnswersEmpty()
    {
        QCOMPARE(CLangManager::instance().tr(nullptr), QString());
        QCOMPARE(CLangManager::instance().tr(""), QString());
    }

    // The source has no entry, so its own bytes are decoded. C3 A9 is one character in UTF-8 but
    // two in Latin-1, which makes the answer four or five characters long.
    void unknownSourceDecodedByEncoding()
    {
        const char* source = "Caf\xc3\xa9";
        QCOMPARE(CLangManager::instance().tr(source, nullptr, -1, CLangManager::UnicodeUTF8),
                 QString::fromUtf8(source));
        QCOMPARE(CLangManager::instance().tr(source, nullptr, -1, CLangManager::Latin1), QString::fromLatin1(source));
    }

    // The count is filled in after the lookup, so it also reaches untranslated sources. Zero is a
    // real count, while -1 means none and leaves "%n" standing. "%Ln" follows the default locale,
    // so the expected text is built with QLocale too. In "%%n" the first percent sign is no
    // escape: the "%n" behind it becomes 2, which leaves "%2".
    void countFillsPlaceholders_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("translation") << QByteArray("%n stations") << 3 << "3 Sender";
        QTest::newRow("locale form") << QByteArray("%Ln songs") << 1234567 << QLocale().toString(1234567) + " Lieder";
        QTest::newRow("untranslated") << QByteArray("%n of %n") << 0 << "0 of 0";
        QTest::newRow("no count") << QByteArray("%n stations") << -1 << "%n Sender";
        QTest::newRow("other placeholders stay") << QByteArray("%1 %L1 %%n") << 2 << "%1 %L1 %2";
    }
    void countFillsPlaceholders()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(CLangManager::instance().tr(source.constData(), "disambiguation", count), text);
    }

    // An unknown text comes back from tr as its source, so only hasText can tell a missing entry
    // from one that translates to itself.
    void hasText()
    {
        QVERIFY(CLangManager::instance().hasText("Saturday"));
        QVERIFY(!CLangManager::instance().hasText("Sunday"));
    }

    // Country names match in any case, including letters beyond ASCII, and a name without a match
    // returns exactly as given: "GERMANY" is no local name, so countryToEnglish leaves its
    // capitals alone. "Brasilien" is a special case, giving "Brasil" although the file says
    // "Brazil". For Austria, the country header must take over from the genre header directly
    // above it, with no empty line between them.
    void countries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("english");
        QTest::newRow("any case to local") << "GERMANY" << "Deutschland" << "GERMANY";
        QTest::newRow("any case to English") << "deutschland" << "deutschland" << "Germany";
        QTest::newRow("Brazil is Brasil") << "Brasilien" << "Brasilien" << "Brasil";
        QTest::newRow("unknown") << "Atlantis" << "Atlantis" << "Atlantis";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("country header after genre header") << "Austria" << QString::fromUtf8("\xc3\x96sterreich")
                                                            << "Austria";
        QTest::newRow("LF line end") << "France" << "Frankreich" << "France";
        const QString lowerAustria = QString::fromUtf8("\xc3\xb6sterreich");
        QTest::newRow("UTF-8 case folding") << lowerAustria << lowerAustria << "Austria";
    }
    void countries()
    {
        QFETCH(QString, name);
        QFETCH(QString, local);
        QFETCH(QString, english);
        QCOMPARE(CLangManager::instance().countryToLocal(name), local);
        QCOMPARE(CLangManager::instance().countryToEnglish(name), english);
    }

    // Genres, unlike countries, match in exact case. "JAZZ" is only the translation, so it maps
    // back to "Jazz" but is not turned into a local name, and "jazz" matches neither way.
    void genres_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("english");
        QTest::newRow("to local") << "Classical" << "Klassik" << "Classical";
        QTest::newRow("to English") << "Klassik" << "Klassik" << "Classical";
        QTest::newRow("exact case") << "jazz" << "jazz" << "jazz";
        QTest::newRow("capitals in the translation") << "JAZZ" << "JAZZ" << "Jazz";
        QTest::newRow("unknown") << "Polka" << "Polka" << "Polka";
    }
    void genres()
    {
        QFETCH(QString, name);
        QFETCH(QString, local);
        QFETCH(QString, english);
        QString genre = name;
        CLangManager::instance().genreToLocal(genre);
        QCOMPARE(genre, local);
        // The conversions change their argument in place, so the second one needs the original
        // name again.
        genre = name;
        CLangManager::instance().genreToEnglish(genre);
        QCOMPARE(genre, english);
        QVERIFY(!CLangManager::instance().genresEmpty());
    }

    void sectionEntriesAreNoInterfaceTexts()
    {
        QCOMPARE(CLangManager::instance().translate(QStringLiteral("Germany")), QStringLiteral("Germany"));
        QCOMPARE(CLangManager::instance().translate(QStringLiteral("Classical")), QStringLiteral("Classical"));
    }

    // This relies on the German.lng that init has just written. A load that failed would fall back
    // to English and answer "Play" instead of "Wiedergabe".
    void pathWithoutExtensionGetsIt()
    {
        CLangManager::instance().load(QDir::homePath() + QStringLiteral("/German"));
        QCOMPARE(CLangManager::instance().errorText(), QString());
        QCOMPARE(CLangManager::instance().tr("Play"), QStringLiteral("Wiedergabe"));
    }

    // Both paths select the built-in English: no error is set, and the German texts, countries and
    // genres from init are gone.
    void englishDefault_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty path") << QString();
        QTest::newRow("English.lng") << QDir::homePath() + "/Languages/English.lng";
    }
    void englishDefault()
    {
        QFETCH(QString, path);
        StorageTest::writeHomeFile(QStringLiteral("English.lng"), "Play|Wiedergabe\r\n");
        CLangManager::instance().load(path);
        QCOMPARE(CLangManager::instance().errorText(), QString());
        QCOMPARE(CLangManager::instance().tr("Saffrel"), QStringLiteral("Velmora"));
        QCOMPARE(CLangManager::instance().tr("Play"), QStringLiteral("Play"));
        QCOMPARE(CLangManager::instance().countryToLocal(QStringLiteral("Germany")), QStringLiteral("Germany"));
        QVERIFY(CLangManager::instance().genresEmpty());
    }

    // Like the English default, the window shows the product name.
    void missingFileKeepsEnglishAndTellsWhy()
    {
        const QString path = QDir::homePath() + QStringLiteral("/Missing.lng");
        CLangManager::instance().load(path);
        // Opening the same path here yields the system's own reason, so the expected message does
        // not depend on platform or language.
        QFile probe(path);
        QVERIFY(!probe.open(QIODevice::ReadOnly));
        QCOMPARE(CLangManager::instance().errorText(),
                 QStringLiteral("Failed to load language file\n%1\nReason: %2").arg(path, probe.errorString()));
        // The German file was loaded by init, so this shows that a failed load drops the old texts
        // instead of keeping them.
        QCOMPARE(CLangManager::instance().tr("Play"), QStringLiteral("Play"));
        QCOMPARE(CLangManager::instance().tr("Saffrel"), QStringLiteral("Velmora"));
        QCOMPARE(CLangManager::instance().countryToLocal(QStringLiteral("Germany")), QStringLiteral("Germany"));
        // An override cursor left behind by a failed load would stay on for the whole application.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void successfulLoadClearsTheError()
    {
        CLangManager::instance().load(QDir::homePath() + QStringLiteral("/Missing.lng"));
        CLangManager::instance().load(StorageTest::writeHomeFile(QStringLiteral("German.lng"), kGerman));
        QCOMPARE(CLangManager::instance().errorText(), QString());
    }

    // The function is static and does not use the loaded file. Names are matched exactly, some in
    // English such as "Danish", some in the language itself such as "Polski", and an unknown name
    // gives an empty country.
    void languageCountry_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::newRow("English") << "English" << "UK";
        QTest::newRow("Catalan") << "Catalan" << "Spain";
        QTest::newRow("Polski") << "Polski" << "Poland";
        QTest::newRow("Nederlands") << "Nederlands" << "Netherlands";
        QTest::newRow("Czech") << "Czech" << "Czech Republic";
        QTest::newRow("Hebrew") << "Hebrew" << "Israel";
        QTest::newRow("Srpski") << "Srpski" << "Serbia";
        QTest::newRow("Danish") << "Danish" << "Denmark";
        QTest::newRow("case-sensitive") << "english" << "";
        QTest::newRow("unknown") << "Klingon" << "";
    }
    void languageCountry()
    {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QCOMPARE(CLangManager::languageCountry(language), country);
    }
};

VELMORA_TEST_MAIN(TestCLangManager)
#include "test_clangmanager.moc"
