#include "qtextlib/texteditex.h"
#include "tests/support/testmain.h"

#include <QClipboard>
#include <QMenu>

using QT_EXT::TextEditEx;

namespace {

bool showsHint(TextEditEx& edit)
{
    const QImage picture = edit.grab().toImage();
    const QRgb hintColour = edit.palette().color(QPalette::Disabled, QPalette::Text).rgb();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == hintColour)
                return true;
        }
    }
    return false;
}

} // namespace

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
        edit.moveCursor(QTextCursor::End);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.accessibleDescription(), QString("b"));
    }

    void contextMenuEntriesGetUniqueAccelerators()
    {
        TextEditEx edit;
        edit.setPlainText("text");
        edit.show();
        QStringList letters;
        QTimer::singleShot(50, [&letters] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (const QAction* action : menu->actions()) {
                const QString text = action->text().section('\t', 0, 0);
                const int amp = text.indexOf('&');
                if (!action->isSeparator() && amp >= 0)
                    letters << text.mid(amp + 1, 1).toLower();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit.viewport(), &event);
        QVERIFY(letters.size() >= 5);
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    }
};

VELMORA_TEST_MAIN(TestTextEditEx)
#include "test_texteditex.moc"
