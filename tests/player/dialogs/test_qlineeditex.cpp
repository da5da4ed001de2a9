#include "player/dialogs/qlineeditex.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QClipboard>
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
        QTRY_COMPARE(edit->selectedText(), QString("blues"));
        edit->deselect();
        edit->suppressNextSelect();
        edit->slot_SelectText();
        QVERIFY(!edit->hasSelectedText());
        edit->slot_SelectText();
        QCOMPARE(edit->selectedText(), QString("blues"));
    }

    void pasteAndGoWithAnEmptyClipboardStillGoes()
    {
        QLineEditEx edit;
        edit.setText("old");
        QApplication::clipboard()->clear();
        QSignalSpy go(&edit, &QLineEditEx::signal_Go);
        edit.slot_PasteAndGo();
        QCOMPARE(edit.text(), QString());
        QCOMPARE(go.count(), 1);
    }
};

VELMORA_TEST_MAIN(TestQLineEditEx)
#include "test_qlineeditex.moc"
