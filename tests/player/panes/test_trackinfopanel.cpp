/*
 * Shows a panel and checks that the lyrics frame covers it completely at both sizes tried, and
 * that the clearing calls empty the text while the cover and stop calls leave text and widgets
 * alone.
 */
#include "player/dialogs/lyricspanel.h"
#include "player/panes/trackinfopanel.h"
#include "tests/support/testmain.h"

#include <QTest>

// The lyrics of the playing song, the whole of the panel.
class TestTrackInfoPanel : public QObject
{
    Q_OBJECT
private slots:
    void theLyricsFillThePanel()
    {
        TrackInfoPanel panel;
        panel.resize(300, 200);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.lyricsFrame()->geometry(), QRect(0, 0, 300, 200));
        // Both sides change, and a shown widget lays out its children through the event loop, so
        // the new geometry is awaited.
        panel.resize(120, 340);
        QTRY_COMPARE(panel.lyricsFrame()->geometry(), QRect(0, 0, 120, 340));
    }

    void clearingEmptiesTheLyricsAndCoverCallsChangeNothing()
    {
        TrackInfoPanel panel;
        panel.lyricsFrame()->setPlainText(QStringLiteral("Some words"));
        QCOMPARE(panel.lyricsText(), QStringLiteral("Some words"));
        // The list holds pointers, so comparing it later also notices a child that was replaced.
        const QList<QWidget*> children = panel.findChildren<QWidget*>();
        QPixmap cover(10, 10);
        panel.setCoverArt(&cover);
        panel.setCoverPixmap(cover);
        panel.showCoverArt();
        panel.stopLyrics();
        QCOMPARE(panel.findChildren<QWidget*>(), children);
        QCOMPARE(panel.lyricsText(), QStringLiteral("Some words"));
        panel.clear();
        QVERIFY(panel.lyricsText().isEmpty());
        panel.lyricsFrame()->setPlainText(QStringLiteral("More"));
        panel.clearLyrics();
        QVERIFY(panel.lyricsText().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestTrackInfoPanel)
#include "test_trackinfopanel.moc"
