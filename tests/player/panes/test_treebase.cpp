#include "player/panes/treebase.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QHeaderView>
#include <QSignalSpy>

using namespace StorageTest;

namespace {

// A named list with three columns of 100 px.
void setUpList(TreeBase& list)
{
    list.setObjectName(QStringLiteral("TreeBaseStations_5"));
    list.setHeaderLabels({"Name", "Genre", "Bitrate"});
    list.header()->setStretchLastSection(false);
    for (int column = 0; column < 3; ++column)
        list.header()->resizeSection(column, 100);
}

} // namespace

// The column reports of the pane lists and the storing of their headers.
class TestTreeBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(portableProgramFolder()); }

    void aUsersColumnChangeIsReportedOnlyWithHeaderSignalsOn_data()
    {
        QTest::addColumn<bool>("signalsOn");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void aUsersColumnChangeIsReportedOnlyWithHeaderSignalsOn()
    {
        QFETCH(bool, signalsOn);
        TreeBase list;
        setUpList(list);
        list.setHeaderSignalsEnabled(signalsOn);
        QSignalSpy resized(&list, &TreeBase::signal_columnResized);
        QSignalSpy moved(&list, &TreeBase::signal_columnMoved);
        list.header()->resizeSection(1, 150);
        list.header()->moveSection(2, 0);
        QCOMPARE(resized.count(), signalsOn ? 1 : 0);
        QCOMPARE(moved.count(), signalsOn ? 1 : 0);
        if (signalsOn) {
            QCOMPARE(resized.first(), (QList<QVariant>{QVariant::fromValue<QTreeWidget*>(&list), 1, 100, 150}));
            QCOMPARE(moved.first().mid(1), (QList<QVariant>{2, 2, 0}));
        }
    }

    void aRepeatedChangeIsNotReportedButStoredOnce()
    {
        TreeBase list;
        setUpList(list);
        list.setHeaderSignalsEnabled(true);
        QSignalSpy resized(&list, &TreeBase::signal_columnResized);
        QSignalSpy moved(&list, &TreeBase::signal_columnMoved);
        list.resizeHeaderSection(1, 150);
        list.moveHeaderSection(2, 2, 0);
        QCOMPARE(list.header()->sectionSize(1), 150);
        QCOMPARE(list.header()->visualIndex(2), 0);
        QCOMPARE(resized.count() + moved.count(), 0);

        AppSettings& settings = AppSettings::instance();
        settings.removeTreeHeaderState(&list);
        list.saveHeaderStateIfChanged();
        QCOMPARE(settings.GetTreeHeaderState(&list), list.header()->saveState());
        settings.removeTreeHeaderState(&list);
        list.saveHeaderStateIfChanged();
        QVERIFY(settings.GetTreeHeaderState(&list).isEmpty());
        // Reports come back once the repetition is over.
        list.header()->resizeSection(0, 120);
        QCOMPARE(resized.count(), 1);
    }

    void aListWithoutColumnsIgnoresTheChanges()
    {
        TreeBase list;
        list.setObjectName(QStringLiteral("TreeBaseStations_6"));
        list.setColumnCount(0);
        list.resizeHeaderSection(0, 150);
        list.moveHeaderSection(0, 0, 1);
        list.saveHeaderStateIfChanged();
        QVERIFY(AppSettings::instance().GetTreeHeaderState(&list).isEmpty());
    }
};

VELMORA_TEST_MAIN(TestTreeBase)
#include "test_treebase.moc"
