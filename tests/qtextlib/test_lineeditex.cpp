/*
 * Drives LineEditEx with key presses, cursor moves and the clipboard, and counts its signals with
 * spies. Delayed effects, the search while typing and the clearing by Escape, are checked in two
 * steps: wait until the expected one arrives, then wait longer to show that no other follows. The
 * accessibility tests follow the text published as the cursor moves or characters are deleted.
 * Hint painting and context menu letters are judged by shared helpers.
 */
#include "qtextlib/lineeditex.h"
#include "tests/qtextlib/edittesting.h"
#include "tests/support/testmain.h"

#include <QClipboard>

using QT_EXT::LineEditEx;

namespace {

// No test connects anything to this slot, so the edit has to find slot_Clear on its parent by
// name. Renaming it or moving it out of the slots section would break the Escape test.
class ClearingParent : public QWidget
{
    Q_OBJECT
public:
    int clears = 0;
public slots:
    void slot_Clear() { ++clears; }
};

} // namespace

class TestLineEditEx : public QObject
{
    Q_OBJECT
private slots:
    void hintShowsOnlyWhileEmptyAndUnfocused()
    {
        QWidget window;
        auto* edit = new LineEditEx(&window);
        auto* other = new QLineEdit(&window);
        // Moves the second edit away from the first, which would otherwise lie beneath it while
        // its hint is examined.
        other->move(0, 40);
        edit->setHintText("Search stations");
        QCOMPARE(edit->hintText(), QString("Search stations"));
        edit->setHintFont(QFont(edit->font().family(), 12, QFont::Bold));
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
        // Focus changes may arrive only through the event loop, so each one is awaited before the
        // hint is checked.
        QTRY_VERIFY(other->hasFocus());
        QVERIFY(showsHint(*edit));

        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QVERIFY(!showsHint(*edit));

        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        // Text is set while the focus is elsewhere, so here it is the text alone that hides the
        // hint.
        edit->setText("rock");
        QVERIFY(!showsHint(*edit));
    }

    void pasteAndGoReplacesTheTextAndAnnouncesGo()
    {
        LineEditEx edit;
        edit.setText("old");
        QSignalSpy go(&edit, &LineEditEx::signal_Go);
        QApplication::clipboard()->setText("http://127.0.0.1/stream");
        edit.slot_PasteAndGo();
        QCOMPARE(edit.text(), QString("http://127.0.0.1/stream"));
        QCOMPARE(go.count(), 1);

        // An empty clipboard still replaces the text, leaving the edit empty, and still announces
        // Go.
        QApplication::clipboard()->clear();
        edit.slot_PasteAndGo();
        QVERIFY(edit.text().isEmpty());
        QCOMPARE(go.count(), 2);
    }

    void contextMenuEntriesGetUniqueAccelerators()
    {
        LineEditEx edit;
        edit.setText("some text");
        edit.show();
        QSignalSpy asked(&edit, &LineEditEx::signal_contextMenuEvent);
        const QStringList letters = contextMenuLetters(&edit, &edit);
        QCOMPARE(asked.count(), 1);
        // The lower bound keeps the uniqueness check from passing on a nearly empty menu.
        QVERIFY(letters.size() >= 5);
        QVERIFY2(allDifferentAndSet(letters), qPrintable(letters.join(',')));
    }

    void searchFollowsTypingOncePerTick()
    {
        LineEditEx edit;
        edit.setSearchAsYouType(true);
        edit.setSearchDelay(100);
        QSignalSpy searches(&edit, &LineEditEx::signal_Search);
        QTest::keyClicks(&edit, "abc");
        QTRY_COMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), QString("abc"));

        // Typing d and removing it within one delay brings the text back to "abc", which was
        // already searched. Over three delays pass without a second search.
        QTest::keyClicks(&edit, "d");
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::qWait(350);
        QCOMPARE(searches.count(), 1);
    }

    void receiverThatChangesTheTextStartsNoSearch()
    {
        LineEditEx edit;
        edit.setSearchAsYouType(true);
        edit.setSearchDelay(50);
        QSignalSpy searches(&edit, &LineEditEx::signal_Search);
        // The receiver edits the text from inside the signal. If that counted as typing, each
        // search would add another "!" and start the next one.
        connect(&edit, &LineEditEx::signal_Search, &edit, [&edit](const QString& text) { edit.setText(text + "!"); });
        QTest::keyClicks(&edit, "jazz");
        QTRY_COMPARE(searches.count(), 1);
        QTest::qWait(200);
        QCOMPARE(searches.count(), 1);
        QCOMPARE(edit.text(), QString("jazz!"));
    }

    void noSearchWithoutSearchAsYouType()
    {
        LineEditEx edit;
        QSignalSpy searches(&edit, &LineEditEx::signal_Search);
        // Setting a delay does not switch searching on. The wait covers five delays, so a search
        // started by mistake would show up.
        edit.setSearchDelay(20);
        QTest::keyClicks(&edit, "pop");
        QTest::qWait(100);
        QCOMPARE(searches.count(), 0);
    }

    void cursorMovesArePublished()
    {
        LineEditEx edit;
        edit.setText("aab");
        QSignalSpy published(&edit, &LineEditEx::signal_updateAccessibleText);
        edit.setCursorPosition(0);
        edit.setCursorPosition(1);
        edit.setCursorPosition(2);
        edit.setCursorPosition(3);
        // Four moves publish three texts, each the character to the right of the cursor. Position
        // 0 gives "a"; position 1 has another a and gives "aa", which differs from the text
        // before; position 2 gives "b"; position 3 has nothing to its right.
        QCOMPARE(published.count(), 3);
        QCOMPARE(published.at(0).first().toString(), QString("a"));
        QCOMPARE(published.at(1).first().toString(), QString("aa"));
        QCOMPARE(published.at(2).first().toString(), QString("b"));
        QCOMPARE(edit.accessibleDescription(), QString("b"));
    }

    void deletingKeysPublishTheCharacter()
    {
        LineEditEx edit;
        edit.setText("xyz");
        edit.setCursorPosition(2);
        QSignalSpy published(&edit, &LineEditEx::signal_updateAccessibleText);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        // The first text is the deleted character itself. Others may follow as the cursor takes
        // its new place.
        QCOMPARE(published.first().first().toString(), QString("y"));
        edit.setCursorPosition(0);
        published.clear();
        QTest::keyClick(&edit, Qt::Key_Delete);
        // The text is "xz" by now. Delete removes the x, and the last text published is the z that
        // has moved up to the cursor.
        QCOMPARE(published.last().first().toString(), QString("z"));

        published.clear();
        edit.setCursorPosition(0);
        published.clear();
        // Nothing lies to the left at position 0 and nothing to the right at the end, so neither
        // key deletes anything. The move to the end is silent too.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        edit.setCursorPosition(edit.text().length());
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(published.count(), 0);
    }

    void upAndDownPublishTheWholeText()
    {
        LineEditEx edit;
        edit.setText("whole");
        QSignalSpy published(&edit, &LineEditEx::signal_updateAccessibleText);
        QTest::keyClick(&edit, Qt::Key_Up);
        QCOMPARE(published.last().first().toString(), QString("whole"));
    }

    void escapeClearsTheSurroundingBox()
    {
        ClearingParent box;
        auto* edit = new LineEditEx(&box);
        QTest::keyClick(edit, Qt::Key_Escape);
        // The key press only queues the clearing, so the count is still 0 here and rises once the
        // event loop runs.
        QCOMPARE(box.clears, 0);
        QTRY_COMPARE(box.clears, 1);

        edit->disableEscapeClear();
        QTest::keyClick(edit, Qt::Key_Escape);
        QTest::qWait(50);
        QCOMPARE(box.clears, 1);
    }
};

VELMORA_TEST_MAIN(TestLineEditEx)
#include "test_lineeditex.moc"
