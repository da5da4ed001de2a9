/*
 * Shows a 500 by 200 TreeImageFrame and compares its label's geometry for an automatic and a given
 * width.
 */
#include "player/panes/treeimageframe.h"
#include "qtextlib/labelex.h"
#include "tests/support/testmain.h"

// The picture frame keeps its label centred, the frame's height less the
// margin at top and bottom.
class TestTreeImageFrame : public QObject
{
    Q_OBJECT
private slots:
    void theLabelIsCentredWithinTheMargin_data()
    {
        QTest::addColumn<int>("imageWidth");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QRect>("label");
        // QRect takes both corners as part of the label: x 151 to 348 is 198 pixels wide, with 151
        // free on either side.
        QTest::newRow("automatic width") << 0 << 2 << QRect(QPoint(151, 2), QPoint(348, 198));
        // The given 120 pixels run from x 190 to 309, leaving 190 on either side.
        QTest::newRow("given width") << 120 << 4 << QRect(QPoint(190, 4), QPoint(309, 196));
    }
    void theLabelIsCentredWithinTheMargin()
    {
        QFETCH(int, imageWidth);
        QFETCH(int, margin);
        QFETCH(QRect, label);
        TreeImageFrame frame;
        frame.setImageWidth(imageWidth);
        frame.setMargin(margin);
        frame.resize(500, 200);
        frame.show();
        QCOMPARE(frame.imageLabel()->geometry(), label);
        QCOMPARE(frame.centerWidget(), frame.imageLabel());
    }
};

VELMORA_TEST_MAIN(TestTreeImageFrame)
#include "test_treeimageframe.moc"
