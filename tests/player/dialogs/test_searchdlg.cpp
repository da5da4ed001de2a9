/*
 * Drives SearchDlg and its SearchComboBox through slots, clicks and key events and compares what
 * they leave behind. Dialog tests open a window without blocking, trigger one action, then check
 * visibility, result() and the stored outcome. The combo box is also tested alone, with signal
 * spies counting its requests. The administrator switch lives in an ini file outside the dialog,
 * so it is written before the dialog is built and removed after every test.
 */
#include "player/dialogs/qlineeditex.h"
#include "player/dialogs/searchcombobox.h"
#include "player/dialogs/searchdlg.h"
#include "player/storage/appsettings.h"
#include "player/storage/searchhistory.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>

#include <memory>

namespace {

// Keeps the given order and repeats: sorting and duplicate removal must come from the combo box,
// not from the test data.
SearchHistoryList historyOf(const QStringList& texts)
{
    SearchHistoryList list;
    for (const QString& text : texts) {
        auto item = QSharedPointer<SearchHistory>::create();
        item->setText(text);
        list << item;
    }
    return list;
}

QStringList entries(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// The menu's texts without their "&" letters; "-" for a separator.
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : QString(action->text()).remove(QLatin1Char('&')));
    return texts;
}

// An entry without "&" fails too, so a new menu item needs a letter of its own. "&N" and "&n"
// clash, since letters are compared in lower case.
bool acceleratorsAreUnique(const QMenu& menu)
{
    QSet<QChar> letters;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        const int mark = action->text().indexOf(QLatin1Char('&'));
        if (mark < 0 || letters.contains(action->text().at(mark + 1).toLower()))
            return false;
        letters << action->text().at(mark + 1).toLower();
    }
    return true;
}

void setAdministrator(bool on)
{
    StorageTest::editIni(AppSettings::instance().dataFolder() + "/Ondrel/Velmora.ini", [on](QSettings& shared) {
        if (on)
            shared.setValue("username", "quelmar");
        else
            shared.remove("username");
    });
}

// A dialog shown without a nested loop, as exec() would show it.
std::unique_ptr<SearchDlg> openDialog(const QString& text, const SearchHistoryList& history = {})
{
    std::unique_ptr<SearchDlg> dialog(new SearchDlg(&history));
    // open() returns at once, with result() at 0 and the dialog visible, so a test can act on it
    // and see whether that closed it.
    dialog->open();
    dialog->setSearchText(text);
    return dialog;
}

} // namespace

// The "URL or search" dialog: what each mode makes of the text, when the
// dialog closes, its menu and its list of remembered searches.
class TestSearchDlg : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each data row, failed ones included, so the administrator row cannot change the
    // menu of a later test.
    void cleanup() { setAdministrator(false); }

    // A search keeps the text as typed, so " de " stays " de ", while an address is trimmed and
    // leaves searchText() empty: " not a url " becomes "not a url". Blanks count as text, so three
    // spaces still close the dialog, with an empty address from slot_openURL. Truly empty text
    // stores nothing and keeps the dialog open.
    void aModeStoresItsOutcomeAndCloses_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("text");
        QTest::newRow("genre") << "slot_searchByGenre" << "jazz" << true << "" << "g:" << "jazz";
        QTest::newRow("all first") << "slot_searchByAll" << "jazz" << true << "" << "" << "jazz";
        QTest::newRow("shoutcast") << "slot_searchShoutcast" << "rock" << true << "" << "sc:" << "rock";
        QTest::newRow("text kept as typed") << "slot_searchByCountry" << " de " << true << "" << "c:" << " de ";
        QTest::newRow("last.fm artist") << "slot_searchByLastFMArtist" << "  Daft Punk  " << true
                                        << "lastfm://artist/Daft Punk" << "" << "";
        QTest::newRow("last.fm tag") << "slot_searchByLastFMTag" << "rock" << true << "lastfm://globaltags/rock" << ""
                                     << "";
        QTest::newRow("open as url") << "slot_openURL" << " http://h/x " << true << "http://h/x" << "" << "";
        QTest::newRow("play no address") << "slot_Play" << " not a url " << true << "not a url" << "" << "";
        QTest::newRow("blanks searched") << "slot_searchByName" << "   " << true << "" << "" << "   ";
        QTest::newRow("blanks no url") << "slot_openURL" << "   " << true << "" << "" << "";
        QTest::newRow("empty search") << "slot_searchByGenre" << "" << false << "" << "" << "";
        QTest::newRow("empty url") << "slot_searchByLastFMTag" << "" << false << "" << "" << "";
        QTest::newRow("search button empty") << "slot_Search" << "" << false << "" << "" << "";
    }
    void aModeStoresItsOutcomeAndCloses()
    {
        QFETCH(QString, slot);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, url);
        QFETCH(QString, prefix);
        QFETCH(QString, text);
        const auto dialog = openDialog(typed);
        // Invoking by name returns false for an unknown slot, so a misspelt row fails here instead
        // of passing as "nothing happened".
        QVERIFY(QMetaObject::invokeMethod(dialog.get(), slot.toLatin1().constData()));
        // QDialog::Rejected is 0, the same as the result of an undecided dialog, so visibility is
        // what shows that empty text kept it open.
        QCOMPARE(dialog->isVisible(), !accepted);
        QCOMPARE(dialog->result(), accepted ? int(QDialog::Accepted) : 0);
        QCOMPARE(dialog->url(), url);
        QCOMPARE(dialog->searchPrefix(), prefix);
        QCOMPARE(dialog->searchText(), text);
        QVERIFY(!dialog->isHistoryCleared());
    }

    void theFaceOfTheSearchButtonSearchesByAll()
    {
        const auto dialog = openDialog(QStringLiteral("blues"));
        dialog->btSearch->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->searchText(), QString("blues"));
        QCOMPARE(dialog->searchPrefix(), QString());
    }

    void returnClosesTheDialogEvenWhenEmpty_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("text") << "folk";
    }
    void returnClosesTheDialogEvenWhenEmpty()
    {
        QFETCH(QString, typed);
        const auto dialog = openDialog(typed);
        // Return goes to the inner line edit, where a user's key press lands. Unlike slot_Search,
        // which stays open on empty text, this path accepts, so a caller can get Accepted with
        // nothing to search for.
        QTest::keyClick(dialog->cbSearch->lineEdit(), Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->searchText(), typed);
        QCOMPARE(dialog->url(), QString());
    }

    void cancelRejects()
    {
        const auto dialog = openDialog(QStringLiteral("x"));
        dialog->btCancel->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
    }

    void clearHistoryEmptiesTheListAndCloses()
    {
        const auto dialog = openDialog(QString(), historyOf({"a", "b"}));
        // Clearing ends in Accepted just as a search does; isHistoryCleared() is what lets a
        // caller tell the two apart.
        QVERIFY(QMetaObject::invokeMethod(dialog.get(), "slot_clearSearchHistory"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(dialog->isHistoryCleared());
        QCOMPARE(dialog->cbSearch->count(), 0);
        QCOMPARE(dialog->searchText(), QString());
    }

    void theFormCarriesItsTitleHintAndGeometryName()
    {
        const SearchHistoryList none;
        SearchDlg dialog(&none);
        QCOMPARE(dialog.windowTitle(), QString("URL or search"));
        QCOMPARE(dialog.objectName(), QString("SearchDlgClass"));
        QCOMPARE(dialog.cbSearch->statusTip(), QString("Search text or URL..."));
        QCOMPARE(dialog.cbSearch->edit()->hintText(), QString("Search text or URL..."));
        QCOMPARE(dialog.btSearch->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(dialog.btSearch->menu(), &dialog.searchMenu());
        QCOMPARE(dialog.cbSearch->maxVisibleItems(), 25);
        // Showing and closing once makes the dialog store its geometry. The key is "Window"
        // followed by the object name, so renaming the form would change it. The flush comes first
        // so that a pending write is in place.
        dialog.show();
        dialog.close();
        QVERIFY(AppSettings::instance().flush());
        QVERIFY(QSettings().contains("WindowSearchDlgClass"));
    }

    void theMenuFollowsTheAdministratorSwitchAndCtrl_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QStringList>("texts");
        const QStringList base = {"By Name", "By Genre", "By Country", "By Country State"};
        const QStringList end = {"-", "Open as URL", "-", "Clear history"};
        QTest::newRow("plain") << false << false << base + end;
        QTest::newRow("administrator") << true << false
                                       << base + QStringList {"By Comment", "By URL", "By Website"} + end;
        QTest::newRow("ctrl held") << false << true << base + QStringList {"-", "Shoutcast"} + end;
    }
    void theMenuFollowsTheAdministratorSwitchAndCtrl()
    {
        QFETCH(bool, admin);
        QFETCH(bool, control);
        QFETCH(QStringList, texts);
        setAdministrator(admin);
        QWidget keys;
        // The dialog is built between press and release, and its menu is read after the release.
        // The extra entry thus shows that Ctrl counts while the constructor runs, not when the
        // menu is looked at.
        if (control)
            QTest::keyPress(&keys, Qt::Key_Control, Qt::ControlModifier);
        const SearchHistoryList none;
        SearchDlg dialog(&none);
        if (control)
            QTest::keyRelease(&keys, Qt::Key_Control, Qt::NoModifier);
        QCOMPARE(menuTexts(dialog.searchMenu()), texts);
        QVERIFY(acceleratorsAreUnique(dialog.searchMenu()));
    }

    void historyTextsAppearOnceSortedWithNoneCurrent()
    {
        const SearchHistoryList history = historyOf({"b", "a", "b", "B"});
        SearchComboBox box;
        QSignalSpy go(&box, &SearchComboBox::signal_Go);
        box.lineEdit()->setText("typed");
        // Filling drops the typed text and selects nothing, without a signal_Go that would look
        // like a user's choice. Of "b", "a", "b", "B" the second "b" goes, while "B" is a text of
        // its own and sorts before the lower-case ones.
        box.fillHistory(history);
        QCOMPARE(entries(box), QStringList({"B", "a", "b"}));
        QCOMPARE(box.currentIndex(), -1);
        QVERIFY(box.isTextEmpty());
        QCOMPARE(go.count(), 0);
    }

    void choosingAnEntryOnlyFillsTheEdit()
    {
        const auto dialog = openDialog(QString(), historyOf({"jazz", "blues"}));
        QSignalSpy go(dialog->cbSearch, &SearchComboBox::signal_Go);
        // The list is sorted, so index 1 is "jazz" although it was given first. The box emits
        // signal_Go, yet searchText() stays empty: it holds the outcome of a finished mode, not
        // the current edit text.
        dialog->cbSearch->setCurrentIndex(1);
        QCOMPARE(go.count(), 1);
        QCOMPARE(dialog->cbSearch->text(), QString("jazz"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), 0);
        QCOMPARE(dialog->searchText(), QString());
    }

    void ctrlDownAsksForTheMenuAndGoesNoFurther()
    {
        SearchComboBox box;
        box.fillHistory(historyOf({"a", "b"}));
        QSignalSpy menu(&box, &SearchComboBox::signal_Menu);
        // The box must consume Ctrl+Down: if the usual key handling saw it as well, the index
        // would move from -1 to 0, as with the plain Down below.
        QTest::keyClick(&box, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(menu.count(), 1);
        QCOMPARE(box.currentIndex(), -1);
        QTest::keyClick(&box, Qt::Key_Down);
        QCOMPARE(menu.count(), 1);
        QCOMPARE(box.currentIndex(), 0);
    }

    void pasteAndGoReplacesTheTextAndGoes()
    {
        SearchComboBox box;
        box.lineEdit()->setText("old");
        QGuiApplication::clipboard()->setText("http://h/x");
        QSignalSpy go(&box, &SearchComboBox::signal_Go);
        // The old text is replaced, not extended, and setting the new one must not emit a second
        // signal_Go of its own.
        box.slot_PasteAndGo();
        QCOMPARE(box.text(), QString("http://h/x"));
        QCOMPARE(go.count(), 1);
    }
};

VELMORA_TEST_MAIN(TestSearchDlg)
#include "test_searchdlg.moc"
