/*
 * Checks the tables that turn characters into virtual keys, and virtual keys into names, typed
 * text and X key symbols. The codes are the Windows ones, while the symbols are those an X grab
 * needs. A key or character without an entry gives -1, an empty string or 0, depending on the
 * function asked.
 */
#include "platform/win/keyboardlayout.h"
#include "tests/support/testmain.h"

#include <X11/keysym.h>

class TestKeyboardLayout : public QObject
{
    Q_OBJECT
private slots:
    void charactersGiveTheirKeyAndShiftState_data()
    {
        QTest::addColumn<QChar>("character");
        QTest::addColumn<int>("result");
        QTest::newRow("lower-case letter") << QChar('s') << 0x53;
        // The low byte is the key and 0x100 means Shift: S is 0x53, so the capital gives 0x153 and
        // the small letter plain 0x53.
        QTest::newRow("upper-case letter needs Shift") << QChar('S') << 0x153;
        QTest::newRow("digit") << QChar('1') << 0x31;
        QTest::newRow("shifted digit") << QChar('!') << 0x131;
        QTest::newRow("comma") << QChar(',') << 0xBC;
        // The same sum with the equals key: 0xBB plus 0x100.
        QTest::newRow("plus is Shift and equals") << QChar('+') << 0x1BB;
        QTest::newRow("slash of the main block") << QChar('/') << 0xBF;
        QTest::newRow("blank") << QChar(' ') << 0x20;
        QTest::newRow("no key on the layout") << QChar(0x00FC) << -1;
    }

    void charactersGiveTheirKeyAndShiftState()
    {
        QFETCH(QChar, character);
        QFETCH(int, result);
        QCOMPARE(Win::vkKeyScan(character), result);
    }

    void keysAreNamedByScanCode_data()
    {
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<QString>("name");
        QTest::newRow("Alt") << 18 << false << "Alt";
        QTest::newRow("Ctrl") << 17 << false << "Ctrl";
        QTest::newRow("Shift") << 16 << false << "Shift";
        QTest::newRow("Windows key is Super") << 91 << true << "Super";
        QTest::newRow("letter") << int('S') << false << "S";
        QTest::newRow("digit") << int('1') << false << "1";
        QTest::newRow("function key") << 0x7B << false << "F12";
        QTest::newRow("Page Up") << 0x21 << true << "Page Up";
        // Page Up shares its scan code with the 9 of the number pad. Only the extended bit tells
        // them apart, so without it the pad's name comes out.
        QTest::newRow("Page Up without extended bit") << 0x21 << false << "Num 9";
        QTest::newRow("punctuation") << 0xBC << false << ",";
        QTest::newRow("unknown key") << 0xFF << false << "";
    }

    void keysAreNamedByScanCode()
    {
        QFETCH(int, virtualKey);
        QFETCH(bool, extended);
        QFETCH(QString, name);
        // Bit 8 marks an extended key. The shift by 16 puts the scan code where keyNameText reads
        // it, so the mark ends up as bit 24.
        const int scanCode = Win::mapVirtualKey(virtualKey) | (extended ? 0x100 : 0);
        QCOMPARE(Win::keyNameText(scanCode << 16), name);
    }

    void keysTypeTheirUnshiftedCharacter_data()
    {
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << int('S') << "s";
        QTest::newRow("digit") << int('7') << "7";
        QTest::newRow("minus") << 0xBD << "-";
        QTest::newRow("arrow types nothing") << 0x25 << "";
    }

    void keysTypeTheirUnshiftedCharacter()
    {
        QFETCH(int, virtualKey);
        QFETCH(QString, text);
        QCOMPARE(Win::keyCharacter(virtualKey), text);
    }

    void keySymbolsForGrabs()
    {
        // The letter's symbol is the lower-case one, as a grab is for the key and not for the
        // shifted character. The casts give both sides of QCOMPARE the same type.
        QCOMPARE(Win::keySymbol('S'), static_cast<unsigned long>(XK_s));
        QCOMPARE(Win::keySymbol('0'), static_cast<unsigned long>(XK_0));
        QCOMPARE(Win::keySymbol(0x70), static_cast<unsigned long>(XK_F1));
        QCOMPARE(Win::keySymbol(0x2E), static_cast<unsigned long>(XK_Delete));
        // 0 is X's NoSymbol, the answer for a key that has none.
        QCOMPARE(Win::keySymbol(0xFF), 0ul);
    }
};

VELMORA_TEST_MAIN(TestKeyboardLayout)
#include "test_keyboardlayout.moc"
