/*
 * Checks the form that asks for a genre and a country: its empty start, the language in which the
 * country is returned, and the clearing of a choice made right after opening. The tests write into
 * the two combo boxes and read the answers back through the dialog. Language and settings are
 * shared by the whole process.
 */
#include "player/panes/featuredtextdlg.h"
#include "player/dialogs/comboboxcountries.h"
#include "player/dialogs/comboboxgenres.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/testmain.h"

#include <QLineEdit>

class TestFeaturedTextDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AppSettings::instance();
        // Set before a dialog exists, so that directory requests stay on this machine.
        AppSettings::setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/"));
    }

    void cleanup() { CLangManager::instance().load(QString()); }

    void theFormAsksForGenreAndCountry()
    {
        FeaturedTextDlg dialog;
        QCOMPARE(dialog.windowTitle(), QString("Featured Stations"));
        QCOMPARE(dialog.objectName(), QString("FeaturedTextDlg"));
        QVERIFY(dialog.genres()->isEditable());
        QVERIFY(dialog.countries()->isEditable());
        QCOMPARE(dialog.genre(), QString());
        QCOMPARE(dialog.country(), QString());
    }

    void theCountryComesInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("returned");
        QTest::newRow("known") << "Germany" << "Deutschland";
        // A name without a translation comes back as it was typed.
        QTest::newRow("unknown") << "Atlantis" << "Atlantis";
    }
    void theCountryComesInTheInterfaceLanguage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, returned);
        DirectoryTest::loadGerman();
        FeaturedTextDlg dialog;
        dialog.countries()->lineEdit()->setText(typed);
        dialog.genres()->lineEdit()->setText("Jazz");
        // Read with no events processed since the typing, so the delayed clearing tested below
        // cannot come in between.
        QCOMPARE(dialog.country(), returned);
        QCOMPARE(dialog.genre(), QString("Jazz"));
    }

    void aChoiceInTheFirstHalfSecondIsCleared()
    {
        FeaturedTextDlg dialog;
        dialog.countries()->selectCountry("France");
        dialog.genres()->lineEdit()->setText("Rock");
        // Shows that the choice was taken at first; otherwise the wait below would pass on fields
        // that were empty all along.
        QVERIFY(!dialog.country().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.country().isEmpty() && dialog.genre().isEmpty(), 5000);
    }
};

VELMORA_TEST_MAIN(TestFeaturedTextDlg)
#include "test_featuredtextdlg.moc"
