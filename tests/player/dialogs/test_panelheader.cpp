/*
 * Checks the header through its public setters and then through the labels it creates as children.
 * The title label exists from the start, while the icon label appears with the first pixmap and is
 * reused for later ones.
 */
#include "player/dialogs/panelheader.h"
#include "player/storage/stylesheets.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QPixmap>
#include <QTest>

// The pane title bar: the icon in a square at the left, the title after it.
class TestPanelHeader : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the number of setPixmap calls, so the third row covers replacing an icon that
    // is already there.
    void theIconTakesASquareAndTheTitleTheRest_data()
    {
        QTest::addColumn<int>("icons");
        QTest::newRow("no icon") << 0;
        QTest::newRow("one icon") << 1;
        QTest::newRow("a second icon") << 2;
    }
    void theIconTakesASquareAndTheTitleTheRest()
    {
        QFETCH(int, icons);
        PanelHeader header;
        header.setText(QStringLiteral("Favorites"));
        header.resize(200, 17);
        header.show();
        // The geometry is read only once the window is exposed, when the layout has been applied
        // to the 200 by 17 size.
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        for (int i = 0; i < icons; ++i) {
            QPixmap icon(16, 16);
            icon.fill(i == 0 ? Qt::red : Qt::blue);
            header.setPixmap(icon);
        }
        // Children are listed in the order they were added, so the title comes first and the icon,
        // if there is one, last.
        const QList<QLabel*> labels = header.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(labels.size(), icons == 0 ? 1 : 2);
        QLabel* title = labels.first();
        QCOMPARE(title->text(), QStringLiteral("Favorites"));
        QCOMPARE(header.text(), QStringLiteral("Favorites"));
        if (icons == 0) {
            QCOMPARE(title->geometry(), QRect(0, 0, 200, 17));
            // Without an icon, labels.last() would be the title again, so the checks below would
            // not apply.
            return;
        }
        QLabel* icon = labels.last();
        // QRect built from two points includes both corners: x from 0 to 17 is 18 columns and y
        // from 0 to 16 is 17 rows. The title starts at x 17 and ends at 199, the last column of
        // the 200.
        QCOMPARE(icon->geometry(), QRect(QPoint(0, 0), QPoint(17, 16)));
        QCOMPARE(title->geometry(), QRect(QPoint(17, 0), QPoint(199, 16)));
        QCOMPARE(icon->styleSheet(), title->styleSheet());
        // One pixel is enough because each pixmap has a single colour: red after one call, blue
        // after the second has replaced it.
        QCOMPARE(icon->pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), QColor(icons == 1 ? Qt::red : Qt::blue));
    }

    void theHeaderCarriesTheGradientSheet()
    {
        PanelHeader header;
        header.setAlignment(Qt::AlignCenter);
        QCOMPARE(header.findChild<QLabel*>()->alignment(), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(header.styleSheet(), QStringLiteral("QLabel {\tbackground-color: %1;\tcolor: white;\tpadding-left: 4px;"
                                                     "\tborder: 1px solid #6c6c6c;\t}")
                                          .arg(headerGradient()));
    }
};

VELMORA_TEST_MAIN(TestPanelHeader)
#include "test_panelheader.moc"
