/*
 * Checks how a hotkey is read from text such as "Ctrl+Alt+Del", held as modifier bits plus one
 * virtual key, and written back as text. Reading takes known modifier names from the left and then
 * the first character of the next piece as the key. Further tests cover copying, clearing, key
 * names and a registration that fails. The id is kept apart from the text, so reading a text
 * leaves it unchanged.
 */
#include "qtextlib/hotkey.h"
#include "tests/support/testmain.h"

namespace {

// Each modifier has a bit of its own, so they combine with |: kCtrl | kAlt is 3. The values match
// the MOD_ constants of the Windows API.
constexpr int kAlt = 1;
constexpr int kCtrl = 2;
constexpr int kShift = 4;
constexpr int kWin = 8;

} // namespace

class TestHotkey : public QObject
{
    Q_OBJECT
private slots:
    void textsAreRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::newRow("Win+S") << "Win+S" << kWin << int('S');
        // "Del" is not a modifier, so its first letter D becomes the key; the Delete key itself is
        // not meant by this text.
        QTest::newRow("Ctrl+Alt+Del") << "Ctrl+Alt+Del" << (kCtrl | kAlt) << int('D');
        QTest::newRow("Control+Shift+1") << "Control+Shift+1" << (kCtrl | kShift) << int('1');
        QTest::newRow("layout's Windows key name") << "Super+S" << kWin << int('S');
        // Nothing follows the plus, so the key stays 0, the value for no key.
        QTest::newRow("ends in plus") << "Ctrl+" << kCtrl << 0;
        QTest::newRow("single letter") << "S" << 0 << int('S');
        QTest::newRow("blank instead of plus") << "Ctrl S" << kCtrl << int('S');
        // "Ctrl" followed by a blank and a plus is not recognised as a modifier, so its first
        // letter becomes the key and the S is never reached.
        QTest::newRow("blank before plus") << "Ctrl +S" << 0 << int('C');
        // Blanks in front of a piece are skipped, and the small x is stored as the key X.
        QTest::newRow("blanks before pieces") << " Alt+ Shift+ x" << (kAlt | kShift) << int('X');
        // The empty piece between the two plus signs is passed over and does not end the reading.
        QTest::newRow("doubled plus") << "Alt++Q" << kAlt << int('Q');
        QTest::newRow("names are case-sensitive") << "ctrl+S" << 0 << int('C');
        // "Foo" is unknown, so F becomes the key; the Shift and K behind it are ignored.
        QTest::newRow("unknown piece ends the modifiers") << "Alt+Foo+Shift+K" << kAlt << int('F');
        // The two bytes are ü in UTF-8. A character for which no key is found gives -1, which
        // differs from 0 for no key at all.
        QTest::newRow("character without a key") << QString::fromUtf8("Alt+\xc3\xbc") << kAlt << -1;
        // For punctuation the key is not the character code: the comma is 0x2C as a character but
        // 0xBC as a virtual key.
        QTest::newRow("punctuation") << "Ctrl+," << kCtrl << 0xBC;
        QTest::newRow("empty") << "" << 0 << 0;
    }

    void textsAreRead()
    {
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(int, key);
        QT_EXT::Hotkey hotkey;
        // The id is set first so that the last check can show that fromString() leaves it alone.
        hotkey.setId(42);
        hotkey.fromString(text);
        QCOMPARE(hotkey.modifiers(), modifiers);
        QCOMPARE(hotkey.key(), key);
        QCOMPARE(hotkey.id(), 42);
    }

    void hotkeysAreWritten_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("Alt and Shift") << (kAlt | kShift) << int('S') << "Alt+Shift+S";
        // The order in the text is fixed as Alt, Ctrl, Shift, Super, whatever the order in which
        // the bits were combined.
        QTest::newRow("all four in order") << (kWin | kShift | kCtrl | kAlt) << int('1') << "Alt+Ctrl+Shift+Super+1";
        QTest::newRow("key alone") << 0 << int('Q') << "Q";
        // The trailing plus is kept when there is no key, and reading "Ctrl+" gives the same
        // modifier and key 0 again.
        QTest::newRow("modifier alone") << kCtrl << 0 << "Ctrl+";
        QTest::newRow("punctuation") << kCtrl << 0xBC << "Ctrl+,";
    }

    void hotkeysAreWritten()
    {
        QFETCH(int, modifiers);
        QFETCH(int, key);
        QFETCH(QString, text);
        QT_EXT::Hotkey hotkey;
        hotkey.setModifiers(modifiers);
        hotkey.setKey(key);
        QCOMPARE(hotkey.text(), text);

        // Reads the text into a fresh object, so whatever is written must also be understood by
        // fromString().
        QT_EXT::Hotkey readBack;
        readBack.fromString(text);
        QCOMPARE(readBack.modifiers(), modifiers);
        QCOMPARE(readBack.key(), key);
    }

    void copiesTakeEveryFieldButNoParent()
    {
        QObject owner;
        QT_EXT::Hotkey hotkey(&owner);
        hotkey.fromString("Ctrl+K");
        hotkey.setId(5);
        const QT_EXT::Hotkey copy(hotkey);
        QCOMPARE(copy.text(), QString("Ctrl+K"));
        QCOMPARE(copy.id(), 5);
        // QObject parents delete their children, so a copy that took over the parent would gain an
        // owner it was not created for.
        QVERIFY(!copy.parent());
        QT_EXT::Hotkey assigned;
        assigned = hotkey;
        QCOMPARE(assigned.id(), 5);
        QCOMPARE(assigned.modifiers(), kCtrl);
    }

    void clearAndEmptiness()
    {
        QT_EXT::Hotkey hotkey;
        QVERIFY(hotkey.isEmpty());
        hotkey.fromString("Win+S");
        hotkey.setId(3);
        // With false only key and modifiers are reset. The id 3 remains, and because of it the
        // hotkey does not count as empty.
        hotkey.clear(false);
        QCOMPARE(hotkey.key(), 0);
        QCOMPARE(hotkey.modifiers(), 0);
        QVERIFY(!hotkey.isEmpty());
        hotkey.clear(true);
        QVERIFY(hotkey.isEmpty());
    }

    void keyFromTextTakesTheFirstCharacter()
    {
        QT_EXT::Hotkey hotkey;
        hotkey.setKeyFromText("Mx");
        QCOMPARE(hotkey.key(), int('M'));
        hotkey.setKeyFromText(QString());
        // An empty text leaves the earlier key in place, whereas keyFromChar() answers an empty
        // text with 0.
        QCOMPARE(hotkey.key(), int('M'));
        QCOMPARE(QT_EXT::Hotkey::keyFromChar(QString()), 0);
        QCOMPARE(QT_EXT::Hotkey::keyText(0), QString());
    }

    void extendedKeys_data()
    {
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<bool>("extended");
        QTest::newRow("Page Up") << 33 << true;
        QTest::newRow("Down") << 40 << true;
        QTest::newRow("Insert") << 45 << true;
        QTest::newRow("Delete") << 46 << true;
        QTest::newRow("Windows key") << 91 << true;
        // Space, 32, lies directly below Page Up, 33, so this row guards the lower edge of that
        // group of keys.
        QTest::newRow("Space") << 32 << false;
        QTest::newRow("letter") << int('A') << false;
    }

    void extendedKeys()
    {
        QFETCH(int, virtualKey);
        QFETCH(bool, extended);
        QCOMPARE(QT_EXT::Hotkey::isExtendedKey(virtualKey), extended);
    }

    void namesOfKeys()
    {
        QCOMPARE(QT_EXT::Hotkey::keyName(33), QString("Page Up"));
        QCOMPARE(QT_EXT::Hotkey::keyName(91), QString("Super"));
        // A code without a name falls back to the character with that number, so the result is not
        // empty.
        QCOMPARE(QT_EXT::Hotkey::keyName(0xFF), QString(QChar(0xFF)));
        QCOMPARE(QT_EXT::Hotkey::modifiersText(kAlt | kWin), QString("Alt+Super"));
    }

    void registrationFailsWithoutAnXDisplay()
    {
        QWidget window;
        QT_EXT::Hotkey hotkey;
        hotkey.fromString("Ctrl+Shift+F");
        // The hotkey has modifiers and a key, and the window exists, so an incomplete request
        // cannot be the reason for the failure.
        QVERIFY(!hotkey.registerHotkey(&window));
        // Must be tolerated although nothing was registered; nothing is compared here, so only a
        // crash would show a problem.
        hotkey.unregisterHotkey(&window);
    }
};

VELMORA_TEST_MAIN(TestHotkey)
#include "test_hotkey.moc"
