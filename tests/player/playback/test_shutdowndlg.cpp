/*
 * Checks the sleep timer dialog by the entries of its two combo boxes and by the values that go in
 * through setDelay() and setAction() and come back from delay() and action(). Each test builds its
 * own dialog and never shows it, so no selection carries over. Delays are in seconds, though the
 * list shows minutes.
 */
#include "player/playback/shutdowndlg.h"
#include "qtextlib/comboboxex.h"
#include "tests/support/testmain.h"

namespace {

QStringList comboTexts(const QComboBox* box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts << box->itemText(index);
    return texts;
}

} // namespace

class TestShutdownDlg : public QObject
{
    Q_OBJECT
private slots:
    void theListsOfferTheDelaysAndTheFiveActions()
    {
        ShutdownDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Sleep timer"));
        const auto* timer = dialog.findChild<QT_EXT::ComboBoxEx*>(QStringLiteral("cbTimer"));
        const auto* actions = dialog.findChild<QT_EXT::ComboBoxEx*>(QStringLiteral("cbShutdown"));
        // findChild() gives null if name or type does not match; the checks below would then
        // crash.
        QVERIFY(timer && actions);
        QCOMPARE(comboTexts(timer), (QStringList {"Off", "5 minutes", "10 minutes", "15 minutes", "20 minutes",
                                                 "25 minutes", "30 minutes", "60 minutes", "90 minutes",
                                                 "120 minutes"}));
        QCOMPARE(comboTexts(actions), (QStringList {"Stop Playing", "Shutdown Computer", "Sleep Computer",
                                                   "Hibernate Computer", "Exit Application"}));
        QCOMPARE(actions->itemData(3).toInt(), 3);
    }

    void aDelayNotInTheListTurnsTheTimerOff_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("delay");
        QTest::newRow("5 minutes") << 300 << "5 minutes" << 300;
        QTest::newRow("2 hours") << 7200 << "120 minutes" << 7200;
        QTest::newRow("7 minutes") << 420 << "Off" << 0;
        QTest::newRow("off") << 0 << "Off" << 0;
    }

    void aDelayNotInTheListTurnsTheTimerOff()
    {
        QFETCH(int, seconds);
        QFETCH(QString, shown);
        QFETCH(int, delay);
        ShutdownDlg dialog;
        // Selects 30 minutes first, so that Off for 420 seconds is the work of the second call and
        // not the state a new dialog starts in.
        dialog.setDelay(1800);
        dialog.setDelay(seconds);
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("cbTimer"))->currentText(), shown);
        QCOMPARE(dialog.delay(), delay);
    }

    void anUnknownActionKeepsTheSelection()
    {
        ShutdownDlg dialog;
        dialog.setAction(2);
        QCOMPARE(dialog.action(), 2);
        // Outside the five actions, 0 to 4. The old choice stays, whereas an unknown delay falls
        // back to Off.
        dialog.setAction(7);
        QCOMPARE(dialog.action(), 2);
        // 0 is a real action, Stop Playing, and must not be taken for "none".
        dialog.setAction(0);
        QCOMPARE(dialog.action(), 0);
    }
};

VELMORA_TEST_MAIN(TestShutdownDlg)
#include "test_shutdowndlg.moc"
