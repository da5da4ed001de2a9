/*
 * Drives a TextEditEx directly and checks its hint, paste-and-go, focus, Backspace and context
 * menu behaviour. The helpers from edittesting.h look for the painted hint and collect the menu's
 * accelerator letters.
 */
#include "qtextlib/texteditex.h"
#include "tests/qtextlib/edittesting.h"
#include "tests/support/testmain.h"

#include <QClipboard>

using QT_EXT::TextEditEx;

class TestTextEditEx : public QObject
{
    Q_OBJECT
private slots:
    void hintShowsOnlyWhileEmpty()
    {
        TextEditEx edit;
        edit.setHintText("Your comment");
        edit.resize(200, 80);
        QVERIFY(showsHint(edit));
        edit.setPlainText("written");
        QVERIFY(!showsHint(edit));
    }

    void pasteAndGo()
    {
        TextEditEx edit;
        edit.setPlainText("old");
        QSignalSpy go(&edit, &TextEditEx::signal_Go);
        QApplication::clipboard()->setText("new text");
        // The clipboard replaces the whole text instead of being inserted at the cursor, and
        // signal_Go follows once.
        edit.slot_PasteAndGo();
        QCOMPARE(edit.toPlainText(), QString("new text"));
        QCOMPARE(go.count(), 1);
    }

    void tabMovesTheFocus()
    {
        TextEditEx edit;
        QVERIFY(edit.tabChangesFocus());
    }

    void backspacePublishesTheDeletedCharacter()
    {
        TextEditEx edit;
        edit.setPlainText("ab");
        // setPlainText leaves the cursor at the start, where Backspace would have nothing to
        // delete.
        edit.moveCursor(QTextCursor::End);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.accessibleDescription(), QString("b"));
    }

    void contextMenuEntriesGetUniqueAccelerators()
    {
        TextEditEx edit;
        edit.setPlainText("text");
        edit.show();
        const QStringList letters = contextMenuLetters(&edit, edit.viewport());
        // The lower bound keeps the next check from passing on an empty or nearly empty menu.
        QVERIFY(letters.size() >= 5);
        QVERIFY2(allDifferentAndSet(letters), qPrintable(letters.join(',')));
    }
};

VELMORA_TEST_MAIN(TestTextEditEx)
#include "test_texteditex.moc"
