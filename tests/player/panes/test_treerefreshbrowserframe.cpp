#include "player/panes/treerefreshbrowserframe.h"
#include "tests/support/testmain.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

// Writes down which of the frame's operations the buttons called.
class CountingFrame : public TreeRefreshBrowserFrame
{
public:
    CountingFrame(int buttons, int position)
        : TreeRefreshBrowserFrame(nullptr, buttons, position, QString())
    {
    }
    QStringList calls;
    void refresh() override { calls << "refresh"; }
    void exportStations() override { calls << "export"; }
    void showLocalStations() override { calls << "local"; }
};

QStringList buttonTexts(const QWidget* bar)
{
    QStringList texts;
    auto* layout = static_cast<QGridLayout*>(bar->layout());
    for (int i = 0; i < layout->count(); ++i)
        texts << static_cast<QPushButton*>(layout->itemAt(i)->widget())->text();
    return texts;
}

} // namespace

// The frame of the on-demand web panes: its bar, where it goes, and what its
// buttons call.
class TestTreeRefreshBrowserFrame : public QObject
{
    Q_OBJECT
private slots:
    void theBarHoldsTheButtonsInTheirOrder_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("all, at the top") << 14 << 1
                                         << QStringList {"&Show Stations...", "Export...", "&Local Stations..."};
        QTest::newRow("refresh, at the bottom") << 2 << 0 << QStringList {"&Show Stations..."};
        QTest::newRow("empty bar") << 1 << 1 << QStringList();
    }
    void theBarHoldsTheButtonsInTheirOrder()
    {
        QFETCH(int, buttons);
        QFETCH(int, position);
        QFETCH(QStringList, texts);
        CountingFrame frame(buttons, position);
        QWidget* bar = frame.findChild<QWidget*>("TreeRefreshBrowserTopFrame");
        QVERIFY(bar);
        QCOMPARE(position == 1 ? frame.topWidget() : frame.bottomWidget(), bar);
        QCOMPARE(buttonTexts(bar), texts);
        QVERIFY(frame.header());
    }

    void withoutButtonsThereIsNoBar()
    {
        CountingFrame frame(0, 1);
        QVERIFY(!frame.findChild<QWidget*>("TreeRefreshBrowserTopFrame"));
        QVERIFY(!frame.topWidget());
        QCOMPARE(frame.objectName(), QString("TreeRefreshBrowserFrame"));
    }

    void theButtonsCallTheirOperations()
    {
        CountingFrame frame(14, 1);
        auto* content = new QWidget(&frame);
        frame.setCenterWidget(content);
        QCOMPARE(frame.browser(), content);
        const QList<QPushButton*> buttons = frame.findChildren<QPushButton*>();
        for (QPushButton* button : buttons)
            button->click();
        QCOMPARE(frame.calls, QStringList({"refresh", "export", "local"}));
    }
};

VELMORA_TEST_MAIN(TestTreeRefreshBrowserFrame)
#include "test_treerefreshbrowserframe.moc"
