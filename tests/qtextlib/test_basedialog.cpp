/*
 * Exercises BaseDialog through a small subclass that records what the base class asks and reports.
 * The larger part follows a dialog's geometry: closing stores it at once under a key made from the
 * object name, hiding or OK stores it half a second later, and the next show reads it back. The
 * other tests cover vetoes on OK and Cancel, button and check box texts, focus and the font. The
 * stored settings are cleared before each test, so a test that needs a stored geometry first
 * writes one with storeGeometry.
 */
#include "qtextlib/basedialog.h"
#include "qtextlib/settings.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTranslator>
#include <QVBoxLayout>

using QT_EXT::BaseDialog;
using QT_EXT::Settings;

namespace {

// Lets a test decide the answers to canAccept and canReject through plain fields, and counts or
// lists the calls it gets.
class ProbeDialog : public BaseDialog
{
public:
    explicit ProbeDialog(const QString& name)
    {
        // The object name becomes part of the settings key, so two dialogs of the same name share
        // one stored geometry.
        setObjectName(name);
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(edit);
        layout->addWidget(buttons);
        // The second argument is the widget that should have the focus when the dialog opens.
        setButtonBox(buttons, edit);
    }

    bool canAccept() override { return accepting; }
    bool canReject() override
    {
        ++rejectAsked;
        return rejecting;
    }
    void onCheckClicked(QObject* sender) override { clicked.append(sender); }
    void onSaveSize() override
    {
        ++saves;
        // The base class does the actual saving; without this call nothing would be stored and
        // just the counter would move.
        BaseDialog::onSaveSize();
    }

    // Clicks the real button, so the request runs through the button box and canAccept as it does
    // for a user.
    void clickOk() { buttons->button(QDialogButtonBox::Ok)->click(); }
    void clickCancel() { buttons->button(QDialogButtonBox::Cancel)->click(); }

    QLineEdit* edit;
    QDialogButtonBox* buttons;
    bool accepting = true;
    bool rejecting = true;
    int rejectAsked = 0;
    int saves = 0;
    QList<QObject*> clicked;
};

class GermanCancel : public QTranslator
{
public:
    // Answers for the exact text "Cancel" in the context of BaseDialog; a null string tells Qt
    // that there is no translation for the rest.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QByteArray(context) == "QT_EXT::BaseDialog" && QByteArray(source) == "Cancel" ? "Abbrechen" : QString();
    }
};

const QRect kStored(60, 70, 420, 310);

// Empty as long as nothing has been saved for that name, which the tests use to see when a save
// happens.
QByteArray storedGeometry(const QString& name)
{
    return QSettings().value("Window" + name).toByteArray();
}

// Stores kStored as the geometry of dialogs named `name`.
void storeGeometry(const QString& name)
{
    ProbeDialog dialog(name);
    dialog.show();
    dialog.setGeometry(kStored);
    dialog.close();
}

} // namespace

class TestBaseDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_settings = std::make_unique<Settings>(nullptr, "Velmora", "Ondrel");
    }

    void init()
    {
        // Geometries and fonts stored by an earlier test would otherwise be restored in this one.
        QSettings().clear();
    }

    void closeSavesAtOnceAndTheNextShowRestores()
    {
        storeGeometry("StationDlg");
        QVERIFY(!storedGeometry("StationDlg").isEmpty());

        ProbeDialog again("StationDlg");
        again.show();
        QCOMPARE(again.geometry(), kStored);
    }

    void okSavesHalfASecondLater()
    {
        ProbeDialog dialog("OkDlg");
        dialog.show();
        dialog.setGeometry(kStored);
        QElapsedTimer clock;
        clock.start();
        dialog.clickOk();
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // OK has hidden the dialog, but the delayed save has not run yet.
        QVERIFY(storedGeometry("OkDlg").isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!storedGeometry("OkDlg").isEmpty(), 5000);
        // The nominal delay is 500 ms; 50 ms less are accepted for inexact timers.
        QVERIFY(clock.elapsed() >= 450);
        QCOMPARE(dialog.saves, 1);
    }

    void showWithinHalfASecondRestoresThePreviousValueAndSavesOnce()
    {
        storeGeometry("QuickDlg");
        ProbeDialog dialog("QuickDlg");
        dialog.show();
        // This geometry must not survive: the dialog is shown again before the delayed save, so
        // show restores kStored over it.
        dialog.setGeometry(100, 100, 200, 150);
        dialog.hide();
        dialog.show();
        QCOMPARE(dialog.geometry(), kStored);
        dialog.hide();
        QTest::qWait(800);
        // Hidden twice but saved once: the save that was pending from the first hide has not run
        // as well.
        QCOMPARE(dialog.saves, 1);
    }

    void rememberFlagOffStillSavesOnClose()
    {
        storeGeometry("PlainDlg");
        ProbeDialog dialog("PlainDlg");
        dialog.setSaveSize(false);
        dialog.show();
        // With the flag off, show does not restore the stored geometry.
        QVERIFY(dialog.geometry() != kStored);
        dialog.hide();
        QTest::qWait(700);
        // Hiding does not save either with the flag off, even after more than the half second. The
        // close below still does.
        QCOMPARE(dialog.saves, 0);
        dialog.show();
        dialog.close();
        QCOMPARE(dialog.saves, 1);
    }

    // A dialog on the caller's stack dies right after OK, before the delayed save.
    void dialogDestroyedWithinHalfASecondSavesAsItDies()
    {
        auto* dialog = new ProbeDialog("ShortDlg");
        dialog->show();
        dialog->setGeometry(kStored);
        dialog->clickOk();
        delete dialog;
        // The dialog and its counter are gone, so the stored value has to show that the save took
        // place.
        QVERIFY(!storedGeometry("ShortDlg").isEmpty());
        // Waits past the time of the delayed save, which must neither run on the deleted dialog
        // nor change what was stored.
        QTest::qWait(700);

        ProbeDialog again("ShortDlg");
        again.show();
        QCOMPARE(again.geometry(), kStored);
    }

    void dialogNeverShownLeavesTheStoredGeometryAlone()
    {
        storeGeometry("UnshownDlg");
        const QByteArray stored = storedGeometry("UnshownDlg");
        auto* dialog = new ProbeDialog("UnshownDlg");
        // A geometry set on a dialog that was never shown is not the user's choice, so its end
        // must leave the stored bytes as they were.
        dialog->setGeometry(10, 10, 150, 100);
        delete dialog;
        QCOMPARE(storedGeometry("UnshownDlg"), stored);
    }

    void unnamedDialogsShareKeyWindow()
    {
        // An empty name adds nothing to the key, which leaves "Window" alone for all dialogs
        // without a name.
        storeGeometry(QString());
        QVERIFY(QSettings().contains("Window"));
    }

    void canAcceptAndCanRejectCanVeto()
    {
        ProbeDialog dialog("VetoDlg");
        dialog.accepting = false;
        dialog.rejecting = false;
        dialog.show();
        dialog.clickOk();
        QVERIFY(dialog.isVisible());
        dialog.clickCancel();
        QVERIFY(dialog.isVisible());
        // One click on Cancel asks exactly once.
        QCOMPARE(dialog.rejectAsked, 1);

        dialog.accepting = true;
        dialog.clickOk();
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void closeButtonRejectsWithoutAsking()
    {
        ProbeDialog dialog("CloseDlg");
        // With a veto in place, the dialog can be hidden below just because closing the window
        // does not ask canReject.
        dialog.rejecting = false;
        dialog.show();
        dialog.close();
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.rejectAsked, 0);
    }

    void plainCancelTextIsTranslated()
    {
        GermanCancel translator;
        // The text is translated while setButtonBox runs, so the translator has to be installed
        // before that call and can go right after it.
        QCoreApplication::installTranslator(&translator);
        BaseDialog dialog;
        QDialogButtonBox box;
        QAbstractButton* own = box.addButton("Cancel", QDialogButtonBox::RejectRole);
        QAbstractButton* marked = box.addButton("&Cancel", QDialogButtonBox::RejectRole);
        dialog.setButtonBox(&box);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(own->text(), QString("Abbrechen"));
        // A text that already marks its accelerator is left alone; just the plain "Cancel" is
        // replaced.
        QCOMPARE(marked->text(), QString("&Cancel"));
        QCOMPARE(dialog.buttonBox(), &box);
    }

    void focusGoesToTheGivenWidget()
    {
        ProbeDialog dialog("FocusDlg");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // QCOMPARE needs both sides to have the same type, hence the cast to QWidget.
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.edit));
    }

    void checkBoxesReportClicksAndGetAccelerators()
    {
        ProbeDialog dialog("CheckDlg");
        QCheckBox save("Save", &dialog);
        QCheckBox search("Search", &dialog);
        dialog.connectCheckBoxes({&save, &search});
        QCOMPARE(save.text(), QString("&Save"));
        // "Save" has already taken the "S", so "Search" gets the next free letter, "e".
        QCOMPARE(search.text(), QString("S&earch"));
        search.click();
        QCOMPARE(dialog.clicked, QList<QObject*>{&search});
    }

    void ellipsisAddedOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("added") << "Browse" << "Browse...";
        QTest::newRow("already there") << "Browse..." << "Browse...";
        // Three dots anywhere in the text are enough to leave it unchanged, not just at its end.
        QTest::newRow("inside the text") << "More...Options" << "More...Options";
    }

    void ellipsisAddedOnce()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QPushButton button(text);
        // The dialog lives for this one statement; the button is not its child and keeps the new
        // text.
        BaseDialog().addEllipsis(&button);
        QCOMPARE(button.text(), expected);
    }

    void accessibleTextDropsAmpersands()
    {
        QPushButton button;
        BaseDialog().setAccessibleText(&button, "&Volume");
        QCOMPARE(button.toolTip(), QString("Volume"));
        QCOMPARE(button.accessibleName(), QString("Volume"));
    }

    void dialogFontComesFromTheSettings()
    {
        BaseDialog plain;
        plain.setSettings(m_settings.get());
        // With no font stored, the dialog falls back to Segoe UI in 9 points.
        QCOMPARE(plain.font().family(), QString("Segoe UI"));
        QCOMPARE(plain.font().pointSize(), 9);

        const QFont stored("Serif", 13);
        Settings::saveFont(stored, 2);
        BaseDialog styled;
        styled.setSettings(m_settings.get());
        // toString describes the whole font, so family, size and style are compared at once.
        QCOMPARE(styled.font().toString(), stored.toString());
    }

private:
    std::unique_ptr<Settings> m_settings;
};

VELMORA_TEST_MAIN(TestBaseDialog)
#include "test_basedialog.moc"
