/*
 * Exercises a modal list of found track files and the file it hands back. Before each test, init()
 * refills the shared m_tracks from three hand-made maps; each test fills a dialog of its own from
 * it and reads the result from the list widget or selectedFile(). Where exec() is run, the user's
 * action is queued first, because exec() returns only when the dialog is finished.
 */
#include "player/music/tracksdlg.h"
#include "tests/support/testmain.h"

#include <QListWidget>

namespace {

QVariantMap file(const QString& artist, const QString& title, int seconds)
{
    // The length travels as text in whole seconds: 225 is listed as 03:45, and 3605, which passes
    // the hour, as 01:00:05.
    return {{QStringLiteral("artist"), artist},
            {QStringLiteral("title"), title},
            {QStringLiteral("duration"), QString::number(seconds)},
            {QStringLiteral("url"), QStringLiteral("http://files.test/") + title}};
}

QStringList entries(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

} // namespace

// The choice among the files the track-file search found for a song.
class TestTracksDlg : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_tracks.clear();
        m_tracks.parseTrackFiles(QVariantList({file("A", "One", 225), file("B", "Two", 3605), file("C", "Three", 9)}));
    }

    void theFilesAreListedInResultOrderWithTheirLength()
    {
        TracksDlg dialog;
        dialog.fillTrackFiles(&m_tracks);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Tracks"));
        QCOMPARE(entries(dialog.trackList()),
                 QStringList({"A - One - 03:45", "B - Two - 01:00:05", "C - Three - 00:09"}));
        // A second fill must replace the entries; appending would give 6.
        dialog.fillTrackFiles(&m_tracks);
        QCOMPARE(dialog.trackList()->count(), 3);
    }

    void activatingAnEntryAcceptsWithItsFile()
    {
        TracksDlg dialog;
        dialog.fillTrackFiles(&m_tracks);
        QListWidget* list = dialog.trackList();
        // Fires once exec() runs its event loop. With the dialog as context, it can't fire after
        // the dialog is gone.
        QTimer::singleShot(0, &dialog, [list] {
            list->setCurrentRow(1);
            QTest::keyClick(list, Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedFile(), m_tracks.trackFileAt(1));
    }

    void closingWithoutAChoiceSelectsNothing()
    {
        TracksDlg dialog;
        dialog.fillTrackFiles(&m_tracks);
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!dialog.selectedFile());
    }

private:
    LastFMTracks m_tracks {nullptr};
};

VELMORA_TEST_MAIN(TestTracksDlg)
#include "test_tracksdlg.moc"
