/*
 * Drives the colours dialog through its buttons and its theme box, then compares the colours it
 * holds with those in AppSettings. Areas go by number, 1 to 7, and each is a ColorInfo with a
 * background, a foreground and a third colour. The tests read an area with getColors before and
 * after an action, and answer the modal colour dialog through ModalBoxHelper. The settings are one
 * shared object, so stored colours have to be put back between tests.
 */
#include "player/dialogs/colorbars.h"
#include "player/storage/appsettings.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Leaves the third colour at its default, which matters because samePair compares that one too.
ColorInfo pair(const QColor& background, const QColor& foreground)
{
    ColorInfo colors;
    colors.background = background;
    colors.foreground = foreground;
    return colors;
}

// Drops the result of getColors, so an area the dialog doesn't know comes back as a default
// ColorInfo.
ColorInfo areaOf(ColorBars& dialog, int area)
{
    ColorInfo colors;
    dialog.getColors(area, colors);
    return colors;
}

// The third colour counts as well, so a change to the bottom colour of the meter in area 7 makes
// the comparison fail.
bool samePair(const ColorInfo& a, const ColorInfo& b)
{
    return a.background == b.background && a.foreground == b.foreground && a.third == b.third;
}

// An unknown name gives -1, and setCurrentIndex(-1) would leave the box with no theme selected.
int themeIndex(ColorBars& dialog, const QString& name)
{
    return dialog.cbThemes->findText(name);
}

} // namespace

// The colours dialog edits a working copy of the stored colours; only its
// Reset writes to the store.
class TestColorBars : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test, a failed one included, so colours stored by one test
    // don't show up in the next dialog.
    void cleanup() { AppSettings::instance().resetColors(); }

    void theDialogOpensOnTheStoredColours()
    {
        AppSettings& settings = AppSettings::instance();
        settings.SetDashboardColors(pair(QColor("#102030"), QColor("#eeeeee")));
        settings.SetStationListAltColors(pair(QColor("#334455"), QColor("#ffffff")));
        settings.SetPeakBackColor("#010203");
        // Built after the setters, because the test is about the colours the dialog finds when it
        // opens.
        ColorBars dialog;
        QCOMPARE(dialog.objectName(), QString("ColorBars"));
        QCOMPARE(dialog.windowTitle(), QString("Colors"));
        QCOMPARE(dialog.cbThemes->currentText(), QString("User Defined"));
        QVERIFY(samePair(areaOf(dialog, 2), pair(QColor("#102030"), QColor("#eeeeee"))));
        QVERIFY(dialog.lblDashboard->styleSheet().contains("background-color: #102030"));
        QVERIFY(dialog.lblStationListAlt->styleSheet().contains("background-color: #334455"));
        ColorInfo theme;
        settings.GetThemeColors(theme);
        QVERIFY(samePair(areaOf(dialog, 3), theme));
        QCOMPARE(areaOf(dialog, 7).background, QColor("#010203"));
        // Only the background of the meter was stored above, so its bottom colour must still be
        // the default.
        QCOMPARE(areaOf(dialog, 7).third, QColor(AppSettings::kDefaultPeakBarColorBottom));
        ColorInfo trackBar;
        settings.GetTrackBarColors(trackBar);
        QVERIFY(samePair(areaOf(dialog, 1), trackBar));
        // Area 8 doesn't exist: getColors must return false and leave the caller's red in place.
        ColorInfo untouched = pair(Qt::red, Qt::green);
        QVERIFY(!dialog.getColors(8, untouched));
        QCOMPARE(untouched.background, QColor(Qt::red));
        // The dialog is never shown here, so isVisible() would be false for every widget;
        // isHidden() tells which ones were hidden on purpose.
        QVERIFY(dialog.lblStationListName->isHidden());
        QVERIFY(dialog.btStationListNameColorFg->isHidden());
    }

    // Each row names a button and the one colour it may change: field 0 is the background, 1 the
    // foreground and 2 the third colour. The areas in alsoAreas must end up equal to the changed
    // one.
    void aPickedColourChangesItsAreaAndField_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("field");
        QTest::addColumn<QList<int>>("alsoAreas");
        QTest::newRow("station panel text") << "btDashboardColorFg" << 2 << 1 << QList<int>{};
        QTest::newRow("station panel background") << "btDashboardColorBg" << 2 << 0 << QList<int>{};
        // Area 4 is compared with the whole expected ColorInfo of area 3, so its text colour has
        // to match too, not just the picked background.
        QTest::newRow("station list copies to its alternate rows") << "btStationListColorBg" << 3 << 0
                                                                   << QList<int>{4};
        QTest::newRow("alternate rows") << "btStationListAltColorFg" << 4 << 1 << QList<int>{};
        QTest::newRow("header") << "btStationListHeaderColorBg" << 5 << 0 << QList<int>{};
        QTest::newRow("names") << "btStationListNameColorFg" << 6 << 1 << QList<int>{};
        QTest::newRow("meter background") << "btPeakmeterBackColor" << 7 << 0 << QList<int>{};
        QTest::newRow("meter top") << "btPeakmeterTopGradient" << 7 << 1 << QList<int>{};
        QTest::newRow("meter bottom") << "btPeakmeterBottomGradient" << 7 << 2 << QList<int>{};
    }

    // Takes the area as it was, swaps in the picked colour at one field and expects exactly that,
    // so a button that touches a second field of its area fails.
    void aPickedColourChangesItsAreaAndField()
    {
        QFETCH(QString, button);
        QFETCH(int, area);
        QFETCH(int, field);
        QFETCH(QList<int>, alsoAreas);
        ColorBars dialog;
        const ColorInfo before = areaOf(dialog, area);
        TestSupport::ModalBoxHelper boxes;
        // The answer has to be ready before the click, since click() runs the button's handler at
        // once and the colour dialog opens inside it.
        boxes.answerColorDialog(QColor("#abcdef"));
        dialog.findChild<QPushButton*>(button)->click();
        const QColor initial[] = {before.background, before.foreground, before.third};
        // One colour dialog, started on the present colour of the field. For
        // btPeakmeterBottomGradient, field 2, that is before.third.
        QCOMPARE(boxes.colorDialogs(), QList<QColor>{initial[field]});
        ColorInfo expected = before;
        // Same order as the array above, so one index serves both: field 1 reads before.foreground
        // and writes expected.foreground.
        QColor* fields[] = {&expected.background, &expected.foreground, &expected.third};
        *fields[field] = QColor("#abcdef");
        QVERIFY(samePair(areaOf(dialog, area), expected));
        for (int other : alsoAreas)
            QVERIFY(samePair(areaOf(dialog, other), expected));
        // A picked colour stays in the dialog, so the stored station panel colours must not
        // contain it.
        ColorInfo stored;
        AppSettings::instance().GetDashboardColors(stored);
        QVERIFY(stored.background != QColor("#abcdef") && stored.foreground != QColor("#abcdef"));
    }

    void aCancelledColourDialogChangesNothing()
    {
        ColorBars dialog;
        const ColorInfo before = areaOf(dialog, 2);
        TestSupport::ModalBoxHelper boxes;
        // An invalid QColor is what QColorDialog returns on cancel.
        boxes.answerColorDialog(QColor());
        dialog.btDashboardColorBg->click();
        // Makes sure the dialog did open, so the unchanged area is due to the cancel and not to a
        // button that does nothing.
        QCOMPARE(boxes.colorDialogs().size(), 1);
        QVERIFY(samePair(areaOf(dialog, 2), before));
    }

    // Each list holds eight colours, a background and a text colour for areas 3, 4, 5 and 6 in
    // turn. In White1 the third entry, QColor(255, 251, 226), is thus the background of area 4,
    // and the last, green, the text of area 6.
    void aThemeColoursTheStationListAreasOnly_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QList<QColor>>("colors");
        const QColor header = QColor("#696960");
        QTest::newRow("White1") << "White1"
                                << QList<QColor>{Qt::white, Qt::black, QColor(255, 251, 226), Qt::black, header,
                                                 Qt::white, Qt::white, QColor("green")};
        QTest::newRow("White2") << "White2"
                                << QList<QColor>{Qt::white, Qt::black, Qt::white, Qt::black, header, Qt::white,
                                                 Qt::white, QColor("lightsteelblue")};
        QTest::newRow("Black1") << "Black1"
                                << QList<QColor>{Qt::black, Qt::white, Qt::black, Qt::white, header, Qt::white,
                                                 Qt::black, Qt::white};
        const QColor steel("lightsteelblue");
        QTest::newRow("LightSteelBlue") << "LightSteelBlue"
                                        << QList<QColor>{steel, Qt::black, steel, Qt::black, header, Qt::white,
                                                         steel, Qt::black};
    }

    void aThemeColoursTheStationListAreasOnly()
    {
        QFETCH(QString, theme);
        QFETCH(QList<QColor>, colors);
        ColorBars dialog;
        // The station panel and the meters are read before the switch, as a theme must leave both
        // as they were.
        const ColorInfo dashboard = areaOf(dialog, 2);
        const ColorInfo meters = areaOf(dialog, 7);
        dialog.cbThemes->setCurrentIndex(themeIndex(dialog, theme));
        for (int area = 3; area <= 6; ++area) {
            const ColorInfo colorsOfArea = areaOf(dialog, area);
            // Area 3 starts at index 0 and each area takes two entries: area 5 gives (5 - 3) * 2 =
            // 4, the header background, with its text colour at 5.
            QCOMPARE(colorsOfArea.background, colors.at((area - 3) * 2));
            QCOMPARE(colorsOfArea.foreground, colors.at((area - 3) * 2 + 1));
        }
        QVERIFY(samePair(areaOf(dialog, 2), dashboard));
        QVERIFY(samePair(areaOf(dialog, 7), meters));
    }

    // Going back to "User Defined" also undoes colours picked this run.
    void userDefinedReloadsEveryAreaFromTheStore()
    {
        ColorBars dialog;
        const ColorInfo stationList = areaOf(dialog, 3);
        const ColorInfo dashboard = areaOf(dialog, 2);
        TestSupport::ModalBoxHelper boxes;
        boxes.answerColorDialog(QColor("#123123"));
        dialog.btDashboardColorBg->click();
        // The theme has to change first: the dialog opens on "User Defined", and QComboBox sends
        // no change signal when the index it already has is set again.
        dialog.cbThemes->setCurrentIndex(themeIndex(dialog, "White1"));
        dialog.cbThemes->setCurrentIndex(themeIndex(dialog, "User Defined"));
        QVERIFY(samePair(areaOf(dialog, 3), stationList));
        // White1 doesn't touch area 2, so only the reload can have removed the picked #123123.
        QVERIFY(samePair(areaOf(dialog, 2), dashboard));
    }

    void resetStoresTheDefaultsAtOnceAndShowsThem()
    {
        AppSettings& settings = AppSettings::instance();
        settings.SetDashboardColors(pair(QColor("#102030"), QColor("#eeeeee")));
        settings.SetPeakBackColor("#010203");
        ColorBars dialog;
        dialog.btReset->click();
        QVERIFY(settings.GetPeakBackColor() == AppSettings::kDefaultPeakBackColor);
        ColorInfo dashboard;
        // The default isn't spelled out here; the stored colour must only differ from #102030 and
        // agree with what the dialog shows.
        settings.GetDashboardColors(dashboard);
        QVERIFY(dashboard.background != QColor("#102030"));
        QVERIFY(samePair(areaOf(dialog, 2), dashboard));
        QCOMPARE(areaOf(dialog, 7).background, QColor(AppSettings::kDefaultPeakBackColor));
        // Closing with reject() must not bring #010203 back, since Reset has already written to
        // the store.
        dialog.reject();
        QVERIFY(settings.GetPeakBackColor() == AppSettings::kDefaultPeakBackColor);
    }

    void theButtonsNameWhatTheyColour()
    {
        ColorBars dialog;
        for (QPushButton* button : {dialog.btDashboardColorBg, dialog.btStationListColorBg,
                                    dialog.btStationListAltColorBg, dialog.btStationListHeaderColorBg,
                                    dialog.btPeakmeterBackColor})
            QCOMPARE(button->text(), QString("Background..."));
        for (QPushButton* button : {dialog.btDashboardColorFg, dialog.btStationListColorFg,
                                    dialog.btStationListAltColorFg, dialog.btStationListHeaderColorFg,
                                    dialog.btStationListNameColorFg})
            QCOMPARE(button->text(), QString("Text..."));
        QCOMPARE(dialog.btPeakmeterTopGradient->text(), QString("Top Gradient..."));
        QCOMPARE(dialog.btPeakmeterBottomGradient->text(), QString("Bottom Gradient..."));
        QStringList themes;
        // Joins text and data of each row, because the data isn't the row number: Black1 stands in
        // row 3 with 4 and LightSteelBlue in row 4 with 3.
        for (int i = 0; i < dialog.cbThemes->count(); ++i)
            themes << dialog.cbThemes->itemText(i) + "=" + dialog.cbThemes->itemData(i).toString();
        QCOMPARE(themes, (QStringList{"User Defined=0", "White1=1", "White2=2", "Black1=4", "LightSteelBlue=3"}));
        QCOMPARE(dialog.size(), QSize(340, 536));
    }
};

VELMORA_TEST_MAIN(TestColorBars)
#include "test_colorbars.moc"
