/*
 * Puts real QPushButtons through setButtonAccelerators and compares the texts they end up with.
 * The table builds new buttons for each row and reads the texts back in list order. The two tests
 * after it pass one button twice and call one object twice, to fix how long a letter counts as
 * taken.
 */
#include "qtextlib/buttonutils.h"
#include "tests/support/testmain.h"

#include <QPushButton>

using QT_EXT::ButtonUtils;

class TestButtonUtils : public QObject
{
    Q_OBJECT
private slots:
    void acceleratorsAreUniquePerCall_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first free letter") << QStringList{"Save", "Search"} << QStringList{"&Save", "S&earch"};
        QTest::newRow("own accelerator kept while free") << QStringList{"&Open", "&Options"} << QStringList{"&Open", "O&ptions"};
        QTest::newRow("letters compare without case") << QStringList{"Copy", "copy"} << QStringList{"&Copy", "c&opy"};
        // S belongs to the first button, so "&Se&nd" comes down to "Send" and then gets its first
        // free letter, e.
        QTest::newRow("taken letter loses every ampersand") << QStringList{"&Save", "&Se&nd"} << QStringList{"&Save", "S&end"};
        QTest::newRow("escaped ampersand is no accelerator") << QStringList{"Tom && Jerry"} << QStringList{"&Tom && Jerry"};
        QTest::newRow("blanks are skipped") << QStringList{"A", "a b"} << QStringList{"&A", "a &b"};
        QTest::newRow("spaces only get none") << QStringList{"   "} << QStringList{"   "};
        QTest::newRow("digits and punctuation qualify") << QStringList{"ab", "ab.1"} << QStringList{"&ab", "a&b.1"};
        QTest::newRow("last character accelerator honoured") << QStringList{"Sav&e", "Edit"} << QStringList{"Sav&e", "E&dit"};
        // Both letters of the third text are taken by then, so it stays without an accelerator.
        QTest::newRow("nothing free") << QStringList{"ab", "ba", "ab"} << QStringList{"&ab", "&ba", "ab"};
        QTest::newRow("empty list") << QStringList() << QStringList();
    }

    void acceleratorsAreUniquePerCall()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        // The list below holds bare pointers, so this vector has to live until the texts have been
        // compared.
        std::vector<std::unique_ptr<QPushButton>> owned;
        QList<QAbstractButton*> buttons;
        for (const QString& text : texts) {
            owned.push_back(std::make_unique<QPushButton>(text));
            buttons.append(owned.back().get());
        }
        ButtonUtils().setButtonAccelerators(buttons);
        QStringList result;
        for (QAbstractButton* b : buttons)
            result.append(b->text());
        QCOMPARE(result, expected);
    }

    void buttonListedTwiceChangesOnce()
    {
        QPushButton button("Play");
        // The second visit must not find the button's own P taken and move on to "P&lay".
        ButtonUtils().setButtonAccelerators({&button, &button});
        QCOMPARE(button.text(), QString("&Play"));
    }

    void lettersAreLocalToOneCall()
    {
        QPushButton first("Play");
        QPushButton second("Pause");
        ButtonUtils utils;
        utils.setButtonAccelerators({&first});
        // Letters carried over from the first call would make this "P&ause", as P went to "Play".
        utils.setButtonAccelerators({&second});
        QCOMPARE(second.text(), QString("&Pause"));
    }
};

VELMORA_TEST_MAIN(TestButtonUtils)
#include "test_buttonutils.moc"
