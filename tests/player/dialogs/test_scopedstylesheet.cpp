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
        QTest::addColumn<QString>("result");
        const QString sheet = QStringLiteral("QTreeWidget { color: red; } QTreeWidget::item { color: blue; }");
        QTest::newRow("scoped") << "Stations" << true
                                << "QTreeWidget#Stations { color: red; } QTreeWidget#Stations::item { color: blue; }";
        QTest::newRow("scoped without a name") << "" << true << sheet;
        QTest::newRow("unscoped") << "Stations" << false << sheet;
    }
    void aScopedSheetNamesTheWidget()
    {
        QFETCH(QString, name);
        QFETCH(bool, scoped);
        QFETCH(QString, result);
        QTreeWidget list;
        list.setObjectName(name);
        setScopedStyleSheet(&list, QStringLiteral("QTreeWidget { color: red; } QTreeWidget::item { color: blue; }"),
                            scoped);
        QCOMPARE(list.styleSheet(), result);
    }
};

VELMORA_TEST_MAIN(TestScopedStyleSheet)
#include "test_scopedstylesheet.moc"
