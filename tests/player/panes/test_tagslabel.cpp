/*
 * Checks a label that shows saved search words as links, together with its menu, the dialog that
 * removes words and the scroll area that holds it. Words enter through addItem and are stored in
 * the settings under the label's object name, from where load brings them back. The menu either
 * picks a word, clears them all or opens the dialog, whose unticked rows are then deleted from the
 * label and the store. The settings are shared by the whole program, so tests with a named label
 * end with clearItems to leave nothing for a later label of that name.
 */
#include "player/dialogs/tagslabeldlg.h"
#include "player/panes/tagslabel.h"
#include "player/panes/tagslabelscroll.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Reads the store directly and not through a label, so a test can tell what was saved from what a
// label holds in memory.
QStringList storedTagTexts(const QString& key)
{
    SearchHistoryList list;
    AppSettings::instance().GetSavedSearches(key, list);
    QStringList texts;
    for (const auto& item : list)
        texts.append(item->text());
    return texts;
}

// The texts of the label's links after the prefix, in their order.
QStringList shownTagLinks(const TagsLabel& label)
{
    QStringList links;
    const QString prefix = kInternalLinkAddress + label.objectName() + QLatin1Char('_');
    // Captures what stands between the quotes of each href. The prefix is then cut off by its
    // length alone, so the label needs its object name before its text is built.
    QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto match = href.globalMatch(label.text()); match.hasNext();)
        links.append(match.next().captured(1).mid(prefix.size()));
    return links;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTagsLabel : public QObject
{
    Q_OBJECT
private slots:
    // The texts sort as an English reader expects, not by code point.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void addingIgnoresEmptyAndRepeatedTextsButNotOtherCapitals()
    {
        TagsLabel label;
        label.addItem(QStringLiteral("rock"));
        label.addItem(QStringLiteral("rock"));
        label.addItem(QString());
        label.addItem(QStringLiteral("Rock"));
        // "rock" and "Rock" remain: the comparison is case-sensitive, the second "rock" is a
        // repeat and the empty text is dropped.
        QCOMPARE(label.items().size(), 2);
    }

    void itemsShowInLocaleOrderAfterTheMenuArrow()
    {
        TagsLabel label;
        label.setObjectName(QStringLiteral("OrderTags"));
        for (const char* text : {"b", "a", "C"})
            label.addItem(QLatin1String(text));
        // By code point "C" would come before "a". The menu arrow is itself a link, named "menu",
        // and precedes the words.
        QCOMPARE(shownTagLinks(label), (QStringList{"menu", "a", "b", "C"}));
        label.clearItems();
    }

    void tagTextsAreEscapedInTheTextAndEncodedInTheLink()
    {
        TagsLabel label;
        label.setObjectName(QStringLiteral("EscapeTags"));
        // The text holds characters that are special both in HTML and inside a quoted href, so
        // each of the two places needs its own encoding.
        label.addItem(QStringLiteral("<b>&\"x y\""));
        QVERIFY2(label.text().contains(QStringLiteral("&lt;b&gt;&amp;&quot;x y&quot;")), qPrintable(label.text()));
        const QString link = shownTagLinks(label).last();
        // A bare quote would end the href early and cut the link short.
        QVERIFY(!link.contains(QLatin1Char('"')));
        // textOfLink undoes the encoding, so a click yields the word as it was typed.
        QCOMPARE(label.textOfLink(kInternalLinkAddress + QStringLiteral("EscapeTags_") + link),
                 QStringLiteral("<b>&\"x y\""));
        // A link without the label's prefix comes back unchanged, even with an underscore in it.
        QCOMPARE(label.textOfLink(QStringLiteral("drum_bass")), QStringLiteral("drum_bass"));
        label.clearItems();
    }

    void theSettingsGetTheFirstItemsUpToTheLimit()
    {
        {
            // The inner scope ends this label's life before the store is read, so the stored words
            // are what remains of it.
            TagsLabel label;
            label.setObjectName(QStringLiteral("LimitTags"));
            for (int i = 1; i <= 30; ++i)
                label.addItem(QStringLiteral("tag%1").arg(i));
        }
        const QStringList stored = storedTagTexts(QStringLiteral("LimitTags"));
        // Of 30 words the first 25 are stored in the order they were added, so the last is "tag25"
        // and tag26 to tag30 are left out.
        QCOMPARE(stored.size(), 25);
        QCOMPARE(stored.last(), QStringLiteral("tag25"));
        TagsLabel again;
        again.setObjectName(QStringLiteral("LimitTags"));
        again.load();
        QCOMPARE(again.items().size(), 25);
        again.clearItems();
        // Clearing empties the stored list as well as the label.
        QCOMPARE(storedTagTexts(QStringLiteral("LimitTags")), QStringList());
    }

    void theMenuClearsOrPicksAnItem()
    {
        TagsLabel label;
        label.addItem(QStringLiteral("jazz"));
        label.addItem(QStringLiteral("blues"));
        QSignalSpy picked(&label, &TagsLabel::signal_itemSelected);
        TestSupport::PopupMenuHelper helper;
        // The slot is called inside run, which lets the helper answer the menu while it is open.
        // It chooses the entry with the given text.
        QVERIFY(helper.run([&] { label.slot_customContextMenuRequested(QPoint()); }, QStringLiteral("jazz")));
        QCOMPARE(helper.texts(), (QStringList{"Clear", "Configure...", "blues", "jazz"}));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toString(), QStringLiteral("jazz"));
        QVERIFY(helper.run([&] { label.slot_customContextMenuRequested(QPoint()); }, QStringLiteral("Clear")));
        QVERIFY(label.items().isEmpty());
        // Without items the menu arrow goes too, leaving no text at all.
        QVERIFY(label.text().isEmpty());
        label.setMenuEnabled(false);
        // With the menu disabled the slot opens nothing, and run reports that by returning false.
        QVERIFY(!helper.run([&] { label.slot_customContextMenuRequested(QPoint()); }));
    }

    void theMenuOffersClearAndConfigureBeforeTheSortedItems()
    {
        TagsLabel label;
        for (const char* text : {"b", "a", "C"})
            label.addItem(QLatin1String(text));
        TestSupport::PopupMenuHelper helper;
        QVERIFY(helper.run([&] { label.slot_customContextMenuRequested(QPoint()); }));
        QStringList shown;
        // Separators are written as "|" so that the comparison also covers the grouping of the
        // entries.
        for (const auto& entry : helper.entries())
            shown << (entry.separator ? QStringLiteral("|") : entry.text);
        QCOMPARE(shown, (QStringList{"Clear", "|", "Configure...", "|", "a", "b", "C"}));
    }

    void configureForgetsTheUntickedItems_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("unticked");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("deleted");
        // Kept words stay in the order they were added, here c before a. Deleted words are
        // reported in the sorted order of the dialog's rows, as the next case shows with a before
        // c.
        QTest::newRow("one of three") << QStringList{"c", "a", "b"} << QStringList{"b"} << true
                                      << QStringList{"c", "a"} << QStringList{"b"};
        QTest::newRow("first and last") << QStringList{"c", "a", "b"} << QStringList{"a", "c"} << true
                                        << QStringList{"b"} << QStringList{"a", "c"};
        // A cancelled dialog changes nothing although a row was unticked: both words stay and no
        // deletion is signalled.
        QTest::newRow("cancelled") << QStringList{"a", "b"} << QStringList{"b"} << false << QStringList{"a", "b"}
                                   << QStringList();
    }

    void configureForgetsTheUntickedItems()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, unticked);
        QFETCH(bool, accepted);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, deleted);
        TagsLabel label;
        label.setObjectName(QStringLiteral("ConfigureTags"));
        for (const QString& text : items)
            label.addItem(text);
        QSignalSpy removed(&label, &TagsLabel::signal_itemDeleted);
        QString title;
        QStringList listed;
        bool allTicked = true;
        // Runs while the dialog is open, before it is accepted or rejected. It notes the title and
        // the rows in local variables, since the dialog is out of reach once the menu call
        // returns.
        const auto untick = [&](QDialog* dialog) {
            title = dialog->windowTitle();
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lwTags"));
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem* entry = list->item(row);
                listed << entry->text();
                allTicked = allTicked && entry->checkState() == Qt::Checked;
                if (unticked.contains(entry->text()))
                    entry->setCheckState(Qt::Unchecked);
            }
        };
        TestSupport::DialogAnswers dialogs;
        // The answer has to be ready before the menu runs, because choosing "Configure..." opens
        // the dialog within that same call.
        if (accepted)
            dialogs.acceptAfter(untick);
        else
            dialogs.rejectAfter(untick);
        TestSupport::PopupMenuHelper helper;
        QVERIFY(helper.run([&] { label.slot_customContextMenuRequested(QPoint()); }, QStringLiteral("Configure...")));
        QCOMPARE(dialogs.seen(), QStringList{"TagsLabelDlg"});
        QCOMPARE(title, QStringLiteral("Tags"));
        QStringList sorted = items;
        // Plain sorting is enough for the expected rows, as the words are single lower-case
        // letters.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(listed, sorted);
        QVERIFY(allTicked);
        QStringList texts;
        for (const auto& item : label.items())
            texts << item->text();
        QCOMPARE(texts, kept);
        // The store must match the label straight after the dialog, with no further save.
        QCOMPARE(storedTagTexts(label.objectName()), kept);
        QStringList signalled;
        for (const QList<QVariant>& arguments : removed)
            signalled << arguments.first().toString();
        QCOMPARE(signalled, deleted);
        for (const QString& text : deleted)
            QVERIFY(!shownTagLinks(label).contains(text));
        // The next data row uses the same object name, so words left in the store would reach into
        // it.
        label.clearItems();
    }

    void theDialogListsTheItemsTicked()
    {
        SearchHistoryList items;
        // The empty text takes a place in the list but gets no row in the dialog. Row numbers and
        // list places therefore differ from here on.
        for (const char* text : {"b", "", "a"})
            SearchHistory::addSearch(items, QLatin1String(text));
        TagsLabelDlg dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("TagsLabelDlg"));
        QCOMPARE(dialog.size(), QSize(295, 475));
        dialog.setItems(items);
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lwTags"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("b"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("a"));
        QVERIFY(dialog.canAccept());
        QVERIFY(dialog.removedItems().isEmpty());
        list->item(1)->setCheckState(Qt::Unchecked);
        QVERIFY(dialog.canAccept());
        // Row 1 is "a", which is items.at(2) because the skipped empty text sits at place 1.
        // Taking the row number as the list index would return the wrong item.
        QCOMPARE(dialog.removedItems(), SearchHistoryList{items.at(2)});
    }

    // Read back by a second label while the first still lives: a crash
    // now would keep the word.
    void anAddedItemIsStoredAtOnce()
    {
        TagsLabel label;
        label.setObjectName(QStringLiteral("ArtistTagsLabel"));
        label.load();
        label.addItem(QStringLiteral("x"));
        TagsLabel fresh;
        fresh.setObjectName(QStringLiteral("ArtistTagsLabel"));
        fresh.load();
        // One item and no more: an earlier list under this name must have been cleared.
        QCOMPARE(fresh.items().size(), 1);
        QCOMPARE(fresh.items().first()->text(), QStringLiteral("x"));
        // Reading back through AppSettings does not show that the word reached the disk. The flush
        // writes pending settings out before the file itself is searched.
        QVERIFY(AppSettings::instance().flush());
        QFile file(AppSettings::instance().settingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("ArtistTagsLabel"));
        label.clearItems();
    }

    // Other test programs share the settings file of the build tree, so
    // the check is for the label's own words rather than the whole file.
    void aLabelWithoutNameLeavesTheSettingsFileAlone()
    {
        {
            TagsLabel label;
            label.load();
            label.addItem(QStringLiteral("unnamed-label-first"));
            label.addItem(QStringLiteral("unnamed-label-second"));
            TestSupport::DialogAnswers dialogs;
            // Goes through the dialog as well, since removing a word is another moment at which
            // the label would store its list.
            dialogs.acceptAfter([](QDialog* dialog) {
                dialog->findChild<QListWidget*>(QStringLiteral("lwTags"))->item(0)->setCheckState(Qt::Unchecked);
            });
            TestSupport::PopupMenuHelper helper;
            QVERIFY(helper.run([&] { label.slot_customContextMenuRequested(QPoint()); },
                               QStringLiteral("Configure...")));
            // One word left shows that the dialog did its work, so the later check covers a real
            // change.
            QCOMPARE(label.items().size(), 1);
        }
        // Forces out pending settings first; otherwise a wrongly stored word could still be in
        // memory and missing from the file.
        QVERIFY(AppSettings::instance().flush());
        QVERIFY(!fileBytes(AppSettings::instance().settingsFilePath()).contains("unnamed-label"));
    }

    void theWheelMovesTheStripSideways_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("moved");
        // One notch is 120 in Qt's units and moves the strip by 20 pixels. Turning away from the
        // user lowers the bar's value, from 50 to 30; turning back raises it to 70.
        QTest::newRow("one notch away") << 120 << -20;
        QTest::newRow("one notch towards") << -120 << 20;
    }

    void theWheelMovesTheStripSideways()
    {
        QFETCH(int, delta);
        QFETCH(int, moved);
        TagsLabelScroll scroll;
        // Far narrower than twenty tags, so that there is something to scroll.
        scroll.resize(60, 24);
        for (int i = 0; i < 20; ++i)
            scroll.label()->addItem(QStringLiteral("long tag %1").arg(i));
        scroll.show();
        QScrollBar* bar = scroll.horizontalScrollBar();
        // The range is known only after layout, hence the wait. With more than 100 to scroll, 50
        // plus or minus 20 is not clipped at either end.
        QTRY_VERIFY(bar->maximum() > 100);
        bar->setValue(50);
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Sent to the label and not to the scroll area, because the label is what lies under the
        // pointer.
        QCoreApplication::sendEvent(scroll.label(), &wheel);
        QCOMPARE(bar->value(), 50 + moved);
    }
};

VELMORA_TEST_MAIN(TestTagsLabel)
#include "test_tagslabel.moc"
