/*
 * Checks the style sheet that a ColorInfo writes to a label: its rules for plain, rounded and
 * gradient backgrounds, and that a ColorInfo without colours writes none.
 */
#include "player/dialogs/colorinfo.h"
#include "tests/support/testmain.h"

#include <QLabel>

// The style sheet a colour pair gives one widget.
class TestColorInfo : public QObject
{
    Q_OBJECT
private slots:
    // Texts in rules must occur in the sheet and those in absent must not. Radius 0 leaves out the
    // border rules, and a gradient takes the place of background-color.
    void sheetIsScopedToTheWidgetsName_data()
    {
        QTest::addColumn<int>("radius");
        QTest::addColumn<bool>("gradient");
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("plain") << 0 << false << QStringList{"#lblInfo {", "background-color: #006ca2;", "color: #ffffff;"}
                               << QStringList{"border-radius", "gradient"};
        QTest::newRow("rounded") << 4 << false
                                 << QStringList{"border-width: 0px;", "padding: 0px;", "border-style: solid;",
                                                "border-radius: 4px;"}
                                 << QStringList{"gradient"};
        QTest::newRow("gradient") << 0 << true << QStringList{"background: qconicalgradient(", "stop:1 #006ca2"}
                                  << QStringList{"background-color"};
    }

    void sheetIsScopedToTheWidgetsName()
    {
        QFETCH(int, radius);
        QFETCH(bool, gradient);
        QFETCH(QStringList, rules);
        QFETCH(QStringList, absent);
        QLabel label;
        // The name must be set before styleSheet() runs, because the sheet's selector, #lblInfo,
        // is made from it.
        label.setObjectName("lblInfo");
        ColorInfo colors;
        // In hex 108 is 6c and 162 is a2, hence the #006ca2 in the rows.
        colors.background = QColor(0, 108, 162);
        colors.foreground = Qt::white;
        colors.styleSheet(&label, radius, gradient);
        for (const QString& rule : rules)
            QVERIFY2(label.styleSheet().contains(rule), qPrintable(label.styleSheet()));
        for (const QString& text : absent)
            QVERIFY2(!label.styleSheet().contains(text), qPrintable(label.styleSheet()));
        // Links take their colour from the palette, so the foreground has to arrive there as well.
        QCOMPARE(label.palette().color(QPalette::Link), QColor(Qt::white));
    }

    void emptyColoursLeaveTheWidgetAlone()
    {
        QLabel label;
        label.setStyleSheet("QLabel { color: red; }");
        // The radius of 4 alone is no reason to write a sheet: without colours the label keeps its
        // red text.
        ColorInfo().styleSheet(&label, 4, false);
        QCOMPARE(label.styleSheet(), QString("QLabel { color: red; }"));
    }
};

VELMORA_TEST_MAIN(TestColorInfo)
#include "test_colorinfo.moc"
