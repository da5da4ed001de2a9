/*
 * Exercises the edit inside a real window, because focus moves only within an active one. A second
 * plain edit takes the focus away when a test needs that. Selecting and deselecting happen a
 * little after the focus change, so those checks poll, while direct calls of the slots are checked
 * at once. The hint is found by counting pixels of a colour set just for the test.
 */
#include "player/dialogs/qlineeditex.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPalette>
#include <QSignalSpy>

// The search combo box's edit: its text selected shortly after it gains the
// focus and deselected after it loses it, one step swallowed after the list
// closes, and paste-and-go.
class TestQLineEditEx : public QObject
{
    Q_OBJECT
private slots:
    void focusSelectsAndLeavingDeselects()
    {
        QWidget window;
        // The window is the parent of both edits and deletes them when it goes out of scope.
        auto* edit = new QLineEditEx(&window);
        auto* other = new QLineEdit(&window);
        edit->setText("jazz");
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTRY_COMPARE(edit->selectedText(), QString("jazz"));
        other->setFocus();
        QTRY_VERIFY(!edit->hasSelectedText());
    }

    void aSuppressedStepLeavesTheSelection()
    {
        QWidget window;
        auto* edit = new QLineEditEx(&window);
        edit->setText("blues");
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        // Waits for the selection caused by the focus. If it were still pending, it could arrive
        // later and use up the suppression set below.
        QTRY_COMPARE(edit->selectedText(), QString("blues"));
        // Starts from an unselected text, so that a selection made by the next slot call would be
        // visible.
        edit->deselect();
        edit->suppressNextSelect();
        edit->slot_SelectText();
        QVERIFY(!edit->hasSelectedText());
        // The suppression covers a single call: the first one did nothing, and this one selects
        // again.
        edit->slot_SelectText();
        QCOMPARE(edit->selectedText(), QString("blues"));
    }

    // The hint is drawn in the disabled text colour while the edit is empty
    // and has no focus.
    void theHintShowsOnlyEmptyAndUnfocused()
    {
        const QColor hintColor(255, 0, 0);
        QWidget window;
        auto* edit = new QLineEditEx(&window);
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        QPalette palette = edit->palette();
        // Pure red in the disabled text role makes the hint stand out from the rest of the edit's
        // drawing.
        palette.setColor(QPalette::Disabled, QPalette::Text, hintColor);
        edit->setPalette(palette);
        edit->resize(160, 24);
        edit->setHintText("Search stations");
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Gives the focus to the other edit explicitly, so the first count is taken in the
        // unfocused state.
        other->setFocus();
        QTRY_VERIFY(!edit->hasFocus());
        // Text is smoothed at its edges: red enough counts.
        const auto hintPixels = [edit] {
            const QImage shot = edit->grab().toImage();
            int count = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor pixel(shot.pixel(x, y));
                    // A full hint pixel of 255, 0, 0 counts, and so does a slightly blended 255,
                    // 90, 90. A half blend with white, 255, 128, 128, does not, and neither does
                    // white itself.
                    count += pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100 ? 1 : 0;
                }
            }
            return count;
        };
        QVERIFY(hintPixels() > 0);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(hintPixels(), 0);
        other->setFocus();
        QTRY_VERIFY(hintPixels() > 0);
        // The focus is still in the other edit, so the text alone must be what removes the hint.
        edit->setText("jazz");
        QCOMPARE(hintPixels(), 0);
    }

    void pasteAndGoWithAnEmptyClipboardStillGoes()
    {
        QLineEditEx edit;
        edit.setText("old");
        // With nothing to paste, the old text is still replaced, leaving the edit empty, and the
        // go signal is still sent once.
        QApplication::clipboard()->clear();
        QSignalSpy go(&edit, &QLineEditEx::signal_Go);
        edit.slot_PasteAndGo();
        QCOMPARE(edit.text(), QString());
        QCOMPARE(go.count(), 1);
    }
};

VELMORA_TEST_MAIN(TestQLineEditEx)
#include "test_qlineeditex.moc"
