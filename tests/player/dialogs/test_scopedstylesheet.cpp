#include "player/dialogs/scopedstylesheet.h"
#include "tests/support/testmain.h"

#include <QTreeWidget>

class TestScopedStyleSheet : public QObject
{
    Q_OBJECT
private slots:
    void theHeaderSheetHasTheGradientAndWhiteText()
    {
        const QString sheet = headerViewStyleSheet();
        QVERIFY(sheet.startsWith(QStringLiteral("QHeaderView::section {")));
        QVERIFY(sheet.contains(QStringLiteral("qlineargradient(")));
        QVERIFY(sheet.contains(QStringLiteral("color: white;")));
    }

    void aScopedSheetNamesTheWidget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("scoped");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("result");
        const QString sheet = QStringLiteral("QTreeWidget { color: red; } QTreeWidget::item { color: blue; }");
        QTest::newRow("scoped") << "Stations" << true << sheet
                                << "QTreeWidget#Stations { color: red; } QTreeWidget#Stations::item { color: blue; }";
        QTest::newRow("scoped without a name") << "" << true << sheet << sheet;
        QTest::newRow("unscoped") << "Stations" << false << sheet << sheet;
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
        list.setObjectName(name);
        setScopedStyleSheet(&list, sheet, scoped);
        QCOMPARE(list.styleSheet(), result);
    }
};

VELMORA_TEST_MAIN(TestScopedStyleSheet)
#include "test_scopedstylesheet.moc"
