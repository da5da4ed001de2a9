/*
 * Checks the list of fixed tags, and that a row gives a tag only if it was added as a tag row.
 */
#include "player/dialogs/browserowkind.h"
#include "player/panes/listtags.h"
#include "tests/support/testmain.h"

class TestListTags : public QObject
{
    Q_OBJECT
private slots:
    void theFixedTagsShowSorted()
    {
        ListTags list(nullptr, true);
        list.loadList(false);
        // These seventeen are the whole list: the constructor's true adds no catch-all row here.
        QCOMPARE(list.itemTexts(),
            QStringList({"Africa", "Alternative", "Arabic", "BBC", "Beatles", "Business", "Caribbean", "Christian",
                "Folk", "German", "Information", "Italian", "Lounge", "Mexican", "Middle East", "Modern", "Public"}));
        list.setCurrentRow(3);
        QCOMPARE(list.currentTag(), QStringLiteral("BBC"));
    }

    void onlyTagRowsGiveATag()
    {
        ListTags list;
        list.addListItem(QIcon(), QStringLiteral("Jazz"), BrowseRowKind::Genre);
        list.addListItem(QStringLiteral("Plain"));
        // One row is of the genre kind and the other has no kind; both give an empty tag, as does
        // a null item.
        QCOMPARE(list.tagOfItem(list.item(0)), QString());
        QCOMPARE(list.tagOfItem(list.item(1)), QString());
        QCOMPARE(list.tagOfItem(nullptr), QString());
        QCOMPARE(list.currentTag(), QString());
    }
};

VELMORA_TEST_MAIN(TestListTags)
#include "test_listtags.moc"
