/*
 * Checks the sort keys of the recording rows: the static sizeKey() on its own, then the order that
 * QTreeWidget gives when rows are sorted by column 0, 1 or 2.
 */
#include "player/playback/recordingtreeitem.h"
#include "tests/support/testmain.h"

#include <QTreeWidget>

namespace {

QStringList columnTexts(const QTreeWidget& tree, int column)
{
    QStringList texts;
    for (int row = 0; row < tree.topLevelItemCount(); ++row)
        texts << tree.topLevelItem(row)->text(column);
    return texts;
}

// Each item is created with the tree as parent, which appends it and makes the tree its owner, so
// no deletes are needed.
void addRows(QTreeWidget& tree, int column, const QStringList& texts)
{
    for (const QString& text : texts)
        (new RecordingTreeItem(&tree))->setText(column, text);
}

} // namespace

// Rows of the recordings lists sort by size and by date, not by text.
class TestRecordingTreeItem : public QObject
{
    Q_OBJECT

private slots:
    void sizeTextsCountInKilobytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint64>("kilobytes");
        // Units step by 1024 and the fraction is cut: 1.20 * 1024 * 1024 is 1258291.2, which gives
        // 1258291.
        QTest::newRow("gigabytes") << "1.20 gb" << quint64(1258291);
        QTest::newRow("megabytes") << "700.5 mb" << quint64(717312);
        QTest::newRow("kilobytes") << "900 kb" << quint64(900);
        // 2 * 1024 * 1024 * 1024 is one above the largest signed 32-bit value, so the key needs
        // its 64 bits.
        QTest::newRow("terabytes") << "2 tb" << quint64(2147483648);
        // A text without a unit, with a leading blank, without a number or with a negative one has
        // key 0.
        QTest::newRow("bytes without unit") << "980" << quint64(0);
        QTest::newRow("leading blank") << " 5 mb" << quint64(0);
        QTest::newRow("not a number") << "many kb" << quint64(0);
        QTest::newRow("negative") << "-5 mb" << quint64(0);
    }

    void sizeTextsCountInKilobytes()
    {
        QFETCH(QString, text);
        QTEST(RecordingTreeItem::sizeKey(text), "kilobytes");
    }

    void theSizeColumnSortsBySize()
    {
        QTreeWidget tree;
        tree.setColumnCount(3);
        addRows(tree, 1, {"1.20 gb", "900 kb", "700.5 mb", "980"});
        tree.sortItems(1, Qt::AscendingOrder);
        // By text, "1.20 gb" would come first; "980" leads here because its key is 0.
        QCOMPARE(columnTexts(tree, 1), QStringList({"980", "900 kb", "700.5 mb", "1.20 gb"}));
    }

    void theDateColumnSortsByDateWithUnreadableDatesFirst()
    {
        QTreeWidget tree;
        tree.setColumnCount(3);
        addRows(tree, 2, {"Sat Dec 12 18:05:00 2026", "not a date", "Fri Jan 2 09:00:00 2026", "Mon Dec 7 10:00:00 2026"});
        tree.sortItems(2, Qt::AscendingOrder);
        // A date that cannot be read sorts before every readable one in ascending order.
        QCOMPARE(columnTexts(tree, 2), QStringList({"not a date", "Fri Jan 2 09:00:00 2026", "Mon Dec 7 10:00:00 2026",
                                                    "Sat Dec 12 18:05:00 2026"}));
    }

    void otherColumnsSortByText()
    {
        QTreeWidget tree;
        tree.setColumnCount(3);
        addRows(tree, 0, {"b.mp3", "a.mp3", "c.mp3"});
        tree.sortItems(0, Qt::AscendingOrder);
        QCOMPARE(columnTexts(tree, 0), QStringList({"a.mp3", "b.mp3", "c.mp3"}));
    }
};

VELMORA_TEST_MAIN(TestRecordingTreeItem)
#include "test_recordingtreeitem.moc"
