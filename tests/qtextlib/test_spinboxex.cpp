/*
 * Checks what SpinBoxEx adds to a plain spin box: speaking its value, and ending the edit on Enter
 * without passing the key on. SpeechRecorder collects what is said, and KeyCatcher, as the parent
 * widget, counts the key presses that the box lets through.
 */
#include "qtextlib/spinboxex.h"
#include "tests/qtextlib/speechrecorder.h"
#include "tests/support/testmain.h"

#include <QKeyEvent>

using QT_EXT::SpinBoxEx;

namespace {

// Stands for a dialog whose default button would take Return.
class KeyCatcher : public QWidget
{
public:
    int keys = 0;

protected:
    // An event handler leaves the event accepted unless it calls ignore(), so a key counted here
    // travels no further up.
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

} // namespace

class TestSpinBoxEx : public QObject
{
    Q_OBJECT
private slots:
    void withSpeechOnEachValueIsSaidAndPublished()
    {
        SpeechRecorder speech;
        SpinBoxEx box;
        box.setRange(0, 100);
        box.setValue(5);
        QTest::keyClick(&box, Qt::Key_Up);
        // setRange() adds no entry because the starting value 0 is already within 0 to 100.
        QCOMPARE(speech.spoken, (QStringList{"5", "6"}));
        QCOMPARE(box.accessibleDescription(), QString("6"));
    }

    void withSpeechOffNothingIsSaidOrPublished()
    {
        SpeechRecorder speech(false);
        SpinBoxEx box;
        box.setValue(7);
        QVERIFY(speech.spoken.isEmpty());
        QVERIFY(box.accessibleDescription().isEmpty());
    }

    void finishOnEnterSwallowsEnterAndReturn_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }

    void finishOnEnterSwallowsEnterAndReturn()
    {
        QFETCH(int, key);
        KeyCatcher dialog;
        // The dialog owns the box and deletes it on leaving the test, after the spies declared
        // later are gone.
        auto* box = new SpinBoxEx(&dialog);
        box->setFinishOnEnter(true);
        QSignalSpy finished(box, &SpinBoxEx::signal_editingFinished);
        QSignalSpy plainFinished(box, &QAbstractSpinBox::editingFinished);
        QTest::keyClick(box, Qt::Key(key));
        QTest::keyClick(box, Qt::Key(key));
        // The second press finishes again although the value hasn't changed.
        QCOMPARE(finished.count(), 2);
        QCOMPARE(plainFinished.count(), 0);
        QCOMPARE(dialog.keys, 0);

        // Keys other than Enter and Return still reach the spin box, which steps from 0 to 1.
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->value(), 1);
        QCOMPARE(finished.count(), 2);
    }

    void withoutTheFlagEnterTakesTheSpinBoxsPath()
    {
        KeyCatcher dialog;
        auto* box = new SpinBoxEx(&dialog);
        QSignalSpy finished(box, &SpinBoxEx::signal_editingFinished);
        QSignalSpy plainFinished(box, &QAbstractSpinBox::editingFinished);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(plainFinished.count(), 1);
        // QAbstractSpinBox ignores Return after emitting editingFinished, so Qt offers the key to
        // the parent.
        QCOMPARE(dialog.keys, 1);
    }
};

VELMORA_TEST_MAIN(TestSpinBoxEx)
#include "test_spinboxex.moc"
