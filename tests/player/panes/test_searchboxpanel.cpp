/*
 * Drives the search box panel by putting text into its box and then running a slot by name or
 * pressing Return. A recording window notes each resulting call as a line of text, and the tests
 * compare those lines with the expected ones. Other tests check the menu with and without the
 * administrator setting, the grouping menu that arrives late, and the names, cells and tab order
 * of the form. The setting lives in a shared ini file outside the panel, so it is written before a
 * panel is built and removed after every test.
 */
#include "player/panes/searchboxpanel.h"
#include "player/panes/tagslabelscroll.h"
#include "player/storage/appsettings.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "tests/player/storage/storagetest.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/testmain.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

namespace {

// The switch is the user name entry in the shared ini file: setting it gives the longer menu,
// removing it gives the usual one.
void setAdministrator(bool on)
{
    StorageTest::editIni(AppSettings::instance().dataFolder() + "/Ondrel/Velmora.ini", [on](QSettings& shared) {
        if (on)
            shared.setValue("username", "dostrin");
        else
            shared.remove("username");
    });
}

// Separators become "-" and the mnemonic marks are dropped, so that the expected lists can be
// written as plain texts.
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : QString(action->text()).remove(QLatin1Char('&')));
    return texts;
}

// The text reads "row,column rowsxcolumns": "2,0 1x11" is a widget in row 2, starting at column 0,
// one row high and eleven columns wide. A widget outside the grid leaves the zeros and gives "0,0
// 0x0".
QString gridCell(const SearchBoxPanel& panel, QWidget* widget)
{
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    panel.gridLayout->getItemPosition(panel.gridLayout->indexOf(widget), &row, &column, &rows, &columns);
    return QStringLiteral("%1,%2 %3x%4").arg(row).arg(column).arg(rows).arg(columns);
}

// A step is "<slot>:<text>" or "return:<text>": the text goes into the box,
// then the slot runs or Return is pressed in the box, which holds the
// focus for its edit.
void runStep(SearchBoxPanel& panel, const QString& step)
{
    const QString slot = step.section(QLatin1Char(':'), 0, 0);
    panel.teSearch->lineEdit()->setText(step.mid(slot.size() + 1));
    // A slot name the panel does not have makes invokeMethod return false, so a misspelt step
    // fails instead of doing nothing.
    if (slot == QLatin1String("return"))
        QTest::keyClick(panel.teSearch, Qt::Key_Return);
    else
        QVERIFY(QMetaObject::invokeMethod(&panel, slot.toLatin1().constData()));
}

} // namespace

// The Search pane's box: what it hands the window for each mode and for
// Return, its menu, its "Group by" button and its form.
class TestSearchBoxPanel : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test and data row, failed ones included, so the switch never carries over
    // to the next.
    void cleanup() { setAdministrator(false); }

    void theChosenModeHandsTheWindowASearchOrAnAddress_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("calls");
        // The chosen mode stays in force: Return on "blues" searches with the "g:" of the genre
        // slot used before it.
        QTest::newRow("genre, then Return keeps the prefix")
            << QStringList {"slot_searchByGenre:jazz", "return:blues"}
            << QStringList {"search g:jazz 1", "search g:blues 1"};
        QTest::newRow("all as first choice") << QStringList {"slot_searchByAll:jazz"} << QStringList {"search jazz 1"};
        QTest::newRow("shoutcast") << QStringList {"slot_searchShoutcast:rock"} << QStringList {"search sc:rock 1"};
        // Blanks around the name are cut off, the one inside it stays as it is.
        QTest::newRow("last.fm artist") << QStringList {"slot_searchByLastFMArtist:  Daft Punk  "}
                                        << QStringList {"connect lastfm://artist/Daft Punk"};
        QTest::newRow("last.fm tag") << QStringList {"slot_searchByLastFMTag:rock"}
                                     << QStringList {"connect lastfm://globaltags/rock"};
        QTest::newRow("open as url") << QStringList {"slot_openURL: http://h/x "} << QStringList {"connect http://h/x"};
        QTest::newRow("play") << QStringList {"slot_Play:http://h/x"} << QStringList {"connect http://h/x"};
        // An empty box produces no call at all, whether a search, Return or an address was asked
        // for.
        QTest::newRow("empty box") << QStringList {"slot_searchByGenre:", "return:", "slot_openURL:"}
                                   << QStringList();
        // Searches are not trimmed: the three blanks stand between the two separating spaces, five
        // in all. The next row shows that an address is trimmed, which leaves nothing to connect
        // to.
        QTest::newRow("blanks searched") << QStringList {"slot_searchByName:   "} << QStringList {"search     1"};
        QTest::newRow("blanks give no url") << QStringList {"slot_openURL:   "} << QStringList();
        // Three Returns on an unchanged text are expected to give two searches, not three and not
        // one.
        QTest::newRow("return three times") << QStringList {"return:x", "return:x", "return:x"}
                                            << QStringList {"search x 1", "search x 1"};
        // The repeated text is what counts here, not the mode: a genre search for the same "x"
        // does not reach the window. With a new text, as in the next row, the new mode's prefix
        // applies.
        QTest::newRow("another mode on the same text") << QStringList {"slot_searchByName:x", "slot_searchByGenre:x"}
                                                       << QStringList {"search x 1"};
        QTest::newRow("another mode on a new text") << QStringList {"slot_searchByName:x", "slot_searchByGenre:y"}
                                                    << QStringList {"search x 1", "search g:y 1"};
        // Addresses are not held back as repeats, and they do not stop the search that follows
        // them.
        QTest::newRow("addresses connect every time")
            << QStringList {"slot_openURL:http://h/x", "slot_openURL:http://h/x", "slot_searchByName:x"}
            << QStringList {"connect http://h/x", "connect http://h/x", "search x 1"};
    }
    void theChosenModeHandsTheWindowASearchOrAnAddress()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, calls);
        // Declared before the panel, so that the window exists when the panel is built and is
        // still there when the panel is destroyed.
        RecordingWindow window;
        SearchBoxPanel panel;
        for (const QString& step : steps)
            runStep(panel, step);
        QCOMPARE(window.calls, calls);
    }

    void theMenuFollowsTheAdministratorSwitch_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("off") << false
                             << QStringList {"By Name", "By Genre", "By Country", "By Country State", "-", "Open as URL"};
        QTest::newRow("on") << true
                            << QStringList {"By Name",    "By Genre", "By Country", "By Country State", "By Comment",
                                            "By URL",     "By Website", "-",        "Open as URL"};
    }
    void theMenuFollowsTheAdministratorSwitch()
    {
        QFETCH(bool, admin);
        QFETCH(QStringList, texts);
        setAdministrator(admin);
        SearchBoxPanel panel;
        QCOMPARE(menuTexts(panel.searchMenu()), texts);
        // Collects the lower-case mnemonic letters. A set keeps a repeated letter once, so its
        // size equals the number of entries only if no two entries share a letter.
        QSet<QChar> letters;
        for (const QAction* action : panel.searchMenu().actions()) {
            if (action->isSeparator())
                continue;
            // The letter after the mark is the mnemonic; an entry without a mark fails here.
            const int mark = action->text().indexOf(QLatin1Char('&'));
            QVERIFY(mark >= 0);
            letters << action->text().at(mark + 1).toLower();
        }
        // One of the texts is the separator, which has no letter: 6 texts need 5 letters, and 9
        // need 8.
        QCOMPARE(letters.size(), texts.size() - 1);
        // Compares addresses: the button has to open the very menu the panel hands out, not one
        // with equal entries.
        QCOMPARE(panel.btSearch->menu(), &panel.searchMenu());
    }

    void groupByOpensTheWindowsMenuOnlyAfterTheFirstSecond()
    {
        RecordingWindow window;
        QMenu grouping;
        // Set before the panel is built, so the missing menu below comes from the panel's delay
        // and not from a window without one.
        window.groupByMenu = &grouping;
        SearchBoxPanel panel;
        QVERIFY(!panel.btGroupBy->menu());
        QCOMPARE(panel.btGroupBy->popupMode(), QToolButton::DelayedPopup);
        // Keeps the event loop running until the menu appears, which lets the panel's delayed step
        // take place. The popup mode has to have changed along with it.
        QTRY_COMPARE(panel.btGroupBy->menu(), &grouping);
        QCOMPARE(panel.btGroupBy->popupMode(), QToolButton::InstantPopup);
    }

    void theFormKeepsItsNamesCellsAndTabOrder()
    {
        SearchBoxPanel panel;
        QCOMPARE(panel.objectName(), QString("SearchBoxPanel"));
        const QList<QPair<QWidget*, QString>> cells = {
            {panel.lblSearch, "1,3 1x1"}, {panel.teSearch, "1,4 1x1"},  {panel.btSearch, "1,6 1x1"},
            {panel.btSaveTag, "1,8 1x1"}, {panel.btGroupBy, "1,9 1x1"}, {panel.lblSearchTags, "2,0 1x11"},
        };
        // Runs parallel to the cells above: entry i is the object name of widget i, so the two
        // lists have to be changed together.
        const QStringList names = {"lblSearch", "teSearch", "btSearch", "btSaveTag", "btGroupBy", "lblSearchTags"};
        for (int i = 0; i < cells.size(); ++i) {
            QCOMPARE(cells.at(i).first->objectName(), names.at(i));
            QCOMPARE(gridCell(panel, cells.at(i).first), cells.at(i).second);
        }
        QCOMPARE(panel.btSaveTag->text(), QString("Configure tags"));
        QCOMPARE(panel.btGroupBy->text(), QString("Group by"));
        QCOMPARE(panel.lblSearch->text(), QString("Search"));
        QCOMPARE(panel.btSearch->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(panel.lblSearchTags->widget(), panel.scrollAreaWidgetContents);
        QCOMPARE(panel.scrollAreaWidgetContents->objectName(), QString("scrollAreaWidgetContents"));
        QCOMPARE(panel.lblSearchTags->maximumHeight(), 32);
        QCOMPARE(panel.gridLayout->spacing(), 6);
        QList<QWidget*> order;
        const QList<QWidget*> tabbed = {panel.teSearch, panel.btSearch, panel.btSaveTag, panel.btGroupBy,
                                        panel.lblSearchTags};
        // The focus chain is a ring that also holds widgets of no interest here, so only the first
        // meeting with each listed widget is kept. The walk ends when all five were met, which
        // requires each of them to be in the chain.
        for (QWidget* widget = panel.teSearch; order.size() < tabbed.size(); widget = widget->nextInFocusChain()) {
            if (tabbed.contains(widget) && !order.contains(widget))
                order << widget;
        }
        QCOMPARE(order, tabbed);
    }
};

VELMORA_TEST_MAIN(TestSearchBoxPanel)
#include "test_searchboxpanel.moc"
