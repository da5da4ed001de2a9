/*
 * Builds the sign-in dialog and reaches its controls by object name through findChild, so those
 * names are part of what the tests fix. One test reads the finished form, one types into the
 * fields and reads them back through the dialog's getters, and one presses the buttons and looks
 * at the dialog result. No sign-in is sent from here.
 */
#include "player/dialogs/lastfm_logindlg.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The Last.fm sign-in dialog: its form, the fields as typed and the two
// buttons.
class TestLastFM_LoginDlg : public QObject
{
    Q_OBJECT
private slots:
    void theFormShowsTheRowsInOrder()
    {
        LastFM_LoginDlg dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("LastFM_LoginDlgClass"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Login"));
        QCOMPARE(dialog.size(), QSize(276, 252));
        QCOMPARE(dialog.maximumSize(), QSize(1024, 600));
        auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
        QVERIFY(grid);
        // One name for each grid row from the top, looked up in column 0. The empty entry at index
        // 5 stands for a row without a named widget there.
        const QStringList names = {"lblHeading", "lblUserName", "teUserName", "lblPassword", "tePassword",
                                   "",           "chkSavePassword", "lblIsItSafe", "line", "buttonBox"};
        for (int row = 0; row < names.size(); ++row) {
            QLayoutItem* item = grid->itemAtPosition(row, 0);
            // A missing item, or one that holds no widget, counts as an empty name. QString()
            // equals "" in this comparison, so a spacer or an empty cell both pass at row 5.
            QCOMPARE(item && item->widget() ? item->widget()->objectName() : QString(), names.at(row));
        }

        auto* heading = dialog.findChild<QLabel*>("lblHeading");
        // A lower bound instead of an exact height.
        QVERIFY(heading->minimumHeight() >= 64);
        QVERIFY(heading->styleSheet().contains("rgb(255, 255, 255)"));
        QVERIFY(heading->text().contains("Welcome to Velmora"));
        QVERIFY(heading->text().contains("Enter your login for LastFM"));
        QVERIFY(heading->text().contains("qrc:/Saffrel/Resources/last_fm.jpg"));
        QCOMPARE(dialog.findChild<QLabel*>("lblUserName")->text(), QStringLiteral("Username"));
        QCOMPARE(dialog.findChild<QLabel*>("lblPassword")->text(), QStringLiteral("Password"));
        QCOMPARE(dialog.findChild<QLineEdit*>("tePassword")->echoMode(), QLineEdit::Password);
        auto* save = dialog.findChild<QCheckBox*>("chkSavePassword");
        QCOMPARE(save->text(), QStringLiteral("&Save password"));
        // Saving the password is on by default, which theFieldsReadAsTyped relies on.
        QVERIFY(save->isChecked());
        auto* safe = dialog.findChild<QLabel*>("lblIsItSafe");
        QCOMPARE(safe->text(), QStringLiteral("Is it Safe?"));
        QCOMPARE(safe->toolTip(), QStringLiteral("Your password is kept in the desktop's password store"));
    }

    void theFieldsReadAsTyped()
    {
        LastFM_LoginDlg dialog;
        dialog.setUserName(QStringLiteral("bob"));
        QCOMPARE(dialog.findChild<QLineEdit*>("teUserName")->text(), QStringLiteral("bob"));
        // Typed key by key, with a blank in front and one inside. Both must come back, as a
        // password may contain blanks and is not trimmed.
        QTest::keyClicks(dialog.findChild<QLineEdit*>("tePassword"), QStringLiteral(" sec ret"));
        QCOMPARE(dialog.userName(), QStringLiteral("bob"));
        QCOMPARE(dialog.password(), QStringLiteral(" sec ret"));
        // The box starts checked, so one click switches it off.
        dialog.findChild<QCheckBox*>("chkSavePassword")->click();
        QVERIFY(!dialog.savePassword());
    }

    void theButtonsEndTheDialog_data()
    {
        // Button and result travel as int, which the data table can hold without registering the
        // enums. The button is cast back before use.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
    }

    void theButtonsEndTheDialog()
    {
        QFETCH(int, button);
        QFETCH(int, result);
        LastFM_LoginDlg dialog;
        // show() does not block as exec() would, so the test can go on to press the button itself.
        dialog.show();
        auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
        box->button(QDialogButtonBox::StandardButton(button))->click();
        QVERIFY(!dialog.isVisible());
        // The result is still readable after the dialog has closed, because the object lives until
        // the end of the test.
        QCOMPARE(dialog.result(), result);
    }
};

VELMORA_TEST_MAIN(TestLastFM_LoginDlg)
#include "test_lastfm_logindlg.moc"
