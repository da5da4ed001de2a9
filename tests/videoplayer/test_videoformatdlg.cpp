/*
 * Drives the format dialog and the file name dialog through their child widgets, found by object
 * name, the way a user would. Each format test builds a map of formats, hands it to fill(),
 * answers with mouse events, and reads back result() and selectedFormat(). The format dialog is
 * created anew before a test function or data row and destroyed after it, so no selection or
 * result carries over. The name dialog is a local object of its one test.
 */
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "videoplayer/inputdlg.h"
#include "videoplayer/videoformatdlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// QTest::addColumn and QFETCH pass values through QVariant, which needs the type declared at
// global scope before its first use.
Q_DECLARE_METATYPE(VideoFormats)

namespace {

// Puts the itag both in the map key and in the format itself, since the dialog tests later read it
// from the chosen format. An itag given twice would keep the later name.
VideoFormats formatsOf(const QList<QPair<int, QString>>& itagsAndNames)
{
    VideoFormats formats;
    for (const auto& entry : itagsAndNames) {
        auto format = VideoFormatPtr::create();
        format->itag = entry.first;
        format->name = entry.second;
        formats.insert(entry.first, format);
    }
    return formats;
}

QStringList rowsOf(QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

} // namespace

// The format dialog as the user answers it, and the file name dialog.
class TestVideoFormatDlg : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_dialog = std::make_unique<VideoFormatDlg>(); }
    void cleanup() { m_dialog.reset(); }

    void theFormShowsItsTexts()
    {
        QCOMPARE(m_dialog->size(), QSize(228, 213));
        QCOMPARE(m_dialog->windowTitle(), QString("Formats"));
        QCOMPARE(m_dialog->findChild<QLabel*>("lblHeading")->text(), QString("Choose format:"));
        QCOMPARE(button("btDownload")->text(), QString("Download"));
        QCOMPARE(button("btClose")->text(), QString("Close"));
    }

    void rowsListFormatsWithAShortNameThenMp3_data()
    {
        QTest::addColumn<VideoFormats>("formats");
        QTest::addColumn<QStringList>("rows");
        // Input order is 43, 22, 99, 18, yet the rows come out as 18 then 22, in key order. The
        // empty names of 43 and 99 keep them off the list, and MP3 closes it.
        QTest::newRow("named and unnamed")
            << formatsOf({{43, ""}, {22, "MP4 720"}, {99, ""}, {18, "MP4 360"}})
            << QStringList{"MP4 360", "MP4 720", "MP3"};
        QTest::newRow("none") << VideoFormats() << QStringList{"Nothing found", "MP3"};
        // The map is not empty here, so the "Nothing found" row stays away even though no format
        // gets a row.
        QTest::newRow("only unknown itags") << formatsOf({{43, ""}}) << QStringList{"MP3"};
    }

    void rowsListFormatsWithAShortNameThenMp3()
    {
        QFETCH(VideoFormats, formats);
        QFETCH(QStringList, rows);
        m_dialog->fill(formats);
        QCOMPARE(rowsOf(list()), rows);
    }

    void downloadWithoutARowAsksForOne()
    {
        // The helper has to exist before the click, because a modal box holds up the code that
        // opened it until it is answered.
        TestSupport::ModalBoxHelper boxes;
        m_dialog->fill(formatsOf({{18, "MP4 360"}}));
        m_dialog->show();
        // Clears whatever current row fill() may have left, so that the click meets a list without
        // a choice.
        list()->setCurrentItem(nullptr);
        QTest::mouseClick(button("btDownload"), Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{"No format selected"});
        // The dialog must stay open after the message, so the user can still pick a row.
        QVERIFY(m_dialog->isVisible());
        QVERIFY(!m_dialog->selectedFormat());
    }

    void theChosenRowGivesItsFormat_data()
    {
        QTest::addColumn<VideoFormats>("formats");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<int>("itag");
        const VideoFormats two = formatsOf({{18, "MP4 360"}, {22, "MP4 720"}});
        QTest::newRow("Download") << two << "MP4 720" << false << 22;
        QTest::newRow("double click") << two << "MP4 360" << true << 18;
        // MP3 and "Nothing found" are rows without a format behind them: the dialog is accepted
        // all the same, and 0 in the itag column stands for a null selectedFormat().
        QTest::newRow("MP3: no format") << two << "MP3" << false << 0;
        QTest::newRow("Nothing found: no format") << VideoFormats() << "Nothing found" << false << 0;
    }

    void theChosenRowGivesItsFormat()
    {
        QFETCH(VideoFormats, formats);
        QFETCH(QString, row);
        QFETCH(bool, doubleClick);
        QFETCH(int, itag);
        m_dialog->fill(formats);
        m_dialog->show();
        QListWidgetItem* item = list()->findItems(row, Qt::MatchExactly).value(0);
        // findItems() gives an empty list for a missing row and value(0) then yields null, so the
        // test stops here instead of using a null item.
        QVERIFY(item);
        list()->setCurrentItem(item);
        if (doubleClick) {
            const QPoint centre = list()->visualItemRect(item).center();
            // The item view takes a double click only on the item that was pressed before, so a
            // plain click at the same point comes first. Both go to the viewport, whose
            // coordinates visualItemRect() uses.
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        } else {
            QTest::mouseClick(button("btDownload"), Qt::LeftButton);
        }
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(m_dialog->selectedFormat() ? m_dialog->selectedFormat()->itag : 0, itag);
    }

    void closeRejects()
    {
        m_dialog->fill(formatsOf({{18, "MP4 360"}}));
        m_dialog->show();
        // A row is current when Close is clicked, which shows that closing gives no format even
        // after a choice was made.
        list()->setCurrentRow(0);
        QTest::mouseClick(button("btClose"), Qt::LeftButton);
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QVERIFY(!m_dialog->selectedFormat());
    }

    void theNameDialogShowsThePathAndGivesItEdited()
    {
        InputDlg dialog(nullptr, "/tmp/a b/c.mp4");
        QCOMPARE(dialog.size(), QSize(400, 86));
        QCOMPARE(dialog.windowTitle(), QString("Change if needed"));
        QCOMPARE(dialog.findChild<QLabel*>("lblInput")->text(), QString("Filename:"));
        auto* edit = dialog.findChild<QLineEdit*>("teFilename");
        QCOMPARE(edit->text(), QString("/tmp/a b/c.mp4"));
        // text() must follow the edit field and not the path given to the constructor.
        edit->setText("/tmp/d.mp4");
        QCOMPARE(dialog.text(), QString("/tmp/d.mp4"));
        dialog.show();
        dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

private:
    // Both lookups go by object name and return null when no child of that type has it, so
    // renaming a widget in the dialog breaks these tests.
    QListWidget* list() const { return m_dialog->findChild<QListWidget*>("lwFormats"); }
    QPushButton* button(const char* name) const { return m_dialog->findChild<QPushButton*>(name); }

    std::unique_ptr<VideoFormatDlg> m_dialog;
};

VELMORA_TEST_MAIN(TestVideoFormatDlg)
#include "test_videoformatdlg.moc"
