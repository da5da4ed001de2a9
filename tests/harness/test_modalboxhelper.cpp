/*
 * Checks a helper that answers message boxes and file dialogs while the test thread is held inside
 * them. The helper must exist, with its answer set, before the dialog opens, because the modal
 * call returns only once the dialog is closed. Afterwards the test compares the call's result with
 * what the helper recorded.
 */
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QPushButton>

using namespace TestSupport;

class TestModalBoxHelper : public QObject
{
    Q_OBJECT
private slots:
    void recordsAndAnswersAModalQuestion()
    {
        ModalBoxHelper helper;
        // No differs from the default button Yes, so the result cannot come from the default.
        helper.answer(QMessageBox::No);
        const auto result = QMessageBox::question(nullptr, "Title", "Delete it?", QMessageBox::Yes | QMessageBox::No,
                                                  QMessageBox::Yes);
        QCOMPARE(result, QMessageBox::No);
        QCOMPARE(helper.boxes().size(), 1);
        const auto box = helper.boxes().first();
        QCOMPARE(box.title, QString("Title"));
        QCOMPARE(box.text, QString("Delete it?"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.defaultButton, QMessageBox::Yes);
        // The recorded text is the button's own, including the ampersand that marks its shortcut
        // key.
        QCOMPARE(box.answeredWith, QString("&No"));
    }

    void unansweredBoxTakesItsEscapeButton()
    {
        ModalBoxHelper helper;
        QMessageBox box(QMessageBox::Warning, "T", "careful", QMessageBox::Ok | QMessageBox::Cancel);
        // With Ok and Cancel, Qt takes Cancel as the escape button.
        QCOMPARE(QMessageBox::StandardButton(box.exec()), QMessageBox::Cancel);
        QCOMPARE(helper.boxes().value(0).icon, QMessageBox::Warning);
    }

    void answersByButtonText()
    {
        ModalBoxHelper helper;
        helper.answerWithText("Later");
        QMessageBox box;
        box.setText("custom");
        QAbstractButton* later = box.addButton("Later", QMessageBox::RejectRole);
        box.addButton("Now", QMessageBox::AcceptRole);
        box.exec();
        // Custom buttons have no StandardButton value, so the clicked button itself is compared
        // instead of the result of exec().
        QCOMPARE(box.clickedButton(), later);
        QCOMPARE(helper.boxes().value(0).buttonTexts.size(), 2);
    }

    void fileDialogGetsThePathOrIsCancelled()
    {
        ModalBoxHelper helper;
        const QString folder = QDir::homePath();
        QFile file(folder + "/pick.txt");
        // The open dialog accepts only an existing file, so an empty one is made first.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        helper.answerFileDialog(file.fileName());
        const QString chosen = QFileDialog::getOpenFileName(nullptr, "Open", folder, "Text (*.txt)");
        QCOMPARE(chosen, file.fileName());
        QCOMPARE(helper.fileDialogs().value(0).title, QString("Open"));
        QCOMPARE(helper.fileDialogs().value(0).nameFilters, QStringList{"Text (*.txt)"});

        helper.answerFileDialog(QString());
        QVERIFY(QFileDialog::getOpenFileName(nullptr, "Open", folder).isEmpty());
    }

    void passiveHelperLeavesANonModalBoxOpen()
    {
        ModalBoxHelper helper;
        helper.setPassive(true);
        QMessageBox box(QMessageBox::Information, "Info", "shown");
        box.show();
        // show() returns at once, so the test has to wait until the helper has noticed the box.
        QVERIFY(helper.waitForBoxes(1));
        QVERIFY(box.isVisible());
        QCOMPARE(helper.boxes().first().answeredWith, QString());
    }
};

VELMORA_TEST_MAIN(TestModalBoxHelper)
#include "test_modalboxhelper.moc"
