#include "player/dialogs/logolabel.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QSignalSpy>

class TestLogoLabel : public QObject
{
    Q_OBJECT
private slots:
    void theCoverArtSourcesComeInOrderWithTheirIds()
    {
        LogoLabel label;
        QVERIFY(label.coverArtActions().isEmpty());
        label.showCoverArtMenu();
        const QList<QAction*> actions = label.coverArtActions();
        QStringList texts;
        QList<int> ids;
        for (const QAction* action : actions) {
            texts << action->text();
            ids << action->data().toInt();
            QCOMPARE(action->statusTip(), QStringLiteral("Download cover art from ") + action->text());
            QCOMPARE(action->parent(), &label);
        }
        QCOMPARE(texts, (QStringList{"LastFM", "Amazon", "Google Small", "Google Any Size"}));
        QCOMPARE(ids, (QList<int>{10, 1, 8, 9}));
        label.showCoverArtMenu();
        QCOMPARE(label.coverArtActions().size(), 8);
    }

    void aChosenSourceAsksForItsDownload()
    {
        LogoLabel label;
        label.showCoverArtMenu();
        QSignalSpy download(&label, &LogoLabel::signal_DownloadCoverArt);
        label.slot_menuAction(label.coverArtActions().at(2));
        QCOMPARE(download.count(), 1);
        QCOMPARE(download.first().first().toInt(), 8);
    }

    void clearingForgetsCaptionAddressAndPicture()
    {
        LogoLabel label;
        label.setToolTipCaption(QStringLiteral("Jazz FM"));
        label.setUrl(QStringLiteral("www.example.com"));
        label.setText(QStringLiteral("logo"));
        label.clearLogo();
        QVERIFY(label.toolTipCaption().isEmpty());
        QVERIFY(label.url().isEmpty());
        QVERIFY(label.text().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestLogoLabel)
#include "test_logolabel.moc"
