/*
 * Checks which shortcut numbers the preset editor offers and that OK needs a name. The data rows
 * give the numbers in use and the preset's own one; the test sets them, then compares the whole
 * combo box list and the selected entry. The name test drives a running dialog from a queued
 * lambda, since exec() doesn't return until the dialog ends.
 */
#include "player/dialogs/editpresetdlg.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

QStringList shortcutTexts(const EditPresetDlg& dialog)
{
    const auto* numbers = dialog.findChild<QComboBox*>("cbNumber");
    QStringList texts;
    for (int i = 0; i < numbers->count(); ++i)
        texts << numbers->itemText(i);
    return texts;
}

} // namespace

// The preset editor: free shortcut numbers plus the preset's own, and OK
// only with a name.
class TestEditPresetDlg : public QObject
{
    Q_OBJECT
private slots:
    void theOwnShortcutFollowsTheFreeOnes_data()
    {
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("own");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("none") << QList<int>({2, 7}) << 0 << QStringList({"", "1", "3", "4", "5", "6", "8", "9"});
        // With 2, 4 and 7 used, the free numbers follow the empty entry, and the preset's own 4
        // comes last instead of in numeric order.
        QTest::newRow("own 4") << QList<int>({2, 4, 7}) << 4 << QStringList({"", "1", "3", "5", "6", "8", "9", "4"});
        QTest::newRow("all used") << QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}) << 9 << QStringList({"", "9"});
        QTest::newRow("all used, own 5") << QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}) << 5 << QStringList({"", "5"});
        // Here 3 is free and already listed, so setShortcut() must select it without adding a
        // second 3.
        QTest::newRow("own 3, listed free")
            << QList<int>() << 3 << QStringList({"", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    }
    void theOwnShortcutFollowsTheFreeOnes()
    {
        QFETCH(QList<int>, used);
        QFETCH(int, own);
        QFETCH(QStringList, listed);
        EditPresetDlg dialog(used, QString());
        dialog.setName("Jazz FM");
        dialog.setShortcut(own);
        QCOMPARE(shortcutTexts(dialog), listed);
        QCOMPARE(dialog.shortcut(), own);
        QCOMPARE(dialog.findChild<QComboBox*>("cbNumber")->currentText(), own ? QString::number(own) : QString());
        // The dialog is never shown, so isVisible() would be false for any control; isHidden()
        // tells that the box itself is hidden.
        QVERIFY(dialog.findChild<QComboBox*>("cbNumber")->isHidden());
        // Without a window there is no tool bar to choose.
        QCOMPARE(dialog.toolbar(), QString());
        QVERIFY(!dialog.isToolbarChosen());
    }

    void okNeedsAName()
    {
        EditPresetDlg dialog({}, QString());
        QCOMPARE(dialog.windowTitle(), QString("Edit preset"));
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.findChild<QLineEdit*>("teName")->clear();
            QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            ok->click();
            // Had the empty name been accepted, the dialog would be closed by now, "Blues FM"
            // would not be typed, and the name check after exec() would fail.
            if (dialog.isVisible()) {
                dialog.findChild<QLineEdit*>("teName")->setText("Blues FM");
                ok->click();
            }
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.name(), QString("Blues FM"));
    }
};

VELMORA_TEST_MAIN(TestEditPresetDlg)
#include "test_editpresetdlg.moc"
