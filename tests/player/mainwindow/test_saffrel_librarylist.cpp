/*
 * Checks the list of open streams with real Saffrel windows whose stations play from a local radio
 * server. A case builds its own window, makes it the main one and opens stations in it; most then
 * fill a separate TreeLibrary through syncStreams, so that they decide when the list is brought up
 * to date. Results are read from the rows, from the pixels of a single painted row, or from the
 * window's current stream after a mouse or wheel event. The radio server and the application
 * settings are shared by all cases, the windows and lists are not.
 */
#include "bassqt/song.h"
#include "player/panes/treelibrary.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;

namespace {

// Paints one row by itself, without the view's background.
class PaintedLibrary : public TreeLibrary
{
public:
    using TreeLibrary::boldFont;
    // drawRow is protected, hence the subclass. The style option is built by hand with the whole
    // image as its rectangle, so the image size decides the row size and no selection or hover
    // state gets in.
    void paintRow(QTreeWidgetItem* row, QImage* image) const
    {
        QPainter painter(image);
        QStyleOptionViewItem option;
        option.rect = image->rect();
        drawRow(&painter, option, indexFromItem(row));
    }
    // The row painted on a grey background of its own.
    QImage paintedRow(QTreeWidgetItem* row) const
    {
        QImage image = greyRow();
        paintRow(row, &image);
        return image;
    }
    static QImage greyRow()
    {
        // Mid grey differs from black and white text and from the Qt::gray line at the top of a
        // row, so anything painted stands out. The height of 120 equals the size hint the rows
        // give.
        QImage image(200, 120, QImage::Format_ARGB32);
        image.fill(qRgb(128, 128, 128));
        return image;
    }
};

} // namespace

// The list of open streams inside the window: its rows follow the open
// streams, a click or the wheel switches streams, and a row whose stream
// closed before the next synchronisation is neither painted nor used.
class TestSaffrelLibraryList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // The cases open up to three stations in one window and need them all to stay open.
        AppSettings::instance().SetMultipleStreams(true);
    }
    void cleanupTestCase() { m_world.reset(); }

    void twoStreamsGiveTwoRowsInAddOrderAndARefreshFillsBoth()
    {
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 2);
        QCOMPARE(streams.size(), 2);
        // This is the window's own list, which the window has to fill itself: the case never calls
        // syncStreams on it.
        TreeLibrary* list = window.libraryTree;
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(TreeLibrary::streamOfRow(list->topLevelItem(0)), streams.at(0));
        QCOMPARE(TreeLibrary::streamOfRow(list->topLevelItem(1)), streams.at(1));
        QVERIFY(!list->itemRecord(list->topLevelItem(0)));

        // The first row is blanked, but the refresh is asked for the second stream. The first tool
        // tip coming back shows that one call refills the other rows too.
        list->topLevelItem(0)->setToolTip(0, QString());
        list->addOrUpdateStream(streams.at(1));
        QVERIFY(list->topLevelItem(0)->toolTip(0).startsWith(QStringLiteral("<html><i>Radio 1</i>")));
        stopAll(streams);
    }

    void theToolTipSummarisesTheStationAndItsSong_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tip");
        QTest::newRow("no song") << "" << "" << "<html><i>Radio 1</i></html>";
        QTest::newRow("song") << "Artist" << "Title" << "<html><i>Radio 1</i><br>Artist - Title</html>";
        // The tool tip is HTML, so text from the station has to be escaped: unescaped, "<b>" would
        // turn into markup and vanish from the title.
        QTest::newRow("markup in the song") << "A&B" << "<b>" << "<html><i>Radio 1</i><br>A&amp;B - &lt;b&gt;</html>";
    }
    void theToolTipSummarisesTheStationAndItsSong()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, tip);
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        BASS::Song song;
        song.SetArtist(artist);
        song.SetTitle(title);
        // The song is set before the list is filled, so the tip must come from the first fill
        // alone, without a later update.
        streams.first()->SetSong(song);
        TreeLibrary list;
        list.syncStreams(streams);
        QCOMPARE(list.topLevelItem(0)->toolTip(0), tip);
        stopAll(streams);
    }

    // A refill is a model change, and so a repaint, only for a row whose
    // summary changed: titles change every few seconds on every stream.
    void aRefillChangesOnlyTheRowsWhoseSummaryChanged()
    {
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 2);
        QCOMPARE(streams.size(), 2);
        TreeLibrary list;
        list.syncStreams(streams);
        // Attached after the first fill, whose own changes would otherwise be counted.
        QSignalSpy changes(list.model(), &QAbstractItemModel::dataChanged);
        // Both ways of updating are tried while no summary has changed, and neither may touch the
        // model.
        list.updateStream(streams.first());
        list.addOrUpdateStream(streams.last());
        QCOMPARE(changes.count(), 0);

        BASS::Song song;
        song.SetArtist(QStringLiteral("Artist"));
        song.SetTitle(QStringLiteral("New Song"));
        streams.first()->SetSong(song);
        // Asked for the last stream, although the first has the new song: the call has to find the
        // changed row by itself.
        list.addOrUpdateStream(streams.last());
        const QString summary = QStringLiteral("<html><i>Radio 1</i><br>Artist - New Song</html>");
        QTreeWidgetItem* row = list.rowOfStream(streams.first());
        QCOMPARE(row->toolTip(0), summary);
        QCOMPARE(row->text(0), summary);
        // Text and tool tip both change, so the number of signals is left open; what counts is
        // that each one names the changed row.
        QVERIFY(!changes.isEmpty());
        for (const QList<QVariant>& change : qAsConst(changes))
            QCOMPARE(change.first().toModelIndex().row(), list.indexOfTopLevelItem(row));
        // The row that was not refilled still has its size hint from the first fill.
        QCOMPARE(list.rowOfStream(streams.last())->sizeHint(0), QSize(128, 120));
        stopAll(streams);
    }

    // The scaled logo is kept between paints; a new logo must still show.
    void aRowPaintsTheStationsNewLogo()
    {
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        PaintedLibrary list;
        list.syncStreams(streams);
        QList<QRgb> painted;
        for (const QColor& color : {QColor(Qt::red), QColor(Qt::blue)}) {
            // Both logos have the same size and differ in colour alone, so a cache that went by
            // size would paint red twice.
            QPixmap logo(300, 300);
            logo.fill(color);
            streams.first()->setLogoPixmap(logo);
            // One list paints both times, as a new one would have no kept logo. The pixel lies
            // near the lower right of the 200 by 120 row, where the logo's plain colour is
            // expected.
            painted << list.paintedRow(list.topLevelItem(0)).pixel(150, 110);
        }
        QCOMPARE(painted, (QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255)}));
        stopAll(streams);
    }

    // The playing marker sits on the audible stream only.
    void aMutedStreamShowsNoPlayingMarker()
    {
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        PaintedLibrary list;
        list.syncStreams(streams);
        const QImage audible = list.paintedRow(list.topLevelItem(0));
        streams.first()->MuteChannel(true, 0);
        // Makes sure the mute took effect; otherwise two equal pictures would wrongly point to the
        // painting.
        QVERIFY(streams.first()->IsChannelMuted());
        const QImage muted = list.paintedRow(list.topLevelItem(0));
        QVERIFY(audible != muted);
        streams.first()->MuteChannel(false, 0);
        stopAll(streams);
    }

    // The server takes the connection and never answers.
    void aConnectingStreamShowsTheNoticeAndNoPlayingMarker()
    {
        IcyTestServer silent;
        QVERIFY(startRadio(silent, "Silent Radio"));
        silent.setMode(IcyTestServer::Mode::Silent);
        Saffrel window;
        setMainWindow(&window);
        // Connected directly, because play() waits until a station is playing and this one never
        // gets there.
        AppStream* stream = window.connectStation(
            station(QStringLiteral("Quiet Radio"), {silent.url(QStringLiteral("/quiet")).toString()}));
        QVERIFY(stream);
        QTRY_VERIFY(stream->IsConnecting());
        PaintedLibrary list;
        list.syncStreams({stream});
        const QImage painted = list.paintedRow(list.topLevelItem(0));

        // The expected row is drawn by hand with the same steps the list is expected to take: a
        // grey line along the top edge, then the title and the notice in bold black, one pixel
        // lower.
        QImage expected = PaintedLibrary::greyRow();
        QPainter painter(&expected);
        painter.setPen(Qt::gray);
        painter.drawLine(expected.rect().topLeft(), expected.rect().topRight());
        painter.setFont(list.boldFont());
        painter.setPen(Qt::black);
        // The name the stream reports comes first; the station's name is used while that is empty.
        const QString title = stream->GetStreamName().isEmpty() ? stream->GetStationName(0) : stream->GetStreamName();
        QRect bounds;
        // The bounds returned here tell how far down the text reaches, which sets the area to
        // compare and the place to look for a marker.
        painter.drawText(expected.rect().adjusted(0, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         title + QStringLiteral("\nConnecting..."), &bounds);
        // Painting has to be finished before the image is copied from.
        painter.end();
        // bottom() is the last row inside the rectangle, hence the extra one for the height: with
        // a bottom of 30, rows 0 to 30 are compared, which makes 31.
        const QRect text(0, 0, painted.width(), bounds.bottom() + 1);
        QCOMPARE(painted.copy(text), expected.copy(text));
        // Nothing but the background where a marker would sit.
        QCOMPARE(distinctColors(painted, QRect(0, bounds.bottom() + 2, 16, 16)), 1);
        stream->stopStream(false);
    }

    void aRecordingStreamShowsItsPathAndTheRecordingMarker()
    {
        // Declared before the window, so it is destroyed after it, and the folder is still there
        // while the window shuts down.
        QTemporaryDir music;
        AppSettings& settings = AppSettings::instance();
        settings.SetMusicRecordingsFolder(music.path());
        settings.SetRecordingType(1);
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        AppStream* stream = streams.first();
        PaintedLibrary list;
        list.syncStreams(streams);
        const QImage before = list.paintedRow(list.topLevelItem(0));

        QVERIFY(window.startStreamRecording(stream, false, false, nullptr));
        QVERIFY(stream->IsRecording());
        // The list is separate from the window's, so it is told of the recording here; the path
        // enters the tool tip with this refill.
        list.updateStream(stream);
        const QString path = QDir::toNativeSeparators(stream->GetOutputFilePath());
        QVERIFY(!path.isEmpty());
        // The path is escaped like the song text and closes the tip, in bold after an empty line.
        // On failure the actual tip is printed.
        QVERIFY2(list.topLevelItem(0)->toolTip(0).endsWith(QStringLiteral("<br><br><b>") + path.toHtmlEscaped()
                                                           + QStringLiteral("</b></html>")),
                 qPrintable(list.topLevelItem(0)->toolTip(0)));
        const QImage recording = list.paintedRow(list.topLevelItem(0));
        QVERIFY(before != recording);
        // The recording is ended before its stream is stopped.
        window.stopStreamRecording(stream, false, nullptr);
        stopAll(streams);
    }

    void aClickMakesTheStreamCurrentAndLeavesNoRowCurrent()
    {
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 2);
        // The stream opened last is current, so the click on the first row has something to
        // change.
        QCOMPARE(window.currentStream(), streams.last());
        TreeLibrary list;
        showList(list, streams);
        // This list is not the window's own, so its signal has to be connected by hand for a click
        // to reach the window.
        connect(&list, &TreeLibrary::signal_selectionChanged, &window, &Saffrel::slot_treeLibrarySelectionChanged);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.visualItemRect(list.rowOfStream(streams.first())).center());
        QCOMPARE(window.currentStream(), streams.first());
        QCOMPARE(list.currentItem(), nullptr);
        stopAll(streams);
    }

    void aControlClickStopsTheStream()
    {
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 2);
        QCOMPARE(streams.size(), 2);
        TreeLibrary list;
        showList(list, streams);
        connect(&list, &TreeLibrary::signal_selectionChanged, &window, &Saffrel::slot_treeLibrarySelectionChanged);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list.visualItemRect(list.rowOfStream(streams.first())).center());
        // Waited for, as the stream need not be closed when the click returns. The other stream
        // must stay open.
        QTRY_VERIFY(!window.isOpenStream(streams.first()));
        QVERIFY(window.isOpenStream(streams.last()));
        stopAll({streams.last()});
    }

    void theWheelStepsThroughTheOpenStreams_data()
    {
        QTest::addColumn<int>("delta");
        // 120 is one notch of an ordinary wheel; a negative value means it is turned towards the
        // user.
        QTest::newRow("towards the user: next") << -120;
        QTest::newRow("away from the user: previous") << 120;
    }
    void theWheelStepsThroughTheOpenStreams()
    {
        QFETCH(int, delta);
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 3);
        QCOMPARE(streams.size(), 3);
        // The middle one of three streams is made current, so there is a neighbour on either side.
        window.setCurrentStream(streams.at(1), false);
        TreeLibrary list;
        showList(list, streams);
        // Asked right before the wheel: showing the list runs the event loop,
        // in which a stream may have changed its state.
        const AppStream* expected = delta < 0 ? window.streamManager().nextStream()
                                              : window.streamManager().prevStream();
        // Without this check a wheel that did nothing could pass, if the expected stream were the
        // current one.
        QVERIFY(expected && expected != streams.at(1));
        const QPoint at = list.viewport()->rect().center();
        QWheelEvent wheel(at, list.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the event before it returns, so the current stream can be compared at
        // once.
        QApplication::sendEvent(list.viewport(), &wheel);
        QCOMPARE(window.currentStream(), expected);
        stopAll(streams);
    }

    // The stream closes before the window synchronises the list.
    void aRowWhoseStreamClosedIsNeitherPaintedNorUsed()
    {
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 2);
        TreeLibrary list;
        showList(list, streams);
        connect(&list, &TreeLibrary::signal_selectionChanged, &window, &Saffrel::slot_treeLibrarySelectionChanged);
        QTreeWidgetItem* row = list.rowOfStream(streams.first());
        QVERIFY(row);
        // Row and area are taken while the stream is open, because the steps below need them after
        // it has closed.
        const QRect area = list.visualItemRect(row);
        QVERIFY(TreeLibrary::openStreamOfRow(row));

        streams.first()->stopStream(false);
        // The row outlives its stream: it is still found by the stream's address, but no longer
        // gives out an open stream. The checks that follow rest on this state between closing and
        // synchronising.
        QVERIFY(!TreeLibrary::openStreamOfRow(row));
        QCOMPARE(list.rowOfStream(streams.first()), row);
        QImage closed(list.viewport()->size(), QImage::Format_ARGB32);
        closed.fill(Qt::transparent);
        list.viewport()->render(&closed);
        // The list's background gives one colour; a second one in the area would mean that
        // something of the row was painted.
        QCOMPARE(distinctColors(closed, area), 1);

        // A marker text: if the refill touched the closed row, it would be replaced by a summary.
        row->setToolTip(0, QStringLiteral("closed"));
        list.addOrUpdateStream(streams.last());
        QCOMPARE(row->toolTip(0), QStringLiteral("closed"));

        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, area.center());
        // The last stream was current before the click, so a click on the dead row must leave it
        // so.
        QCOMPARE(window.currentStream(), streams.last());
        list.slot_ContextMenu(area.center());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);

        // Only now does the row go, since syncStreams drops rows whose stream is not in the list
        // it is given.
        list.syncStreams({streams.last()});
        QCOMPARE(list.topLevelItemCount(), 1);
        QCOMPARE(list.rowOfStream(streams.first()), nullptr);
        stopAll(streams);
    }

    void aRightClickOnAStationThatIsNoFavouriteOpensNothing()
    {
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 1);
        TreeLibrary list;
        showList(list, streams);
        // The slot is called directly with a position in the list, so no mouse event is needed.
        list.slot_ContextMenu(list.visualItemRect(list.rowOfStream(streams.first())).center());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        stopAll(streams);
    }

    void theTextIsWhiteInTheDarkThemeElseBlack_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QRgb>("text");
        QTest::addColumn<QRgb>("other");
        QTest::newRow("0") << 0 << qRgb(0, 0, 0) << qRgb(255, 255, 255);
        QTest::newRow("1") << 1 << qRgb(0, 0, 0) << qRgb(255, 255, 255);
        QTest::newRow("2") << 2 << qRgb(255, 255, 255) << qRgb(0, 0, 0);
    }
    void theTextIsWhiteInTheDarkThemeElseBlack()
    {
        QFETCH(int, theme);
        QFETCH(QRgb, text);
        QFETCH(QRgb, other);
        Saffrel window;
        setMainWindow(&window);
        const QList<AppStream*> streams = play(window, 1);
        const int before = AppSettings::instance().GetStyleTheme();
        // The theme is changed only while the list is constructed, so the list has to take its
        // text colour then. Putting the old value back at once keeps the setting from reaching
        // other cases, even if a check below fails.
        AppSettings::instance().SetStyleTheme(theme);
        PaintedLibrary list;
        AppSettings::instance().SetStyleTheme(before);
        list.syncStreams(streams);
        const QImage image = list.paintedRow(list.topLevelItem(0));
        // Rows 2 to 13 of the image: below the line at the top edge and across the first line of
        // text.
        const QRect band(0, 2, 200, 12);
        QVERIFY(hasColor(image, band, text));
        QVERIFY(!hasColor(image, band, other));
        stopAll(streams);
    }

private:
    // Clicks and visualItemRect need a laid-out list, so this waits until the window is exposed.
    // The event loop runs meanwhile, and streams may change state in it.
    static void showList(TreeLibrary& list, const QList<AppStream*>& streams)
    {
        list.resize(200, 400);
        list.syncStreams(streams);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
    }
    // Counts the different pixel values in the area, edges included, since QRect's right() and
    // bottom() still lie inside it. The area must lie within the image; a result of 1 means one
    // flat colour.
    static int distinctColors(const QImage& image, const QRect& area)
    {
        QSet<QRgb> colors;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                colors.insert(image.pixel(x, y));
        return colors.size();
    }
    // Looks for an exact match, so blended pixels at the edges of letters do not count. Positions
    // outside the image are skipped.
    static bool hasColor(const QImage& image, const QRect& area, QRgb color)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.valid(x, y) && image.pixel(x, y) == color)
                    return true;
        return false;
    }
    // Opens "Radio 1", "Radio 2" and so on, each with its own path on the radio server, and waits
    // for one to play before connecting the next, so the result is in the order of opening. If one
    // fails, the list returned is empty and not short, which the callers' size checks catch.
    QList<AppStream*> play(Saffrel& window, int count)
    {
        QList<AppStream*> streams;
        for (int index = 1; index <= count; ++index) {
            const QString url = m_radio.url(QStringLiteral("/") + QString::number(index)).toString();
            AppStream* stream = window.connectStation(station(QStringLiteral("Radio %1").arg(index), {url}));
            if (!stream || !waitForPlaying(stream))
                return {};
            streams << stream;
        }
        return streams;
    }
    // Stops the streams themselves and does not ask the window, so the pointers passed in must
    // still be valid.
    static void stopAll(const QList<AppStream*>& streams)
    {
        for (AppStream* stream : streams)
            stream->stopStream(false);
    }

    // Created in initTestCase and released in cleanupTestCase, so its lifetime is tied to the run
    // and not to the test object's construction.
    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
};

// As the test class lives in this source file, its moc output is included after it.
VELMORA_TEST_MAIN(TestSaffrelLibraryList)
#include "test_saffrel_librarylist.moc"
