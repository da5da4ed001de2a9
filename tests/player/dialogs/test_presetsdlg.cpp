#include "player/dialogs/presetsdlg.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "player/storage/presetstream.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

Preset namedStation(const QString& name)
{
    Preset preset;
    preset.setStationName(name);
    PresetStream stream;
    stream.setUrl(QStringLiteral("http://127.0.0.1:9/") + name);
    preset.addStreamCopy(stream, true);
    preset.setStationId(makeStationId(name));
    return preset;
}

QStringList presetNames(Presets& list)
{
    Presets::PresetList presets;
    list.listByPosition(presets);
    QStringList names;
    for (const Preset::PresetPtr& preset : qAsConst(presets)) {
        if (!preset->isEmpty(true))
            names << preset->stationName();
    }
    return names;
}

} // namespace

// The quick presets editor on its own, without a window and so without
// station tool bars: the moved rows are the new order.
class TestPresetsDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { AppSettings::instance().SetSortQuickPresetMenu(false); }

    void aMovedRowIsTheNewOrderAtOk_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("first down") << 0 << "btDown" << QStringList({"Beta", "Alpha", "Gamma"});
        QTest::newRow("last up") << 2 << "btUp" << QStringList({"Alpha", "Gamma", "Beta"});
    }
    void aMovedRowIsTheNewOrderAtOk()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(QStringList, order);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Presets list;
        list.setFileName(folder.filePath("presets.xml"));
        list.createEmpty(5);
        for (const QString& name : {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")})
            QVERIFY(list.setAt(-1, namedStation(name)) >= 0);
        PresetsDlg dialog(list);
        dialog.show();
        auto* rows = dialog.findChild<QListWidget*>(QStringLiteral("listPresets"));
        QCOMPARE(rows->count(), 3);
        rows->setCurrentRow(row);
        dialog.findChild<QPushButton*>(button)->click();
        QVERIFY(dialog.isModified());
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(dialog.isChanged());
        QCOMPARE(presetNames(list), order);
        Presets reread;
        reread.setFileName(list.filePath());
        reread.load(true);
        QCOMPARE(presetNames(reread), order);
    }
};

VELMORA_TEST_MAIN(TestPresetsDlg)
#include "test_presetsdlg.moc"
