/*
 * Lets the window open its real search dialog, answers it with steps prepared beforehand and
 * checks what the window made of the choice: a remembered search, a playing stream or neither. The
 * answer must be set before the command runs, because the command returns only once the dialog has
 * closed. After a drop the dialog comes later, so those tests poll for it. A local radio server
 * provides the stream addresses. The last test leaves the dialog out and works through the search
 * box panel.
 */
#include "bassqt/basscpp.h"
#include "player/dialogs/searchcombobox.h"
#include "player/dialogs/searchdlg.h"
#include "player/panes/searchboxpanel.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/modalboxhelper.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>

using namespace PlayingTesting;
using TestSupport::DialogAnswers;
using TestSupport::IcyTestServer;

namespace {

QStringList historyLines(const SearchHistoryList& list)
{
    QStringList lines;
    for (const QSharedPointer<SearchHistory>& item : list)
        lines << item->searchType() + item->text();
    return lines;
}

// Types the text and runs the dialog's slot, as the user would choose it.
std::function<void(QDialog*)> choose(const QString& text, const char* slot)
{
    // Runs later, when the dialog is open, so the text is captured by value. The slot is kept as a
    // bare pointer and must be a string literal; invokeMethod() finds it by name, without brackets
    // or arguments.
    return [text, slot](QDialog* dialog) {
        auto* search = qobject_cast<SearchDlg*>(dialog);
        search->setSearchText(text);
        QMetaObject::invokeMethod(search, slot);
    };
}

// Drags the link onto the window and drops it there.
void dropLink(Saffrel& window, const QString& link)
{
    QMimeData data;
    data.setUrls({QUrl(link)});
    // The enter event comes first, as in a real drag. Both events only point to the local data, so
    // the window has to take the link during the drop: the dialog opens after this function has
    // returned.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

} // namespace

// What the window does with the "URL or search" dialog and the Search
// pane's box: the search runs and is remembered, the address plays, the
// remembered searches are forgotten; a dropped link opens the dialog.
class TestSaffrelSearchDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
    }
    // Takes the world down while the radio server still exists; left to the destructor, m_radio
    // would go first, being declared last.
    void cleanupTestCase() { m_world.reset(); }
    void init() { AppSettings::instance().ClearSearchHistory(); }

    void theSearchCommandRemembersTheSearchWithItsPrefix()
    {
        // Declared before the window, so it is destroyed after it and stays in place for as long
        // as the window exists.
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        DialogAnswers answers;
        answers.acceptAfter(choose(QStringLiteral("jazz"), "slot_searchByGenre"));
        window.actionSearch->trigger();
        QCOMPARE(answers.seen(), QStringList({"SearchDlg"}));
        // The dialog's genre slot adds the short prefix, so "jazz" is remembered as "g:jazz", in
        // the window and in the saved list.
        QCOMPARE(historyLines(window.searchHistory()), QStringList({"g:jazz"}));
        SearchHistoryList stored;
        AppSettings::instance().GetSearchHistory(stored);
        QCOMPARE(historyLines(stored), QStringList({"g:jazz"}));
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    void aRejectedDialogDoesNothing()
    {
        Saffrel window;
        DialogAnswers answers;
        answers.reject();
        window.slot_showSearch();
        // Shows that the dialog did open; otherwise the empty lists below would prove nothing.
        QCOMPARE(answers.seen().size(), 1);
        QVERIFY(window.searchHistory().isEmpty());
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    void clearHistoryForgetsTheRememberedSearches()
    {
        Saffrel window;
        window.addSearchHistory(QStringLiteral("blues"), QString());
        window.addSearchHistory(QStringLiteral("rock"), QStringLiteral("g:"));
        // The entries are counted in the menu and in the settings first, so that the empty results
        // later are the work of the clearing.
        QCOMPARE(window.searchHistoryMenu().actions().size(), 2);
        SearchHistoryList before;
        AppSettings::instance().GetSearchHistory(before);
        QCOMPARE(before.size(), 2);
        QStringList listed;
        DialogAnswers answers;
        answers.acceptAfter([&listed](QDialog* dialog) {
            auto* search = qobject_cast<SearchDlg*>(dialog);
            // Read before the slot empties the history. The box lists the oldest search first and
            // without its prefix: "g:" and "rock" show as "rock".
            for (int i = 0; i < search->cbSearch->count(); ++i)
                listed << search->cbSearch->itemText(i);
            QMetaObject::invokeMethod(search, "slot_clearSearchHistory");
        });
        window.slot_showSearch();
        QCOMPARE(listed, QStringList({"blues", "rock"}));
        QVERIFY(window.searchHistory().isEmpty());
        QVERIFY(window.searchHistoryMenu().actions().isEmpty());
        SearchHistoryList stored;
        AppSettings::instance().GetSearchHistory(stored);
        QVERIFY(stored.isEmpty());
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    void aStreamAddressPlaysOnTheNoSoundDevice()
    {
        Saffrel window;
        DialogAnswers answers;
        // The blanks around the address must not keep it from being opened.
        answers.acceptAfter(choose(QStringLiteral(" %1 ").arg(m_radio.url("/dialog").toString()), "slot_Play"));
        window.slot_showSearch();
        QTRY_VERIFY(window.currentStream());
        QVERIFY(waitForPlaying(window.currentStream()));
        // Device 0 is the "no sound" device of BASS. The cast gives both sides of QCOMPARE the
        // same type, as BASS returns an unsigned number.
        QCOMPARE(int(BASS_GetDevice()), 0);
        // An address that was played is not kept as a search.
        QVERIFY(window.searchHistory().isEmpty());
        window.streamManager().stopAll(false);
    }

    void aDroppedLinkOpensTheDialogWithItAndPlaysOnPlay()
    {
        Saffrel window;
        const QString link = m_radio.url("/dropped").toString();
        QString shown;
        DialogAnswers answers;
        answers.acceptAfter([&shown](QDialog* dialog) {
            auto* search = qobject_cast<SearchDlg*>(dialog);
            // Read before the click closes the dialog; the link must already be in the box when it
            // opens.
            shown = search->cbSearch->text();
            search->btURL->click();
        });
        dropLink(window, link);
        QTRY_COMPARE(answers.seen(), QStringList({"SearchDlg"}));
        QCOMPARE(shown, link);
        QTRY_VERIFY(window.currentStream());
        QVERIFY(waitForPlaying(window.currentStream()));
        window.streamManager().stopAll(false);
    }

    // The dialog a drop opens searches like the Search command's.
    void aSearchChosenAfterADropRuns()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        DialogAnswers answers;
        answers.acceptAfter(choose(QStringLiteral("jazz"), "slot_searchByGenre"));
        dropLink(window, m_radio.url("/searched").toString());
        QTRY_COMPARE(answers.seen(), QStringList({"SearchDlg"}));
        // The search runs only after the dialog has closed, so seeing the dialog is not enough and
        // the history is polled too.
        QTRY_COMPARE(historyLines(window.searchHistory()), QStringList({"g:jazz"}));
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    void theSearchBoxHandsItsSearchAndAddressToTheWindow()
    {
        // The closed directory's answer to the search is a message box.
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        // The panel has no pointer to the window of its own here, so the main window is set before
        // the panel is built and used.
        setMainWindow(&window);
        SearchBoxPanel panel;
        panel.teSearch->lineEdit()->setText(QStringLiteral("folk"));
        panel.slot_searchByCountry();
        QCOMPARE(historyLines(window.searchHistory()), QStringList({"c:folk"}));
        panel.teSearch->lineEdit()->setText(m_radio.url("/box").toString());
        panel.slot_openURL();
        QTRY_VERIFY(window.currentStream());
        QVERIFY(waitForPlaying(window.currentStream()));
        // Still the one search from before: opening an address from the box adds nothing to the
        // history.
        QCOMPARE(historyLines(window.searchHistory()), QStringList({"c:folk"}));
        window.streamManager().stopAll(false);
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelSearchDialog)
#include "test_saffrel_searchdialog.moc"
