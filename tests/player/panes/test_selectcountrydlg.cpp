/*
 * Tests the small dialog for choosing a country: its form, the lookup of a name, and what OK and
 * Cancel do. The list holds regions beside countries, and a region counts as no choice, so OK then
 * leaves the dialog open. The buttons are clicked through the button box, which takes the same
 * path as a user's click.
 */
#include "player/panes/selectcountrydlg.h"
#include "player/dialogs/comboboxcountries.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>

namespace {

void pressCountryDlgButton(SelectCountryDlg& dialog, QDialogButtonBox::StandardButton which)
{
    dialog.buttonBox()->button(which)->click();
}

} // namespace

class TestSelectCountryDlg : public QObject
{
    Q_OBJECT
private slots:
    void theFormIsTitledSelectAndKeepsItsGeometry()
    {
        SelectCountryDlg dialog;
        QCOMPARE(dialog.windowTitle(), QString("Select"));
        QCOMPARE(dialog.size(), QSize(213, 98));
        QVERIFY(!dialog.countries()->isEditable());
        // The geometry is saved in the course of showing and closing. The flush has to follow,
        // because the check reads through a separate settings object.
        dialog.show();
        dialog.close();
        QVERIFY(StorageTest::settings().flush());
        QVERIFY(QSettings().contains("WindowSelectCountryDlg"));
    }

    void setCountryFindsTheNameInAnyCase_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("lower case") << "france" << "France";
        QTest::newRow("upper case") << "GERMANY" << "Germany";
        QTest::newRow("unknown keeps the choice") << "Atlantis" << "Spain";
    }
    void setCountryFindsTheNameInAnyCase()
    {
        QFETCH(QString, given);
        QFETCH(QString, chosen);
        SelectCountryDlg dialog;
        // A first choice is made so that an unknown name has something to leave in place.
        dialog.setCountry("Spain");
        dialog.setCountry(given);
        QCOMPARE(dialog.country(), chosen);
    }

    void okOnARegionKeepsTheDialogOpenWithoutAMessage()
    {
        TestSupport::ModalBoxHelper boxes;
        SelectCountryDlg dialog;
        dialog.show();
        dialog.countries()->setCurrentIndex(dialog.countries()->findText("Europe"));
        QCOMPARE(dialog.country(), QString());
        pressCountryDlgButton(dialog, QDialogButtonBox::Ok);
        QVERIFY(dialog.isVisible());
        // Rejected is also the value a dialog starts with, so this shows that OK did not accept;
        // that it stayed open is the check before.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(boxes.boxes().isEmpty());
    }

    void okOnACountryAcceptsItAndCancelRejects_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
    }
    void okOnACountryAcceptsItAndCancelRejects()
    {
        QFETCH(int, button);
        QFETCH(int, result);
        SelectCountryDlg dialog;
        dialog.show();
        dialog.setCountry("Japan");
        pressCountryDlgButton(dialog, QDialogButtonBox::StandardButton(button));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
        // The country can still be read after Cancel, so a caller has to go by the result and not
        // by the country.
        QCOMPARE(dialog.country(), QString("Japan"));
    }
};

VELMORA_TEST_MAIN(TestSelectCountryDlg)
#include "test_selectcountrydlg.moc"
