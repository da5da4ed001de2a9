/*
 * Checks on a model-backed QTreeView what TreeViewBase adds: header layout and sorting kept in
 * QSettings, a header menu, a context menu built from the view's actions, and a hook for activated
 * rows. The persistence tests build one list, let it go out of scope, and build a second that
 * calls initTree to read what the first left. Both carry the same object name, under which the
 * state is stored.
 */
#include "qtextlib/treeviewbase.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QHeaderView>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>

using QT_EXT::TreeViewBase;
using TestSupport::PopupMenuHelper;

namespace {

const char* const kModelListName = "ModelList";

// A model list as the station lists build one: a view over a model of
// four columns.
class ModelList : public TreeViewBase
{
public:
    ModelList()
    {
        setObjectName(kModelListName);
        m_model.setHorizontalHeaderLabels({"Name", "Genre", "Bitrate", "Listeners"});
        for (int i = 0; i < 5; ++i)
            m_model.appendRow({new QStandardItem(QString("Station %1").arg(i)), new QStandardItem("Jazz"),
                               new QStandardItem("128"), new QStandardItem("12")});
        // The header takes its sections from the model, so this has to come before resizeSection.
        setModel(&m_model);
        resize(500, 240);
        header()->resizeSection(1, 100);
    }

    QList<int> activatedRows;

protected:
    // Notes the row so that a test can see which index reached the hook.
    void onIndexActivated(const QModelIndex& index) override { activatedRows << index.row(); }

private:
    QStandardItemModel m_model;
};

} // namespace

// The behaviour the model lists share with the item lists, on a QTreeView.
class TestTreeViewBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Organization and application name select the QSettings store, so clearing it in init
        // touches only the one used by this test.
        QCoreApplication::setOrganizationName("VelmoraTests");
        QCoreApplication::setApplicationName("treeviewbase");
    }
    // Runs before each test function, so no layout passes from one test to the next.
    void init() { QSettings().clear(); }

    void theSavedHeaderAndSortComeBack()
    {
        {
            ModelList list;
            list.setColumnHidden(2, true);
            list.header()->resizeSection(1, 60);
            // Column 3 is the listeners, and 1 is the value of Qt::DescendingOrder.
            list.setSort(3, 1);
            list.saveState();
        }
        ModelList list;
        list.initTree();
        QVERIFY(list.isColumnHidden(2));
        QCOMPARE(list.header()->sectionSize(1), 60);
        QCOMPARE(list.sortColumn(), 3);
        QCOMPARE(list.sortOrder(), 1);
    }

    void aHeaderChangeIsSignalledAndSavedWhenTheViewGoes()
    {
        {
            ModelList list;
            list.initTree();
            // The spy starts after initTree, so only the test's own change is counted.
            QSignalSpy resized(&list, &TreeViewBase::signal_columnResized);
            list.header()->resizeSection(1, 80);
            QCOMPARE(resized.count(), 1);
            QCOMPARE(resized.first().at(0).value<QTreeView*>(), &list);
        }
        ModelList list;
        list.initTree();
        // The first list never called saveState itself; its width of 80 was written when the list
        // was destroyed.
        QCOMPARE(list.header()->sectionSize(1), 80);
    }

    void theHeaderMenuHidesAModelColumn()
    {
        ModelList list;
        list.initTree();
        PopupMenuHelper menu;
        // Choosing the entry of a visible column hides it; "Genre" is column 1.
        QVERIFY(menu.run([&] { list.showHeaderMenu(QPoint(5, 5)); }, "Genre"));
        // Only the first four entries are compared: the column titles, in the order of the model.
        QCOMPARE(menu.texts().mid(0, 4), (QStringList{"Name", "Genre", "Bitrate", "Listeners"}));
        QVERIFY(list.isColumnHidden(1));
    }

    void theContextMenuShowsTheViewsActions()
    {
        ModelList list;
        list.initTree();
        QAction play("Play");
        list.addHiddenAction(&play);
        // Adding the same action again must not give a second entry.
        list.addHiddenAction(&play);
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { list.showContextMenu(QPoint(5, 5)); }));
        QCOMPARE(menu.texts(), QStringList{"Play"});
    }

    void anActivatedRowReachesTheHook()
    {
        ModelList list;
        list.initTree();
        // Return activates the current row, so one has to be set first.
        list.setCurrentIndex(list.model()->index(3, 0));
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(list.activatedRows, QList<int>{3});
    }
};

VELMORA_TEST_MAIN(TestTreeViewBase)
#include "test_treeviewbase.moc"
