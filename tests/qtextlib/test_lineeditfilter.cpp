/*
 * Tests LineEditFilter, a search box that combines a search button or other left widget, an inner
 * LineEditEx and a clear button. Most tests use a shown and focused box and send keys to the box
 * itself, so they also cover the forwarding to the inner edit. Typing leads to a delayed search,
 * while Return searches at once. Layout is checked in exact pixels, and the last tests cover
 * replacing the inner edit and passing unused keys on.
 */
#include "qtextlib/clearbutton.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "qtextlib/searchbutton.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>

using QT_EXT::LineEditEx;
using QT_EXT::LineEditFilter;

namespace {

// A shown, focused search box 200 × 24.
class BoxFixture
{
public:
    // The box is shown and its window activated before focus is set, so that it can take the focus
    // at once. The height of 24 is what the expected button sizes are derived from.
    BoxFixture()
    {
        box.resize(200, 24);
        box.show();
        QApplication::setActiveWindow(&box);
        box.setFocus();
    }

    LineEditFilter box;
};

} // namespace

class TestLineEditFilter : public QObject
{
    Q_OBJECT
private slots:
    void typingQuicklyGivesOneSearchWithTheWholeText()
    {
        BoxFixture f;
        QSignalSpy searches(&f.box, &LineEditFilter::signal_Search);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClicks(&f.box, "abc");
        QCOMPARE(f.box.lineEdit()->text(), QString("abc"));
        // The wait allows more than the 2000 ms limit checked next, so a search that is merely
        // late fails with its measured time instead of a plain timeout.
        QTRY_COMPARE_WITH_TIMEOUT(searches.count(), 1, 3000);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(searches.first().first().toString(), QString("abc"));
        // Long enough for a second delayed search to show itself, if the separate key presses had
        // each started one.
        QTest::qWait(1700);
        QCOMPARE(searches.count(), 1);
    }

    void returnSearchesAgainWithTheCurrentText()
    {
        BoxFixture f;
        QSignalSpy searches(&f.box, &LineEditFilter::signal_Search);
        QTest::keyClicks(&f.box, "jazz");
        QTRY_COMPARE_WITH_TIMEOUT(searches.count(), 1, 3000);
        QTest::keyClick(&f.box, Qt::Key_Return);
        // Checked without waiting: Return does not go through the delay, and it searches even
        // though the text is the same as last time.
        QCOMPARE(searches.count(), 2);
        QCOMPARE(searches.last().first().toString(), QString("jazz"));
    }

    void escapeAndTheClearButtonClearTheBox_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("escape") << true;
        QTest::newRow("clear button") << false;
    }

    void escapeAndTheClearButtonClearTheBox()
    {
        QFETCH(bool, byEscape);
        BoxFixture f;
        QTest::keyClicks(&f.box, "rock");
        QSignalSpy cleared(&f.box, &LineEditFilter::signal_Cleared);
        if (byEscape)
            QTest::keyClick(&f.box, Qt::Key_Escape);
        else
            QTest::mouseClick(f.box.clearButton(), Qt::LeftButton);
        // Clearing by Escape goes through the event loop, so the signal is awaited before the text
        // and the button are checked.
        QTRY_COMPARE(cleared.count(), 1);
        QVERIFY(f.box.lineEdit()->text().isEmpty());
        QVERIFY(!f.box.clearButton()->isVisibleTo(&f.box));
    }

    void theClearButtonShowsExactlyWhileThereIsText()
    {
        BoxFixture f;
        // Asks whether the button would be visible if the box were, so the answer does not depend
        // on the window being on screen.
        QVERIFY(!f.box.clearButton()->isVisibleTo(&f.box));
        QTest::keyClick(&f.box, 'p');
        QVERIFY(f.box.clearButton()->isVisibleTo(&f.box));
        QTest::keyClick(&f.box, Qt::Key_Backspace);
        QVERIFY(!f.box.clearButton()->isVisibleTo(&f.box));
        // Text set by code must bring up the button just as typed text does.
        f.box.lineEdit()->setText("set by the program");
        QVERIFY(f.box.clearButton()->isVisibleTo(&f.box));
        QCOMPARE(f.box.clearButton()->toolTip(), QString("Clear"));
        QCOMPARE(f.box.clearButton()->focusPolicy(), Qt::NoFocus);
    }

    void aBox24PixelsHighHasItsButtonsAtTheEnds()
    {
        BoxFixture f;
        // The button is a square as high as the box at its right end: 200 - 24 = 176.
        QCOMPARE(f.box.clearButton()->geometry(), QRect(176, 0, 24, 24));
        QCOMPARE(f.box.searchButton()->size(), QSize(16, 24));
        QCOMPARE(f.box.searchButton()->objectName(), QString("SearchButton"));
        QCOMPARE(f.box.leftWidget(), static_cast<QWidget*>(f.box.searchButton()));
        const QRect edit = f.box.lineEdit()->geometry();
        // QRect::right() is the last column inside the rectangle, so the edit starts one pixel
        // after it, with no gap.
        QCOMPARE(edit.left(), f.box.searchButton()->geometry().right() + 1);
        QCOMPARE(edit.height(), 24);
    }

    void anotherLeftWidgetOrNoneMovesTheEdit()
    {
        BoxFixture f;
        // Declared after the fixture, so it is destroyed first and leaves its parent before the
        // box deletes its children.
        QLabel flag("FM", &f.box);
        flag.resize(30, 10);
        f.box.setLeftWidget(&flag);
        // The new height differs from the old one, so a resize event reaches the box and the
        // widgets are laid out again. Resizing to the same size would send none.
        f.box.resize(200, 30);
        QCOMPARE(f.box.lineEdit()->x(), flag.x() + 30);
        // The label is centred vertically, with two pixels of tolerance for rounding.
        QVERIFY(qAbs(flag.geometry().center().y() - f.box.height() / 2) <= 2);

        f.box.setLeftWidget(nullptr);
        f.box.resize(220, 30);
        // Without a left widget the edit keeps a margin of two pixels. The clear button follows
        // the new size: 220 - 30 = 190.
        QCOMPARE(f.box.lineEdit()->x(), 2);
        QCOMPARE(f.box.clearButton()->geometry(), QRect(190, 0, 30, 30));
    }

    void theFrameStyleIsTheRoundedWhiteBox()
    {
        LineEditFilter box;
        box.applyFrameStyle();
        QCOMPARE(box.styleSheet(), QString("QFrame {\n     border: 1px black;\n     border-radius: 4px;\n"
                                           "     padding: 0 2px;\n     background: white;\n    }"));
    }

    void theSizeHintIsThatOfAFramedEdit()
    {
        LineEditFilter box;
        LineEditEx plain;
        // The inner edit is frameless, yet the box asks for as much room as a separate edit with
        // its default frame.
        QCOMPARE(box.sizeHint(), plain.sizeHint());
        QVERIFY(!box.lineEdit()->hasFrame());
    }

    void theBoxPublishesWhatTheCursorPasses()
    {
        BoxFixture f;
        f.box.lineEdit()->setText("ab");
        f.box.lineEdit()->setCursorPosition(0);
        f.box.lineEdit()->setCursorPosition(1);
        // With the cursor at 1 in "ab" the character to its right is b. The box carries the
        // description itself, not just the inner edit.
        QCOMPARE(f.box.accessibleDescription(), QString("b"));
    }

    void aNewEditTakesThePlaceOfTheOld()
    {
        BoxFixture f;
        QPointer<LineEditEx> old = f.box.lineEdit();
        // Saved beforehand, because setLineEdit deletes the old edit before it returns, as the
        // null QPointer shows. The new edit has no parent yet and becomes a child of the box.
        const QRect place = old->geometry();
        auto* edit = new LineEditEx;
        f.box.setLineEdit(edit);
        QVERIFY(!old);
        QCOMPARE(edit->parentWidget(), static_cast<QWidget*>(&f.box));
        QCOMPARE(edit->geometry(), place);

        QSignalSpy searches(&f.box, &LineEditFilter::signal_Search);
        QTest::keyClicks(&f.box, "news");
        QCOMPARE(edit->text(), QString("news"));
        QVERIFY(f.box.clearButton()->isVisibleTo(&f.box));
        QTest::keyClick(&f.box, Qt::Key_Return);
        // Return comes before the delayed search is due, so only one search has been sent at this
        // point. It also shows that the new edit's signals are connected.
        QCOMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), QString("news"));
    }

    void handingInTheCurrentEditAgainKeepsIt()
    {
        BoxFixture f;
        QPointer<LineEditEx> edit = f.box.lineEdit();
        // Neither the current edit nor null may start a replacement. Otherwise the box would
        // delete the edit it is meant to keep, or be left without one.
        f.box.setLineEdit(edit);
        f.box.setLineEdit(nullptr);
        QVERIFY(edit);
        QCOMPARE(f.box.lineEdit(), edit.data());
        QTest::keyClicks(&f.box, "pop");
        QCOMPARE(edit->text(), QString("pop"));
    }

    void keysTheEditDoesNotTakeGoOnToTheParent()
    {
        QWidget window;
        auto* box = new LineEditFilter(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
        // A new key event counts as accepted, so the final check holds only if the box and its
        // parent both let F5 pass.
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(box, &f5);
        QVERIFY(!f5.isAccepted());
    }
};

VELMORA_TEST_MAIN(TestLineEditFilter)
#include "test_lineeditfilter.moc"
