/*
 * Compares the program's named style sheets with written-out expectations, and checks how a sheet
 * is narrowed to a single widget. Narrowing adds the widget's object name to selectors that name
 * its class, so the result depends on the class name, the object name and the scoped flag
 * together. The named sheets are compared without white space; the scoped ones must match
 * character for character.
 */
#include "player/dialogs/scopedstylesheet.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

// Blanks, tabs and line breaks between a sheet's parts do not count.
QString withoutBlanks(QString sheet)
{
    // Takes the sheet by value, so the caller's string stays as it was. Blanks inside a value go
    // too: "1px solid" becomes "1pxsolid", which is why the expected texts are written that way.
    return sheet.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Shared by the header view and the header label, which differ only in the selector put in front.
// The %1 is filled with the gradient after its blanks have been removed.
const QString kHeaderDeclarations =
    QStringLiteral("{background-color:%1;color:white;padding-left:4px;border:1pxsolid#6c6c6c;}");

// A label class of the program's own, as the headers' labels are.
class OwnLabel : public QLabel
{
    Q_OBJECT
};

} // namespace

// Covers the fixed sheets first and the scoping function after them.
class TestScopedStyleSheet : public QObject
{
    Q_OBJECT
private slots:
    // Looks for parts of the raw sheet, blanks included, so a change in its spacing can fail here
    // while the comparison without blanks still passes.
    void theHeaderSheetHasTheGradientAndWhiteText()
    {
        const QString sheet = headerViewStyleSheet();
        QVERIFY(sheet.startsWith(QStringLiteral("QHeaderView::section {")));
        QVERIFY(sheet.contains(QStringLiteral("qlineargradient(")));
        QVERIFY(sheet.contains(QStringLiteral("color: white;")));
    }

    void theNamedSheetsAreTheSameInBothThemes_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sheet");
        const QString gradient = withoutBlanks(headerGradient());
        const QString toolBox = QStringLiteral(
            "QToolBox::tab{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0#E1E1E1,stop:0.4#DDDDDD,"
            "stop:0.5#D8D8D8,stop:1.0#D3D3D3);border-radius:5px;color:black;}"
            "QToolBox::tab:selected{font:bold;color:black;}");
        // Every sheet gets one row per theme with the same expected text, so a sheet that began to
        // follow the theme would fail in one of them.
        for (const int theme : {1, 2}) {
            const char* look = theme == 2 ? "dark" : "light";
            QTest::addRow("tool box, %s", look) << theme << "toolBox" << toolBox;
            QTest::addRow("header view, %s", look)
                << theme << "headerView" << "QHeaderView::section" + kHeaderDeclarations.arg(gradient);
            QTest::addRow("header label, %s", look)
                << theme << "headerLabel" << "QLabel" + kHeaderDeclarations.arg(gradient);
        }
    }
    void theNamedSheetsAreTheSameInBothThemes()
    {
        QFETCH(int, theme);
        QFETCH(QString, name);
        QFETCH(QString, sheet);
        // The theme belongs to the whole application. It is put back before the comparison,
        // because a failing QCOMPARE returns at once and would leave the changed theme to later
        // tests.
        const int before = AppSettings::instance().GetStyleTheme();
        AppSettings::instance().SetStyleTheme(theme);
        // Any name other than the first two selects the header label sheet.
        const QString given = name == "toolBox" ? toolBoxStyleSheet()
                                                : name == "headerView" ? headerViewStyleSheet() : headerLabelStyleSheet();
        AppSettings::instance().SetStyleTheme(before);
        QCOMPARE(withoutBlanks(given), sheet);
    }

    // The class name of a label of the program's own is not in the sheet.
    void aLabelClassOfTheProgramsKeepsTheHeaderLabelSheet_data()
    {
        QTest::addColumn<bool>("scoped");
        QTest::newRow("unscoped") << false;
        QTest::newRow("scoped") << true;
    }
    void aLabelClassOfTheProgramsKeepsTheHeaderLabelSheet()
    {
        QFETCH(bool, scoped);
        OwnLabel label;
        // The label has a name, so a missing name cannot be the reason why the scoped sheet comes
        // back unchanged.
        label.setObjectName(QStringLiteral("count"));
        // The class name here is OwnLabel, which the sheet does not contain, so there is nothing
        // to narrow. The QLabel selector still applies, since type selectors match derived classes
        // as well.
        setScopedStyleSheet(&label, headerLabelStyleSheet(), scoped);
        QCOMPARE(label.styleSheet(), headerLabelStyleSheet());
    }

    void aScopedSheetNamesTheWidget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("scoped");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("result");
        const QString sheet = QStringLiteral("QTreeWidget { color: red; } QTreeWidget::item { color: blue; }");
        // The name goes directly behind the class, ahead of a sub-control: QTreeWidget::item
        // becomes QTreeWidget#Stations::item.
        QTest::newRow("scoped") << "Stations" << true << sheet
                                << "QTreeWidget#Stations { color: red; } QTreeWidget#Stations::item { color: blue; }";
        // Without an object name there is nothing to put after the #, so the sheet is used as
        // given even when scoping is asked for.
        QTest::newRow("scoped without a name") << "" << true << sheet << sheet;
        QTest::newRow("unscoped") << "Stations" << false << sheet << sheet;
        // Only the whole class name is extended. QTreeWidgetItem merely begins with it and
        // #QTreeWidget is an object name, so both stay, while .QTreeWidget names the class and
        // becomes .QTreeWidget#Stations.
        QTest::newRow("longer class names and object names stay")
            << "Stations" << true
            << "QTreeWidget, QTreeWidgetItem { color: red; } #QTreeWidget { color: blue; } .QTreeWidget { }"
            << "QTreeWidget#Stations, QTreeWidgetItem { color: red; } #QTreeWidget { color: blue; } "
               ".QTreeWidget#Stations { }";
    }
    void aScopedSheetNamesTheWidget()
    {
        QFETCH(QString, name);
        QFETCH(bool, scoped);
        QFETCH(QString, sheet);
        QFETCH(QString, result);
        QTreeWidget list;
        // The name has to be set before the sheet, because the selectors are built from it in the
        // call below.
        list.setObjectName(name);
        setScopedStyleSheet(&list, sheet, scoped);
        QCOMPARE(list.styleSheet(), result);
    }
};

VELMORA_TEST_MAIN(TestScopedStyleSheet)
#include "test_scopedstylesheet.moc"
