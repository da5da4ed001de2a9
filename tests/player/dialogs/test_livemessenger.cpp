/*
 * Sets a text in the LiveMessenger dialog, presses its test button and compares the preview with a
 * description of each placeholder. The text is also read back through string(), which returns it
 * trimmed but with the placeholders still in place. A second test checks the form's controls by
 * object name.
 */
#include "player/dialogs/livemessenger.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

// The messenger text dialog: the text comes back trimmed, and Show
// previews it with the placeholders described.
class TestLiveMessenger : public QObject
{
    Q_OBJECT
private slots:
    void showPreviewsThePlaceholdersByTheirMeaning_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("preview");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("every placeholder") << "%track% on %station% (%url%)"
                                           << "Artist - Song title on Station name (Station URL)";
        // All occurrences are replaced, not just the first.
        QTest::newRow("twice") << "%station%/%station%" << "Station name/Station name";
        // Placeholders match by exact case, so this text passes through unchanged.
        QTest::newRow("other letter case stays") << "%STATION%" << "%STATION%";
        // The blanks at both ends go, while those between the words stay.
        QTest::newRow("blanks around go") << "  now %track%  " << "now Artist - Song title";
    }

    void showPreviewsThePlaceholdersByTheirMeaning()
    {
        QFETCH(QString, text);
        QFETCH(QString, preview);
        LiveMessenger dialog;
        dialog.setString(text);
        dialog.findChild<QPushButton*>("btTest")->click();
        QCOMPARE(dialog.previewText(), preview);
        // The preview must not alter the text itself: "%track%" stays "%track%" here.
        QCOMPARE(dialog.string(), text.trimmed());
    }

    void theFormHasItsFieldsAndTheHelpTable()
    {
        LiveMessenger dialog;
        QCOMPARE(dialog.windowTitle(), QString("Live Messenger String"));
        QVERIFY(dialog.findChild<QLineEdit*>("leString"));
        QCOMPARE(dialog.findChild<QDialogButtonBox*>("buttonBox")->standardButtons(),
                 QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QVERIFY(dialog.findChild<QLabel*>("lblHelp")->text().contains("%station%"));
        // The preview label starts empty and is filled only on request.
        QVERIFY(dialog.findChild<QLabel*>("lblTest")->text().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestLiveMessenger)
#include "test_livemessenger.moc"
