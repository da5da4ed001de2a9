/*
 * Drives SetHotkeyDlg through its child widgets, found by object name, and checks the hotkey it
 * shows, accepts or refuses. Small helpers read and tick the modifier list, fill in the key and
 * click OK. The two cases about registering open a second X connection that plays another program:
 * it either tests whether a combination is free or holds one first. Those cases are skipped when
 * the platform is not X11.
 */
#include "qtextlib/lineeditex.h"
#include "qtextlib/sethotkeydlg.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/keysym.h>

using QT_EXT::Hotkey;
using QT_EXT::SetHotkeyDlg;

namespace {

QListWidget* modifierList(SetHotkeyDlg& dialog)
{
    return dialog.findChild<QListWidget*>("lwModifiers");
}

QLineEdit* keyEdit(SetHotkeyDlg& dialog)
{
    return dialog.findChild<QLineEdit*>("teKey");
}

QStringList checkedNames(SetHotkeyDlg& dialog)
{
    QStringList names;
    QListWidget* list = modifierList(dialog);
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            names << list->item(i)->text();
    }
    return names;
}

void check(SetHotkeyDlg& dialog, int row)
{
    // Rows follow the list's order: 0 Alt, 1 Ctrl, 2 Shift, 3 Super.
    modifierList(dialog)->item(row)->setCheckState(Qt::Checked);
}

void clickOk(SetHotkeyDlg& dialog)
{
    dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// Xlib's error handler gets no user data, so its finding has to go into a global.
bool g_grabRefused = false;

int noteRefusal(Display*, XErrorEvent* error)
{
    // BadAccess is what the server reports when another client holds the grab; other errors are
    // swallowed without counting as a refusal.
    g_grabRefused = g_grabRefused || error->error_code == BadAccess;
    return 0;
}

// Whether another X client can grab the key now.
bool otherClientCanGrab(KeySym key, unsigned int modifiers)
{
    // A connection of its own is needed, as a client may repeat its own grabs without an error.
    Display* other = XOpenDisplay(nullptr);
    if (!other)
        return false;
    g_grabRefused = false;
    // Without this handler a refused grab would end the process, which is what Xlib does by
    // default.
    XErrorHandler previous = XSetErrorHandler(noteRefusal);
    XGrabKey(other, XKeysymToKeycode(other, key), modifiers, DefaultRootWindow(other), True, GrabModeAsync,
             GrabModeAsync);
    // Grab errors come back later. Waiting for the server here makes sure the error has arrived
    // before the old handler returns and the flag is read.
    XSync(other, False);
    XSetErrorHandler(previous);
    // Closing the connection also gives up the grab, so the check leaves nothing taken.
    XCloseDisplay(other);
    return !g_grabRefused;
}

Hotkey hotkeyFrom(const QString& text)
{
    Hotkey hotkey;
    hotkey.fromString(text);
    return hotkey;
}

} // namespace

class TestSetHotkeyDlg : public QObject
{
    Q_OBJECT
private slots:
    void formListsTheModifiersInOrder()
    {
        SetHotkeyDlg dialog;
        QCOMPARE(dialog.objectName(), QString("SetHotkeyDlg"));
        QCOMPARE(dialog.windowTitle(), QString("Hotkey"));
        QListWidget* list = modifierList(dialog);
        QCOMPARE(list->count(), 4);
        const QStringList names{"Alt", "Ctrl", "Shift", "Super"};
        // Each row carries one bit, so a set of modifiers is the sum: Ctrl and Super make 2 + 8 =
        // 10.
        const QList<int> bits{1, 2, 4, 8};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(list->item(i)->text(), names[i]);
            QCOMPARE(list->item(i)->data(Qt::UserRole).toInt(), bits[i]);
            QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
        }
        QVERIFY(qobject_cast<QT_EXT::LineEditEx*>(keyEdit(dialog)));
        QCOMPARE(keyEdit(dialog)->maxLength(), 1);
    }

    void setHotkeyShowsItsModifiersAndKey()
    {
        SetHotkeyDlg dialog;
        // The lower-case q must come out as Q in the key field.
        dialog.setHotkey(hotkeyFrom("Ctrl+Super+q"));
        QCOMPARE(checkedNames(dialog), (QStringList{"Ctrl", "Super"}));
        QCOMPARE(keyEdit(dialog)->text(), QString("Q"));
    }

    void keyEditHoldsOneUpperCaseCharacter()
    {
        SetHotkeyDlg dialog;
        dialog.show();
        // The length limit of 1 drops the b, and the a is turned into a capital.
        QTest::keyClicks(keyEdit(dialog), "ab");
        QCOMPARE(keyEdit(dialog)->text(), QString("A"));
    }

    void okWithoutModifiersKeepsTheHotkey()
    {
        SetHotkeyDlg dialog;
        dialog.setHotkey(hotkeyFrom("Alt+M"));
        // The M stays in the key field, but a key without modifiers is no new hotkey: OK still
        // closes the dialog and the old one remains.
        modifierList(dialog)->item(0)->setCheckState(Qt::Unchecked);
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.hotkey().text(), QString("Alt+M"));
    }

    void clearThenOkLeavesAnEmptyHotkey()
    {
        SetHotkeyDlg dialog;
        dialog.setHotkey(hotkeyFrom("Alt+M"));
        dialog.findChild<QPushButton*>("btClear")->click();
        QVERIFY(checkedNames(dialog).isEmpty());
        QVERIFY(keyEdit(dialog)->text().isEmpty());
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Unlike a key left without modifiers, clearing both parts does replace the old hotkey.
        QVERIFY(dialog.hotkey().isEmpty());
    }

    void acceptedHotkeyIsRegisteredOnlyForTheTest()
    {
        if (!QX11Info::isPlatformX11())
            QSKIP("Xvfb could not start");
        SetHotkeyDlg dialog;
        dialog.show();
        check(dialog, 1);
        check(dialog, 2);
        QTest::keyClicks(keyEdit(dialog), "j");
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.hotkey().text(), QString("Ctrl+Shift+J"));

        // Given back at once: another program can take the combination now.
        QVERIFY(otherClientCanGrab(XK_j, ControlMask | ShiftMask));
    }

    void refusedHotkeySaysSoAndStaysOpen()
    {
        if (!QX11Info::isPlatformX11())
            QSKIP("Xvfb could not start");
        Display* other = XOpenDisplay(nullptr);
        QVERIFY(other);
        // Takes Alt+K before the dialog tries to; Mod1Mask is the Alt modifier here.
        XGrabKey(other, XKeysymToKeycode(other, XK_k), Mod1Mask, DefaultRootWindow(other), True, GrabModeAsync,
                 GrabModeAsync);
        // Sends the grab and waits until the server has handled it. Left in the buffer, it could
        // come after the dialog's own attempt, which would then succeed.
        XSync(other, False);

        // Set up before the click, because the message box comes up during it.
        TestSupport::ModalBoxHelper boxes;
        SetHotkeyDlg dialog;
        dialog.show();
        check(dialog, 0);
        QTest::keyClicks(keyEdit(dialog), "k");
        clickOk(dialog);
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.boxes().first().text,
                 QString("Failed to register hotkey (probably registered by another application)"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(checkedNames(dialog), QStringList{"Alt"});
        QCOMPARE(keyEdit(dialog)->text(), QString("K"));
        // The choice stays on screen for another try, but the refused combination must not become
        // the dialog's hotkey.
        QVERIFY(dialog.hotkey().isEmpty());
        XCloseDisplay(other);
    }
};

VELMORA_TEST_MAIN_X11(TestSetHotkeyDlg)
#include "test_sethotkeydlg.moc"
