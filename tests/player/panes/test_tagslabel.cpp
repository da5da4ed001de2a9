#include "player/panes/tagslabel.h"
#include "player/panes/tagslabelscroll.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace {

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
    QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto match = href.globalMatch(label.text()); match.hasNext();)
        links.append(match.next().captured(1).mid(prefix.size()));
    return links;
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
        QCOMPARE(label.items().size(), 2);
    }

    void itemsShowInLocaleOrderAfterTheMenuArrow()
    {
        TagsLabel label;
        label.setObjectName(QStringLiteral("OrderTags"));
        for (const char* text : {"b", "a", "C"})
            label.addItem(QLatin1String(text));
        QCOMPARE(shownTagLinks(label), (QStringList{"menu", "a", "b", "C"}));
        label.clearItems();
    }

    void tagTextsAreEscapedInTheTextAndEncodedInTheLink()
    {
        TagsLabel label;
        label.setObjectName(QStringLiteral("EscapeTags"));
        label.addItem(QStringLiteral("<b>&\"x y\""));
        QVERIFY2(label.text().contains(QStringLiteral("&lt;b&gt;&amp;&quot;x y&quot;")), qPrintable(label.text()));
        const QString link = shownTagLinks(label).last();
        QVERIFY(!link.contains(QLatin1Char('"')));
        QCOMPARE(label.textOfLink(kInternalLinkAddress + QStringLiteral("EscapeTags_") + link),
                 QStringLiteral("<b>&\"x y\""));
        QCOMPARE(label.textOfLink(QStringLiteral("drum_bass")), QStringLiteral("drum_bass"));
        label.clearItems();
    }

    void theSettingsGetTheFirstItemsUpToTheLimit()
    {
        {
            TagsLabel label;
            label.setObjectName(QStringLiteral("LimitTags"));
            for (int i = 1; i <= 30; ++i)
                label.addItem(QStringLiteral("tag%1").arg(i));
        }
        const QStringList stored = storedTagTexts(QStringLiteral("LimitTags"));
        QCOMPARE(stored.size(), 25);
        QCOMPARE(stored.last(), QStringLiteral("tag25"));
        TagsLabel again;
        again.setObjectName(QStringLiteral("LimitTags"));
        again.load();
        QCOMPARE(again.items().size(), 25);
        again.clearItems();
        QCOMPARE(storedTagTexts(QStringLiteral("LimitTags")), QStringList());
    }

    void theMenuClearsOrPicksAnItem()
    {
        TagsLabel label;
        label.addItem(QStringLiteral("jazz"));
        label.addItem(QStringLiteral("blues"));
        QSignalSpy picked(&label, &TagsLabel::signal_itemSelected);
        TestSupport::PopupMenuHelper helper;
        QVERIFY(helper.run([&] { label.slot_customContextMenuRequested(QPoint()); }, QStringLiteral("jazz")));
        QCOMPARE(helper.texts(), (QStringList{"Clear", "blues", "jazz"}));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toString(), QStringLiteral("jazz"));
        QVERIFY(helper.run([&] { label.slot_customContextMenuRequested(QPoint()); }, QStringLiteral("Clear")));
        QVERIFY(label.items().isEmpty());
        QVERIFY(label.text().isEmpty());
        label.setMenuEnabled(false);
        QVERIFY(!helper.run([&] { label.slot_customContextMenuRequested(QPoint()); }));
    }

    void theWheelMovesTheStripSideways_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("moved");
        QTest::newRow("one notch away") << 120 << -20;
        QTest::newRow("one notch towards") << -120 << 20;
    }

    void theWheelMovesTheStripSideways()
    {
        QFETCH(int, delta);
        QFETCH(int, moved);
        TagsLabelScroll scroll;
        scroll.resize(60, 24);
        for (int i = 0; i < 20; ++i)
            scroll.label()->addItem(QStringLiteral("long tag %1").arg(i));
        scroll.show();
        QScrollBar* bar = scroll.horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 100);
        bar->setValue(50);
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroll.label(), &wheel);
        QCOMPARE(bar->value(), 50 + moved);
    }
};

VELMORA_TEST_MAIN(TestTagsLabel)
#include "test_tagslabel.moc"
