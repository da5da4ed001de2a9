/*
 * Checks how a page turns the MP3 encoder's argument text into two lists and back into text.
 * setParams puts a text in and params gives it out; in between, the tests work the mode list
 * cbType and the value list cbBitrate by keyboard. The mode decides what the value list and its
 * label hold, so a mode has to be chosen before a value.
 */
#include "player/dialogs/mp3encodingpage.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QLabel>

namespace {

QComboBox* combo(Mp3EncodingPage& page, const char* name)
{
    return page.findChild<QComboBox*>(name);
}

// As a user with the keyboard: from the first item down to the wanted one.
void choose(QComboBox* box, const QVariant& data)
{
    // findData gives -1 for data the list does not hold. The keys then go by index, so the data
    // numbers need not follow the order of the items.
    const int wanted = box->findData(data);
    QVERIFY(wanted >= 0);
    // Home makes the starting point the same whatever was shown before. It can change the current
    // item on the way, and the page reacts to that as to any choice.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < wanted; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), wanted);
}

QStringList itemTexts(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// The MP3 encoder's arguments: what the lists show for a stored text, and
// that only the user's choice changes the text.
class TestMp3EncodingPage : public QObject
{
    Q_OBJECT
private slots:
    void aStoredTextShowsAndComesBackUntouched_data()
    {
        // A value of -1 means that the second list shows no item, as for 200, which is not among
        // the listed bitrates.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("value");
        QTest::newRow("default") << "--cbr -b128" << "CBR" << 128;
        QTest::newRow("highest bitrate") << "--cbr -b320" << "CBR" << 320;
        QTest::newRow("variable") << "--vbr-new -V4 -b0 -B0" << "VBR" << 4;
        QTest::newRow("bitrate not listed") << "--cbr -b200" << "CBR" << -1;
        QTest::newRow("average bitrate") << "--abr 160" << "" << -1;
        QTest::newRow("empty") << "" << "VBR" << 0;
    }

    void aStoredTextShowsAndComesBackUntouched()
    {
        QFETCH(QString, stored);
        QFETCH(QString, mode);
        QFETCH(int, value);
        Mp3EncodingPage page;
        page.setParams(stored);
        QCOMPARE(combo(page, "cbType")->currentText(), mode);
        const QVariant shown = combo(page, "cbBitrate")->currentData();
        // An invalid variant would turn into 0, which is also a real quality, so it is mapped to
        // -1.
        QCOMPARE(shown.isValid() ? shown.toInt() : -1, value);
        // Showing a text must not rewrite it, even where the lists cannot express it.
        QCOMPARE(page.params(), stored);
    }

    void theUsersChoiceIsWrittenAndReadBack_data()
    {
        // The mode is the item's data, not its index: 2 is CBR and 3 is VBR, though VBR stands
        // first in the list.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("params");
        QTest::newRow("constant 320") << "--cbr -b128" << 2 << 320 << "--cbr -b320";
        QTest::newRow("variable 4") << "--cbr -b128" << 3 << 4 << "--vbr-new -V4 -b0 -B0";
        QTest::newRow("back to 128") << "--cbr -b320" << 2 << 128 << "--cbr -b128";
        QTest::newRow("unlisted bitrate replaced") << "--cbr -b200" << 2 << 256 << "--cbr -b256";
        QTest::newRow("average bitrate replaced") << "--abr 160" << 2 << 192 << "--cbr -b192";
        QTest::newRow("empty replaced") << "" << 3 << 9 << "--vbr-new -V9 -b0 -B0";
    }

    void theUsersChoiceIsWrittenAndReadBack()
    {
        QFETCH(QString, stored);
        QFETCH(int, mode);
        QFETCH(int, value);
        QFETCH(QString, params);
        Mp3EncodingPage page;
        page.setParams(stored);
        // The mode comes first because changing it fills the value list anew and would drop a
        // value chosen earlier.
        choose(combo(page, "cbType"), mode);
        choose(combo(page, "cbBitrate"), value);
        QCOMPARE(page.params(), params);
        // A second page reads the written text, which shows that the text alone carries the
        // choice.
        Mp3EncodingPage again;
        again.setParams(params);
        QCOMPARE(combo(again, "cbType")->currentData().toInt(), mode);
        QCOMPARE(combo(again, "cbBitrate")->currentData().toInt(), value);
        QCOMPARE(again.params(), params);
    }

    // Picking the shown mode again over an unlisted bitrate gives a listed one.
    void aModePickedAgainTakesTheFirstListedValue()
    {
        Mp3EncodingPage page;
        page.setParams("--cbr -b200");
        // CBR is the second item, so the keys go Home to VBR and Down to CBR again. Coming back
        // fills the list anew, and its first entry, 128, takes the place of 200.
        choose(combo(page, "cbType"), 2);
        QCOMPARE(page.params(), QString("--cbr -b128"));
    }

    void theListsFollowTheMode()
    {
        Mp3EncodingPage page;
        auto* label = page.findChild<QLabel*>("lblBitrate");
        QCOMPARE(itemTexts(combo(page, "cbType")), (QStringList{"VBR", "CBR"}));
        QCOMPARE(label->text(), QString("Quality"));
        const QStringList qualities = itemTexts(combo(page, "cbBitrate"));
        QCOMPARE(qualities.size(), 10);
        QCOMPARE(qualities.first(), QString("0 (lowest)"));
        // Only the two ends carry a word; the qualities between them are bare numbers.
        QCOMPARE(qualities.at(5), QString("5"));
        QCOMPARE(qualities.last(), QString("9 (highest)"));
        // A stored text switches the lists as a choice does. The bitrates run from 128 to 320 in
        // steps of 32, which makes seven.
        page.setParams("--cbr -b128");
        QCOMPARE(label->text(), QString("Bitrate"));
        QCOMPARE(itemTexts(combo(page, "cbBitrate")),
                 (QStringList{"128 kbps", "160 kbps", "192 kbps", "224 kbps", "256 kbps", "288 kbps", "320 kbps"}));
        // A name that is neither VBR nor CBR leaves no values and no label.
        page.slot_typeIndexChanged(QString());
        QCOMPARE(combo(page, "cbBitrate")->count(), 0);
        QCOMPARE(label->text(), QString());
    }
};

VELMORA_TEST_MAIN(TestMp3EncodingPage)
#include "test_mp3encodingpage.moc"
