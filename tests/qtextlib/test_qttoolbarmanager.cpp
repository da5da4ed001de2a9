/*
 * Pins down the bytes that a tool bar manager saves and what it does when it reads them back,
 * whole, foreign or damaged. A state is a header, a count of default tool bars with their records,
 * the byte 253, and a count of custom tool bars with their records. Reading applies the default
 * part before it looks at the custom part, so a failure in the second leaves the first in force.
 * Intact states come from saveState(), the others are put together with StateWriter, and a
 * comparison with the bench's tool bars shows how far the reading got.
 */
#include "tests/qtextlib/toolbartesting.h"
#include "tests/support/testmain.h"

#include <QPointer>

namespace {

// These texts must equal the manager's warnings letter for letter, with the sought name in place
// of %1. An action or a tool bar is first sought by object name and then by its visible text, so
// one that is missing altogether gives both warnings of its pair.
const char kActionNamed[] =
    "QtToolBarManager::restoreState(): cannot find a QAction named '%1', trying to match using 'text' instead.";
const char kActionText[] = "QtToolBarManager::restoreState(): cannot find a QAction with matching 'text' (looking for '%1').";
const char kBarNamed[] =
    "QtToolBarManager::restoreState(): cannot find a QToolBar named '%1', trying to match using 'windowTitle' instead.";
const char kBarTitle[] =
    "QtToolBarManager::restoreState(): cannot find a QToolBar with matching 'windowTitle' (looking for '%1').";

// QTest::ignoreMessage() does more than silence a message: the test fails if the message doesn't
// come. It must be called before the code that warns, once for each time the warning is expected.
void expectWarning(const char* format, const QString& name)
{
    QTest::ignoreMessage(QtWarningMsg, QString::fromLatin1(format).arg(name).toLocal8Bit().constData());
}

// The program's window: one default tool bar "main" with play, a
// separator and stop, and mute registered without a place.
struct PlayerBench : ToolBarBench
{
    PlayerBench()
    {
        play = action("play");
        stop = action("stop");
        mute = action("mute");
        // The null pointer stands for the separator.
        main = defaultToolBar("main", {play, nullptr, stop}, "Player");
        manager->addAction(mute, "Extra");
        main->setToolButtonStyle(Qt::ToolButtonTextOnly);
        main->setIconSize(QSize(24, 24));
    }

    // Searches by title because a custom tool bar made by restoreState() has no pointer that a
    // test could keep. Default tool bars with the same title are passed over, and null means that
    // there is none.
    QToolBar* custom(const QString& title) const
    {
        for (QToolBar* bar : manager->toolBars()) {
            if (bar->windowTitle() == title && !full()->isDefaultToolBar(bar))
                return bar;
        }
        return nullptr;
    }

    QAction* play;
    QAction* stop;
    QAction* mute;
    QToolBar* main;
};

} // namespace

class TestQtToolBarManager : public QObject
{
    Q_OBJECT
private slots:
    void aManagerWithoutToolBarsSavesEighteenBytes()
    {
        ToolBarBench bench;
        // The parts are the number 255, the version 0, the byte 254, a zero count of default tool
        // bars, the byte 253 and a zero count of custom ones: four numbers of 4 bytes and two
        // single bytes make 18. Comparing as hex keeps a failure readable.
        QCOMPARE(bench.manager->saveState(0).toHex(' '),
                 QByteArray::fromHex("000000FF 00000000 FE 00000000 FD 00000000").toHex(' '));
    }

    void aDefaultToolBarIsSavedByNameStyleSizeAndActions()
    {
        ToolBarBench bench;
        QToolBar* bar = bench.defaultToolBar("tb", {bench.action("act"), nullptr}, "Any");
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->setIconSize(QSize(24, 24));
        // QDataStream writes big-endian numbers, and strings as a length in bytes followed by
        // UTF-16. "tb" is thus 00000004 0074 0062. Then come style 1, width and height 0x18 for
        // 24, and two actions: "act" with its 6 bytes, and the separator as a null string, whose
        // length field is FFFFFFFF.
        const QByteArray expected = QByteArray::fromHex("000000FF 00000000 FE 00000001"
                                                        "00000004 00740062 00000001 00000018 00000018"
                                                        "00000002 00000006 006100630074 FFFFFFFF"
                                                        "FD 00000000");
        QCOMPARE(bench.manager->saveState(0).toHex(' '), expected.toHex(' '));
    }

    void aSavedStateComesBackInAnotherWindow()
    {
        // Declared outside the block so that only the bytes outlive the first window, whose tool
        // bars and actions are gone before the second one is built.
        QByteArray state;
        {
            PlayerBench before;
            before.full()->setToolBar(before.main, {before.stop, nullptr, before.play});
            before.main->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            before.main->setIconSize(QSize(32, 32));
            QToolBar* mine = before.full()->createToolBar("Mine");
            before.full()->setToolBar(mine, {before.mute, nullptr});
            mine->setIconSize(QSize(16, 16));
            state = before.manager->saveState(0);
        }

        PlayerBench after;
        QVERIFY(after.manager->restoreState(state, 0));
        QCOMPARE(shown(after.main), (QStringList{"stop", "|", "play"}));
        QCOMPARE(after.main->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(after.main->iconSize(), QSize(32, 32));
        QToolBar* mine = after.custom("Mine");
        QVERIFY(mine);
        QCOMPARE(mine->objectName(), QStringLiteral("_Custom_Toolbar_1"));
        QCOMPARE(shown(mine), (QStringList{"mute", "|"}));
        QCOMPARE(mine->iconSize(), QSize(16, 16));
        // Saving again must give the same bytes, which also covers fields that the checks above do
        // not name.
        QCOMPARE(after.manager->saveState(0), state);
    }

    void foreignDataChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("state");
        // A well-formed remainder that would show at once if it were read: "main" would hold only
        // play at size 48, and the zero count would delete the custom tool bar. Each refusal below
        // is therefore due to the header alone.
        const QByteArray rest = StateWriter().int32(1).text("main").look(0, 48, {"play"}).byte(253).int32(0).data();
        QTest::newRow("another version") << StateWriter().header(1).data() + rest;
        QTest::newRow("third field other than 254") << StateWriter().int32(255).int32(0).byte(253).data() + rest;
        QTest::newRow("other first field") << StateWriter().int32(254).int32(0).byte(254).data() + rest;
        QTest::newRow("empty data") << QByteArray();
    }

    void foreignDataChangeNothing()
    {
        QFETCH(QByteArray, state);
        PlayerBench bench;
        QPointer<QToolBar> mine = bench.full()->createToolBar("Mine");
        const QByteArray before = bench.manager->saveState(0);

        QVERIFY(!bench.manager->restoreState(state, 0));
        QVERIFY(!mine.isNull());
        // The saved state covers names, looks and actions, so equal bytes show that none of them
        // was touched.
        QCOMPARE(bench.manager->saveState(0), before);
    }

    // The byte 7 stands where 253 belongs. By then the record of "main" has been applied and stays
    // so, although the call returns false; the custom tool bars are left alone.
    void aForeignCustomPartFailsAfterTheDefaultToolBarsWereRestored()
    {
        PlayerBench bench;
        QPointer<QToolBar> mine = bench.full()->createToolBar("Mine");
        const QByteArray state =
            StateWriter().header().int32(1).text("main").look(3, 32, {"stop"}).byte(7).int32(0).data();

        QVERIFY(!bench.manager->restoreState(state, 0));
        QCOMPARE(shown(bench.main), QStringList{"stop"});
        QCOMPARE(bench.main->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(bench.main->iconSize(), QSize(32, 32));
        QVERIFY(!mine.isNull());
    }

    void unknownToolBarsAndActionsAreSkippedAndTheRestApplied()
    {
        PlayerBench bench;
        // The record of the unknown tool bar must still be read to its end, or the one for "main"
        // would be read from the wrong place. In the second record "nothing" is dropped, while the
        // empty and the null string each become a separator, which leaves stop, two separators and
        // play.
        const QByteArray state = StateWriter()
                                     .header()
                                     .int32(2)
                                     .text("gone")
                                     .look(1, 16, {"play"})
                                     .text("main")
                                     .look(2, 16, {"stop", "nothing", "", QString(), "play"})
                                     .byte(253)
                                     .int32(0)
                                     .data();
        expectWarning(kBarNamed, "gone");
        expectWarning(kBarTitle, "gone");
        expectWarning(kActionNamed, "nothing");
        expectWarning(kActionText, "nothing");

        // Unknown names are no error: the call succeeds and only the warnings tell of them.
        QVERIFY(bench.manager->restoreState(state, 0));
        QCOMPARE(shown(bench.main), (QStringList{"stop", "|", "|", "play"}));
        QCOMPARE(bench.main->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(bench.main->iconSize(), QSize(16, 16));
    }

    void aToolBarAndAnActionWithoutObjectNamesAreFoundByTitleAndText()
    {
        // Builds the same window twice, so the tool bar and the action can be recognised only by
        // title and text.
        auto unnamed = [](ToolBarBench& bench) {
            QAction* play = bench.action(QString(), "Play it");
            QToolBar* bar = bench.defaultToolBar(QString(), {play}, "Player");
            bar->setWindowTitle("Main bar");
            bench.manager->addAction(bench.action("stop"), "Player");
            return bar;
        };
        ToolBarBench before;
        QToolBar* bar = unnamed(before);
        before.full()->setToolBar(bar, {before.full()->categoryActions("Player").first(), nullptr});
        // The message holds the address of the object, so it can be put together only once the
        // tool bar exists.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QString::asprintf("QtToolBarManager::saveState(): 'objectName' not set for "
                                                          "QToolBar %p 'Main bar', using 'windowTitle' instead",
                                                          static_cast<void*>(bar))));
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QString::asprintf("QtToolBarManager::saveState(): 'objectName' not set for "
                                                          "QAction %p 'Play it', using 'text' instead",
                                                          static_cast<void*>(bar->actions().first()))));
        const QByteArray state = before.manager->saveState(0);

        ToolBarBench after;
        QToolBar* again = unnamed(after);
        // Emptied first, so that both actions found at the end must come from the saved state.
        after.full()->setToolBar(again, {});
        // Only the first warning of each pair is expected, because the second search, by text or
        // title, succeeds.
        expectWarning(kActionNamed, "Play it");
        expectWarning(kBarNamed, "Main bar");
        QVERIFY(after.manager->restoreState(state, 0));
        QCOMPARE(again->actions().size(), 2);
        QCOMPARE(again->actions().first()->text(), QStringLiteral("Play it"));
        QVERIFY(again->actions().last()->isSeparator());
    }

    // Each row announces far more than the data hold. A record that was read whole is applied, so
    // "main" then shows only stop; a record cut short is not, so "main" keeps its play, separator
    // and stop. The last row announces a text of 4000 bytes and supplies 4.
    void damagedCountsStopAtTheEndOfTheData_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QStringList>("mainShows");
        const QByteArray record = StateWriter().text("main").look(1, 24, {"stop"}).data();
        QTest::newRow("default tool bar count") << StateWriter().header().int32(0x7fffffff).data() + record
                                                << QStringList{"stop"};
        QTest::newRow("action count") << StateWriter()
                                             .header()
                                             .int32(1)
                                             .text("main")
                                             .int32(1)
                                             .int32(24)
                                             .int32(24)
                                             .int32(0x7fffffff)
                                             .text("stop")
                                             .data()
                                      << QStringList{"play", "|", "stop"};
        QTest::newRow("custom tool bar count")
            << StateWriter().header().int32(1).data() + record + StateWriter().byte(253).int32(0x7fffffff).data()
            << QStringList{"stop"};
        QTest::newRow("text length") << StateWriter().header().int32(1).int32(4000).int32(0x00610062).data()
                                     << QStringList{"play", "|", "stop"};
    }

    void damagedCountsStopAtTheEndOfTheData()
    {
        QFETCH(QByteArray, state);
        QFETCH(QStringList, mainShows);
        PlayerBench bench;
        QPointer<QToolBar> mine = bench.full()->createToolBar("Mine");

        // The reading has to end where the data end; looping up to a count of 0x7fffffff would
        // keep the test busy for a very long time.
        QVERIFY(!bench.manager->restoreState(state, 0));
        QCOMPARE(shown(bench.main), mainShows);
        // Custom tool bars without a record are deleted only after the custom part was read in
        // full, so a damaged state cannot cost the user one.
        QVERIFY(!mine.isNull());
    }

    // The tool bar doesn't exist yet and is made from its record. It keeps the number 3 of its
    // saved name, although 1 and 2 are free, so that other saved data which go by object name
    // still fit it.
    void aLoneCustomRecordKeepsItsSavedName()
    {
        PlayerBench bench;
        const QByteArray state = StateWriter()
                                     .header()
                                     .int32(0)
                                     .byte(253)
                                     .int32(1)
                                     .text("_Custom_Toolbar_3")
                                     .text("Third")
                                     .look(0, 16, {"mute"})
                                     .data();
        QVERIFY(bench.manager->restoreState(state, 0));
        QToolBar* third = bench.custom("Third");
        QVERIFY(third);
        QCOMPARE(third->objectName(), QStringLiteral("_Custom_Toolbar_3"));
        QCOMPARE(shown(third), QStringList{"mute"});
        QCOMPARE(bench.window.toolBarArea(third), Qt::TopToolBarArea);
    }

    // The object name decides: the record finds "Kept", retitles it and refills it in place, and
    // the guarded pointer shows that it is the same object. "Dropped" has no record and is
    // deleted. The default tool bar has no record either, but it stays as it was.
    void customToolBarsWithoutARecordAreDeletedAndTheOthersRefilled()
    {
        PlayerBench bench;
        QPointer<QToolBar> kept = bench.full()->createToolBar("Kept");
        QPointer<QToolBar> dropped = bench.full()->createToolBar("Dropped");
        const QByteArray state = StateWriter()
                                     .header()
                                     .int32(0)
                                     .byte(253)
                                     .int32(1)
                                     .text(kept->objectName())
                                     .text("Renamed")
                                     .look(3, 32, {"mute", "play"})
                                     .data();

        QVERIFY(bench.manager->restoreState(state, 0));
        QVERIFY(dropped.isNull());
        QVERIFY(!kept.isNull());
        QCOMPARE(kept->windowTitle(), QStringLiteral("Renamed"));
        QCOMPARE(shown(kept), (QStringList{"mute", "play"}));
        QCOMPARE(kept->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(shown(bench.main), (QStringList{"play", "|", "stop"}));
        QCOMPARE(bench.manager->toolBars().size(), 2);
    }
};

VELMORA_TEST_MAIN(TestQtToolBarManager)
#include "test_qttoolbarmanager.moc"
