/*
 * Loads a stream record into the stream editor, changes its fields, presses Ok or Cancel and
 * compares what stream() then returns with the original record. The dialog is shown without
 * exec(), so each test goes on right after the click and can read visibility, focus and result()
 * directly.
 */
#include "player/dialogs/addstreamdlg.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

PresetStream streamOfType(int type)
{
    PresetStream record;
    record.setUrl(QStringLiteral("http://127.0.0.1:9/live"));
    record.setBitrate(QStringLiteral("128"));
    record.setStreamTypeCode(type);
    return record;
}

// The button is found by its role, so its caption does not matter. A role that the box lacks gives
// a null pointer, so pass only one it has.
void pressButton(AddStreamDlg& dialog, QDialogButtonBox::StandardButton which)
{
    dialog.buttonBox->button(which)->click();
}

} // namespace

// The editor of one stream: only the address is checked.
class TestAddStreamDlg : public QObject
{
    Q_OBJECT
private slots:
    // The focus is put on the bitrate first, so finding it on the address shows that Ok moved it
    // there. The record keeps its old address, because a refused Ok must not take over the emptied
    // field.
    void okWithoutAnAddressKeepsTheDialogOpen()
    {
        AddStreamDlg dialog;
        const PresetStream record = streamOfType(1);
        dialog.setStream(&record);
        dialog.show();
        dialog.teURL->clear();
        dialog.teBitrate->setFocus();
        pressButton(dialog, QDialogButtonBox::Ok);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), dialog.teURL);
        QCOMPARE(dialog.stream()->url(), record.url());
    }

    void okTakesTheFieldsAsTyped()
    {
        AddStreamDlg dialog;
        const PresetStream record = streamOfType(1);
        dialog.setStream(&record);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add New Stream"));
        QCOMPARE(dialog.cbStreamTypes->count(), 5);
        dialog.teURL->setText("http://127.0.0.1:9/other");
        // No number, to show that the bitrate is taken unchecked.
        dialog.teBitrate->setText("abc");
        // The item is looked up by its data, since a type code need not equal its position in the
        // list.
        dialog.cbStreamTypes->setCurrentIndex(dialog.cbStreamTypes->findData(4));
        pressButton(dialog, QDialogButtonBox::Ok);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.stream()->url(), QStringLiteral("http://127.0.0.1:9/other"));
        QCOMPARE(dialog.stream()->bitrate(), QStringLiteral("abc"));
        QCOMPARE(dialog.stream()->streamTypeCode(), 4);
    }

    void aTypeWithoutItemLeavesTheSelection_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("website") << 10;
        QTest::newRow("mp4") << 8;
    }

    // The first record selects type 1, so reading 1 after the second shows that the selection was
    // kept. A cleared selection would give 0.
    void aTypeWithoutItemLeavesTheSelection()
    {
        QFETCH(int, type);
        AddStreamDlg dialog;
        const PresetStream mp3 = streamOfType(1);
        dialog.setStream(&mp3);
        const PresetStream other = streamOfType(type);
        dialog.setStream(&other);
        QCOMPARE(dialog.cbStreamTypes->currentData().toInt(), 1);
    }

    // Both fields are changed before Cancel, and the whole record is compared, not just its
    // address.
    void cancelLeavesTheRecord()
    {
        AddStreamDlg dialog;
        const PresetStream record = streamOfType(2);
        dialog.setStream(&record);
        dialog.show();
        dialog.teURL->setText("http://127.0.0.1:9/changed");
        dialog.teBitrate->setText("64");
        pressButton(dialog, QDialogButtonBox::Cancel);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(*dialog.stream() == record);
    }
};

VELMORA_TEST_MAIN(TestAddStreamDlg)
#include "test_addstreamdlg.moc"
