/*
 * Builds real lyrics dialogs and checks the form, the way that text or a stream takes into the one
 * LyricsPanel inside, and the size handed from a closed window to the next. The program folder and
 * the settings are set up once, before the first dialog exists.
 */
#include "player/dialogs/lyricsdlg.h"
#include "player/dialogs/lyricspanel.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"

#include <QtTest>

// The lyrics window: its form, the text or stream it is given, and the
// geometry it keeps.
class TestLyricsDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set before the first use of the settings on the next line, so that they start with this
        // folder.
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        AppSettings::instance();
    }

    void theFormHoldsOneLyricsPanel()
    {
        LyricsDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Lyrics"));
        QCOMPARE(dialog.size(), QSize(405, 554));
        const QList<LyricsPanel*> panels = dialog.findChildren<LyricsPanel*>();
        QCOMPARE(panels.size(), 1);
        QCOMPARE(panels.first()->objectName(), QStringLiteral("tbLyrics"));
        // The dialog is never shown here, and a style sheet's font reaches a widget only when it
        // is polished.
        panels.first()->ensurePolished();
        QCOMPARE(panels.first()->font().pointSize(), 9);
    }

    void theTextOrTheStreamsLyricsAreShown()
    {
        LyricsDlg dialog;
        auto* panel = dialog.findChild<LyricsPanel*>(QStringLiteral("tbLyrics"));
        // The text is taken as HTML, so the tags are gone from the plain text.
        dialog.setHtml(QStringLiteral("<i>Station</i> words"));
        QCOMPARE(panel->toPlainText(), QStringLiteral("Station words"));
        AppStream stream;
        stream.GetSong().SetLyrics(QStringLiteral("Oh sinnerman"));
        dialog.setStream(&stream);
        QCOMPARE(panel->toPlainText(), QStringLiteral("Oh sinnerman"));
        QCOMPARE(panel->stream(), &stream);
    }

    void theGeometryIsKeptForTheNextWindow()
    {
        {
            // The inner scope destroys this dialog before the next one is built. 300x420 differs
            // from the form's 405x554, so the size found later can't be the default.
            LyricsDlg dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.resize(300, 420);
            QTRY_COMPARE(dialog.size(), QSize(300, 420));
            dialog.close();
        }
        LyricsDlg again;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QTRY_COMPARE(again.size(), QSize(300, 420));
    }
};

VELMORA_TEST_MAIN(TestLyricsDlg)
#include "test_lyricsdlg.moc"
