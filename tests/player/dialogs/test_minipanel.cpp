#include "player/dialogs/infopanel.h"
#include "player/dialogs/labelclick.h"
#include "player/dialogs/logolabel.h"
#include "player/dialogs/minipanel.h"
#include "player/storage/appsettings.h"
#include "tests/support/testmain.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

// The compact player window and what the main window sets on it.
class TestMiniPanel : public QObject
{
    Q_OBJECT
private slots:
    void eachOrientationBuildsItsFixedSizeForm_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QSize>("size");
        QTest::newRow("horizontal") << 1 << "frmMiniPanel" << QSize(374, 84);
        QTest::newRow("vertical") << 2 << "frmMiniPanelVertical" << QSize(140, 275);
        QTest::newRow("unknown value") << 7 << "frmMiniPanelVertical" << QSize(140, 275);
    }
    void eachOrientationBuildsItsFixedSizeForm()
    {
        QFETCH(int, orientation);
        QFETCH(QString, form);
        QFETCH(QSize, size);
        MiniPanel panel(orientation);
        QCOMPARE(panel.objectName(), form);
        QCOMPARE(panel.minimumSize(), size);
        QCOMPARE(panel.maximumSize(), size);
        QVERIFY(panel.windowFlags().testFlag(Qt::Tool));
        QVERIFY(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(qAbs(panel.windowOpacity() - 0.75) < 0.01);
        for (QObject* widget : {static_cast<QObject*>(panel.frameInfo), static_cast<QObject*>(panel.lblCoverArt),
                                static_cast<QObject*>(panel.lblStatus), static_cast<QObject*>(panel.btAddFav),
                                static_cast<QObject*>(panel.sldVolume)})
            QVERIFY(widget);
    }

    // Without a saved geometry the window stands where the user looks last.
    void aFreshMiniPlayerStandsAtTheBottomRightCorner()
    {
        MiniPanel panel(1);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The frame, not only the inside, stays on the screen.
        QTRY_VERIFY(area.contains(panel.frameGeometry()));
        QVERIFY((area.bottomRight() - panel.frameGeometry().bottomRight()).manhattanLength() <= 2);
        QVERIFY(AppSettings::instance().GetMiniStayOnTop());
    }

    // A saved place that no longer fits (another screen, a larger panel).
    void aMiniPlayerThatWouldReachOverTheScreensEdgeOpensInsideIt_data()
    {
        QTest::addColumn<QPoint>("shift");
        QTest::newRow("below the bottom") << QPoint(0, 120);
        QTest::newRow("beyond the right") << QPoint(90, 0);
        QTest::newRow("above the top") << QPoint(0, -2000);
    }

    void aMiniPlayerThatWouldReachOverTheScreensEdgeOpensInsideIt()
    {
        QFETCH(QPoint, shift);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        {
            MiniPanel saved(2);
            saved.move(area.bottomRight() - QPoint(saved.width(), saved.height()) + shift);
            saved.SaveWindowSize();
        }
        MiniPanel panel(2);
        QVERIFY(panel.isVisible());
        QTRY_VERIFY2(area.contains(panel.frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2").arg(panel.frameGeometry().x()).arg(panel.frameGeometry().y())));
    }

    void theVolumeShowsItsPercentAndTheMuteIconFollowsTheState()
    {
        MiniPanel panel(2);
        const qint64 unmutedIcon = panel.btMuteVolume->icon().cacheKey();
        panel.setVolume(40, 1);
        QCOMPARE(panel.sldVolume->toolTip(), QStringLiteral("Volume: 40%"));
        QCOMPARE(panel.sldVolume->value(), 40);
        QVERIFY(panel.btMuteVolume->icon().cacheKey() != unmutedIcon);
        const qint64 volumeIcon = panel.btMuteVolume->icon().cacheKey();
        panel.setVolume(40, 2);
        const qint64 mutedIcon = panel.btMuteVolume->icon().cacheKey();
        QVERIFY(mutedIcon != volumeIcon);
        panel.setVolume(55, 2);
        QCOMPARE(panel.btMuteVolume->icon().cacheKey(), mutedIcon);
    }

    void playingEnablesTheStreamButtons_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("stopTip");
        QTest::newRow("playing") << true << "Stop playing";
        QTest::newRow("stopped") << false << "Start playing";
    }
    void playingEnablesTheStreamButtons()
    {
        QFETCH(bool, playing);
        QFETCH(QString, stopTip);
        MiniPanel panel(1);
        QVERIFY(!panel.isPlaying());
        panel.setPlaying(playing);
        QCOMPARE(panel.isPlaying(), playing);
        QCOMPARE(panel.btStop->toolTip(), stopTip);
        for (QPushButton* button : {panel.btRecord, panel.btLyrics, panel.btArtistInfo, panel.btAddFav})
            QCOMPARE(button->isEnabled(), playing);
    }

    void recordingChangesTheRecordButtonTip()
    {
        MiniPanel panel(1);
        panel.setRecording(true);
        QCOMPARE(panel.btRecord->toolTip(), QStringLiteral("Stop recording"));
        panel.setRecording(false);
        QCOMPARE(panel.btRecord->toolTip(), QStringLiteral("Start recording"));
    }

    // Fewer than two playing streams: no station buttons and no "n/m".
    void theStationButtonsShowExactlyWhileTheyHaveATip()
    {
        MiniPanel panel(2);
        panel.setActiveStationsText(QStringLiteral("2/3"));
        panel.setStationButtonTips(QStringLiteral("Next FM"), QStringLiteral("Previous FM"), QStringLiteral("All"));
        QCOMPARE(panel.btAddFav->text(), QStringLiteral("2/3"));
        QCOMPARE(panel.btArtistInfo->toolTip(), QStringLiteral("Next FM"));
        QCOMPARE(panel.btLyrics->toolTip(), QStringLiteral("Previous FM"));
        QCOMPARE(panel.btAddFav->toolTip(), QStringLiteral("All"));
        for (QPushButton* button : {panel.btArtistInfo, panel.btLyrics, panel.btAddFav})
            QVERIFY(!button->isHidden());

        panel.setActiveStationsText(QString());
        panel.setStationButtonTips(QString(), QString(), QString());
        QVERIFY(panel.btAddFav->text().isEmpty());
        for (QPushButton* button : {panel.btArtistInfo, panel.btLyrics, panel.btAddFav})
            QVERIFY(button->isHidden());
    }

    void aWideInfoTextIsLeftAlignedAndKeptWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::newRow("short") << "Jazz FM" << int(Qt::AlignCenter);
        QTest::newRow("wide") << QString(80, QLatin1Char('W')) << int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    void aWideInfoTextIsLeftAlignedAndKeptWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        MiniPanel panel(1);
        panel.setInfoText(text, QStringLiteral("tip"));
        QCOMPARE(panel.lblInfo->text(), text);
        QCOMPARE(int(panel.lblInfo->alignment()), alignment);
        QCOMPARE(panel.lblInfo->toolTip(), QStringLiteral("tip"));
    }

    // A station's texts are never read as markup.
    void stationTextsShowAsPlainText()
    {
        MiniPanel panel(1);
        for (QLabel* label : {panel.lblInfo, panel.lblStreamType, panel.lblBitrate,
                              static_cast<QLabel*>(panel.lblStatus)})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        panel.setStatusText(QStringLiteral("Band <Live>"));
        QCOMPARE(panel.lblStatus->text(), QStringLiteral("Band <Live>"));
        QCOMPARE(panel.lblStatus->toolTip(), QStringLiteral("Band <Live>"));
    }

    void theStoppedLookClearsTheFormatAndStatusTexts()
    {
        MiniPanel panel(1);
        panel.setFormatTexts(QStringLiteral("Jazz FM"), QStringLiteral("MP3 Stereo"), QStringLiteral("128 kbps"),
                             QStringLiteral("tip"));
        panel.setStatusText(QStringLiteral("A - B"));
        panel.setPlaying(true);
        panel.updateStopButton();
        QVERIFY(panel.lblStreamType->text().isEmpty());
        QVERIFY(panel.lblBitrate->text().isEmpty());
        QVERIFY(panel.lblStatus->text().isEmpty());
        QVERIFY(!panel.isPlaying());
        QCOMPARE(panel.btStop->toolTip(),
                 QStringLiteral("Stop playing - Hold control key and click to stop all stations"));
    }
};

VELMORA_TEST_MAIN(TestMiniPanel)
#include "test_minipanel.moc"
