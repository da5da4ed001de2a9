/*
 * Checks how a station-list cell is drawn by painting single cells into an in-memory image and
 * counting pixels of an expected colour. Painting tests put records into a PresetList, pass its
 * stations to a StationsModel through setUpPaintedModel, and draw row 0 with the delegate. Colour
 * predicates and minimum counts are used instead of a reference picture, so differences in fonts
 * and smoothing between platforms do not matter. Each list is declared before its model, so the
 * model, which is given the address of the stations, is destroyed first.
 */
#include "player/panes/stationsmodel.h"
#include "player/panes/treestationsdelegate.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/support/testmain.h"

#include <QImage>
#include <QPainter>

using PresetListTesting::PresetList;
using PresetListTesting::useOwnProgramFolder;

namespace {

// A height of 38 leaves room for a second line of text, which the comment test looks for in y 20
// to 37.
const QSize kPaintedCell(240, 38);

// One cell of the first row painted on white.
QImage paintCell(StationsModel& model, int columnId, int height = kPaintedCell.height())
{
    QImage image(kPaintedCell.width(), height, QImage::Format_ARGB32);
    // A new QImage starts with uninitialised pixels; without the white fill the counts would
    // depend on leftover memory.
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), QSize(kPaintedCell.width(), height));
    option.state = QStyle::State_Enabled;
    option.font = QFont();
    TreeStationsDelegate delegate;
    // The argument is a column id, not a position, so the matching column is searched for: id 5 is
    // the third one added by setUpPaintedModel. An id the model lacks paints nothing and leaves
    // the image white.
    for (int column = 0; column < model.columnIdCount(); ++column) {
        if (model.columnId(column) == columnId)
            delegate.paint(&painter, option, model.index(0, column));
    }
    return image;
}

// QRect's bottom() and right() are inclusive, hence the <= in both loops: QRect(4, 0, 20, 20)
// covers x 4 to 23 and y 0 to 19, or 400 pixels. The area must lie inside the image, since
// pixelColor returns an invalid colour outside it. An empty area gives 0.
int countPaintedPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// Limits instead of equality let slightly blended logo pixels count. White fails because its green
// and blue are 255.
bool isLogoRed(QColor color)
{
    return color.red() > 200 && color.green() < 60 && color.blue() < 60;
}

// White fails on red, black fails on blue, and a grey cannot pass because its equal channels would
// have to be both above 150 and below 120. Smoothed black text is therefore never taken for the
// comment line.
bool isLinkBlue(QColor color)
{
    return color.blue() > 150 && color.red() < 120 && color.green() < 120;
}

// The -1 leaves the stations ungrouped, so row 0 is a station; the group row test passes 2 in that
// place.
void setUpPaintedModel(StationsModel& model, PresetList& list)
{
    for (int id : {0, 2, 5, 3, 4, 8})
        model.addColumn(id);
    model.setStations(&list.stations, QFont(), -1, false);
}

} // namespace

// The row painter of the model-based station lists.
class TestTreeStationsDelegate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useOwnProgramFolder(); }

    // The bit rate rows sit on both sides of a limit: 64 is still Brown, 65 is already
    // DarkGoldenRod. An empty badge name means that the record gets no badge in that column.
    void badgesTakeTheRecordsColours_data()
    {
        QTest::addColumn<int>("columnId");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("plays");
        QTest::addColumn<QString>("badge");
        QTest::newRow("bit rate 64") << 5 << 64 << 1 << 0 << "Brown";
        QTest::newRow("bit rate 65") << 5 << 65 << 1 << 0 << "DarkGoldenRod";
        QTest::newRow("bit rate 128") << 5 << 128 << 1 << 0 << "ForestGreen";
        QTest::newRow("type 1") << 3 << 128 << 1 << 0 << "ForestGreen";
        QTest::newRow("type 2") << 3 << 128 << 2 << 0 << "Brown";
        QTest::newRow("type 3") << 3 << 128 << 3 << 0 << "DodgerBlue";
        QTest::newRow("type 4") << 3 << 128 << 4 << 0 << "DarkKhaki";
        QTest::newRow("type 7 has none") << 3 << 128 << 7 << 0 << "";
        QTest::newRow("played 10") << 8 << 128 << 1 << 10 << "lightgray";
        QTest::newRow("played 1000") << 8 << 128 << 1 << 1000 << "deepskyblue";
        QTest::newRow("played 5000") << 8 << 128 << 1 << 5000 << "firebrick";
    }
    void badgesTakeTheRecordsColours()
    {
        QFETCH(int, columnId);
        QFETCH(int, bitrate);
        QFETCH(int, type);
        QFETCH(int, plays);
        QFETCH(QString, badge);
        PresetList list;
        Preset* preset = list.add("s1", "Station", "Jazz", "Spain", bitrate);
        // The type code belongs to the current stream, while the play count is set on the preset
        // itself.
        preset->currentStream()->setStreamTypeCode(type);
        preset->setPlayCount(plays);
        const QPair<QColor, QColor> colors = TreeStationsDelegate::badgeColors(preset, columnId);
        // A default QColor is invalid and equals only another invalid one, so for type 7 the
        // delegate must return an unset colour, not white or black.
        QCOMPARE(colors.first, badge.isEmpty() ? QColor() : QColor(badge));
        QCOMPARE(colors.second, QColor("white"));
        if (badge.isEmpty())
            return;
        StationsModel model;
        setUpPaintedModel(model, list);
        const QImage cell = paintCell(model, columnId);
        // Exact equality works because a flat fill keeps the named colour; blended pixels at the
        // edges of the text are just not counted.
        QVERIFY(countPaintedPixels(cell, cell.rect(), [&](QColor c) { return c == QColor(badge); }) > 20);
    }

    void aLogoReplacesTheIconWithLogosOn_data()
    {
        QTest::addColumn<bool>("logos");
        QTest::newRow("logos on") << true;
        QTest::newRow("logos off") << false;
    }
    // The flag is both the setting and the expected result: over 100 red pixels with logos on, at
    // most 100 with them off.
    void aLogoReplacesTheIconWithLogosOn()
    {
        QFETCH(bool, logos);
        PresetList list;
        QPixmap logo(32, 32);
        logo.fill(Qt::red);
        list.add("s1", "Station")->setLogo(logo);
        StationsModel model;
        setUpPaintedModel(model, list);
        model.setShowLogos(logos);
        const QImage cell = paintCell(model, 0, 20);
        const QRect iconArea(4, 0, 20, 20);
        QCOMPARE(countPaintedPixels(cell, iconArea, isLogoRed) > 100, logos);
    }

    // The text must show in y 20 to 37 and be absent from y 0 to 13. The band between them is left
    // unchecked, which tolerates differing font heights.
    void aCommentLineSitsAtTheBottomOfATallRow()
    {
        PresetList list;
        list.add("s1", "Station")->setComment("WWWWWWWWWWWW");
        StationsModel model;
        setUpPaintedModel(model, list);
        const QImage cell = paintCell(model, 0);
        QVERIFY(countPaintedPixels(cell, QRect(0, 20, kPaintedCell.width(), 18), isLinkBlue) > 10);
        QCOMPARE(countPaintedPixels(cell, QRect(0, 0, kPaintedCell.width(), 14), isLinkBlue), 0);
    }

    void aGroupRowPaintsAsAPlainItem()
    {
        PresetList list;
        list.add("s1", "Station", "Jazz", "Spain");
        StationsModel model;
        setUpPaintedModel(model, list);
        // Setting the stations again with 2 instead of -1 groups them, so after the sort the
        // top-level index (0, 0) is a group row and not a station.
        model.setStations(&list.stations, QFont(), 2, false);
        model.sort(0);
        QImage image(kPaintedCell, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        TreeStationsDelegate().paint(&painter, option, model.index(0, 0));
        painter.end();
        // On a white background one pixel darker than mid-grey is enough to show that something
        // was drawn.
        QVERIFY(countPaintedPixels(image, image.rect(), [](QColor c) { return c.lightness() < 128; }) > 0);
    }
};

VELMORA_TEST_MAIN(TestTreeStationsDelegate)
#include "test_treestationsdelegate.moc"
