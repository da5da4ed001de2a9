/*
 * Runs ColorInfo against a bare QLabel and compares the resulting style sheet with the expected
 * text character by character, spaces and tabs included. The data rows feed the first test; the
 * second checks the case where nothing may be written.
 */
#include "player/storage/colorinfo.h"
#include "tests/support/testmain.h"

#include <QLabel>

// The style sheet a colour pair gives one widget.
class TestColorInfo : public QObject
{
    Q_OBJECT
private slots:
    void sheetIsScopedToTheWidgetsName_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QString>("sheet");
        // The tooltip rule ends the sheet in all three rows and keeps its own blue and white,
        // whatever pair is set.
        const QString tip = QStringLiteral(" QToolTip#lblInfo { background-color: blue; color: white; }");
        QTest::newRow("plain") << QColor(0, 108, 162) << QColor(Qt::white) << 0
                               << "QWidget#lblInfo { background-color: #006ca2; color: #ffffff; "
                                  "link-color: #ffffff;  }" + tip;
        QTest::newRow("rounded") << QColor(0, 108, 162) << QColor(Qt::white) << 4
                                 << "QWidget#lblInfo { background-color: #006ca2; color: #ffffff; "
                                    "link-color: #ffffff; \n\t\tborder-width: 0px;\n\t\tpadding: 0px;"
                                    "\n\t\tborder-style: solid;\n\t\tborder-radius: 4px; }" + tip;
        // An invalid foreground falls back to black, #000000, for text and links alike.
        QTest::newRow("only a background: black text")
            << QColor(Qt::yellow) << QColor() << 0
            << "QWidget#lblInfo { background-color: #ffff00; color: #000000; link-color: #000000;  }" + tip;
    }

    void sheetIsScopedToTheWidgetsName()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, foreground);
        QFETCH(int, radius);
        QFETCH(QString, sheet);
        QLabel label;
        label.setObjectName("lblInfo");
        // An earlier sheet shows that styling replaces what was there and does not append to it.
        label.setStyleSheet("QLabel { color: red; }");
        ColorInfo colors;
        colors.background = background;
        colors.foreground = foreground;
        colors.styleSheet(&label, radius);
        QCOMPARE(label.styleSheet(), sheet);
        // Links take the text colour through the palette too, so both places must agree.
        QCOMPARE(label.palette().color(QPalette::Link), foreground.isValid() ? foreground : QColor(Qt::black));
    }

    // The third colour alone does not make a pair.
    void emptyColoursLeaveTheWidgetAlone()
    {
        QLabel label;
        label.setStyleSheet("QLabel { color: red; }");
        ColorInfo colors;
        // Background and foreground stay invalid here, so even a radius of 4 adds no border rules.
        colors.third = Qt::green;
        colors.styleSheet(&label, 4);
        QCOMPARE(label.styleSheet(), QString("QLabel { color: red; }"));
    }
};

VELMORA_TEST_MAIN(TestColorInfo)
#include "test_colorinfo.moc"
