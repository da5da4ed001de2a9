/*
 * Puts generated audio into a folder, adds the files to the dialog, picks an output type and
 * clicks Start, then judges the run by the row's status text, its check box and the files left
 * behind. The click returns only when the run is over, but timers fire during it, which lets tests
 * cut a source or press Stop midway. The audio library, the tone and its measured length and
 * loudness are set up once; the folder is new for each test. A converted row loses its check and a
 * failed one keeps it, so another Start takes up just what is left.
 */
#include "player/playback/saveaudiofiledlg.h"
#include "player/storage/appsettings.h"
#include "tests/bassqt/encoderfolder.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/audioprobe.h"
#include "tests/support/filecontents.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace StreamTesting;

using TestSupport::AudioMeasure;
using TestSupport::AudioProbe;
using TestSupport::fileContents;
using TestSupport::writeFile;
using TestSupport::MediaFixtures;
using TestSupport::ModalBoxHelper;

namespace {

// The same text stands for two cases: answering No to the overwrite question and pressing Stop.
// The two blanks before the dash belong to the text and must stay for the comparisons.
const QString kCanceled = QStringLiteral("Failed to save  - Operation canceled");

QTreeWidget* rows(SaveAudioFileDlg& dialog)
{
    return dialog.findChild<QTreeWidget*>(QStringLiteral("twFiles"));
}

QPushButton* dialogButton(SaveAudioFileDlg& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

// The type is found by its visible text; one that is not in the list would give index -1 and leave
// no type selected.
void chooseType(SaveAudioFileDlg& dialog, const QString& type)
{
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("cbTypes"));
    types->setCurrentIndex(types->findText(type));
}

// Column 0 holds the file name and the check box, column 1 the outcome of the last run, which is
// empty for a row that was not processed yet.
QString status(SaveAudioFileDlg& dialog, int row)
{
    return rows(dialog)->topLevelItem(row)->text(1);
}

bool isChecked(SaveAudioFileDlg& dialog, int row)
{
    return rows(dialog)->topLevelItem(row)->checkState(0) == Qt::Checked;
}

} // namespace

// The "Convert file" dialog: real decoding and the real encoders, files in
// a temporary folder.
class TestSaveAudioFileDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(openAudioLibrary());
        m_tone = MediaFixtures::contents(MediaFixtures::Mp3);
        QVERIFY(!m_tone.isEmpty());
        // The tone is measured once as the reference for every output type, so converted files are
        // compared with their source and not with fixed numbers.
        m_source = AudioProbe::measure(MediaFixtures::path(MediaFixtures::Mp3));
        QVERIFY(m_source.valid);
    }

    // Frees the audio library only after the last test, since every conversion in between uses it.
    void cleanupTestCase() { BASS::CBass::Free(); }

    void init()
    {
        // reset() deletes the previous QTemporaryDir, and its files with it. Tests that count the
        // files in the folder rely on starting with an empty one.
        m_folder.reset(new QTemporaryDir);
        QVERIFY(m_folder->isValid());
    }

    void theFormOffersTheFourTypesWithTheirIcons()
    {
        SaveAudioFileDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Convert file"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblOutputType"))->text(), QStringLiteral("Save as &type:"));
        const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("cbTypes"));
        QCOMPARE(types->count(), 4);
        const QStringList texts {"MP3", "AAC", "WMA", "OGG"};
        // The codes do not follow the list order: AAC is second with code 3 and WMA third with
        // code 2. The type must therefore be taken from the item data and not from the index.
        const QList<int> codes {1, 3, 2, 4};
        for (int index = 0; index < 4; ++index) {
            QCOMPARE(types->itemText(index), texts.at(index));
            QCOMPARE(types->itemData(index).toInt(), codes.at(index));
            QVERIFY(!types->itemIcon(index).isNull());
        }
        QCOMPARE(types->currentIndex(), 0);
    }

    void addedRowsAreCheckedAndTheirFolderIsKept()
    {
        SaveAudioFileDlg dialog;
        // Neither file is written to disk first: adding a row needs only its path.
        dialog.addFiles({path("a.mp3"), path("b.ogg")});
        QCOMPARE(rows(dialog)->topLevelItemCount(), 2);
        QCOMPARE(rows(dialog)->topLevelItem(1)->text(0), QStringLiteral("b.ogg"));
        QVERIFY(isChecked(dialog, 0) && isChecked(dialog, 1));
        QCOMPARE(AppSettings::instance().GetConvertFolder(), m_folder->path());
    }

    // An MP3 source to MP3 is encoded too: a copy of a local file's own
    // bytes would be empty.
    void eachTypeDecodesToTheLengthAndLoudnessOfItsSource_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("output");
        // The output name would be that of the source itself, so the new file gets a number and
        // the source is not overwritten.
        QTest::newRow("MP3 beside its source") << "MP3" << "tone (1).mp3";
        QTest::newRow("AAC") << "AAC" << "tone.aac";
        QTest::newRow("WMA") << "WMA" << "tone.wma";
        QTest::newRow("OGG") << "OGG" << "tone.ogg";
    }

    void eachTypeDecodesToTheLengthAndLoudnessOfItsSource()
    {
        QFETCH(QString, type);
        QFETCH(QString, output);
        QVERIFY(writeFile(path("tone.mp3"), m_tone));
        SaveAudioFileDlg dialog;
        dialog.addFiles({path("tone.mp3")});
        chooseType(dialog, type);
        ModalBoxHelper boxes;
        // The answer is set before the click, because the click does not return until the whole
        // run is over.
        boxes.answer(QMessageBox::Yes);
        dialogButton(dialog, "btStart")->click();
        QCOMPARE(status(dialog, 0), QStringLiteral("Converted"));
        // Clearing the check makes a later Start pass over this row.
        QVERIFY(!isChecked(dialog, 0));
        // The source must be byte for byte the same after the run, also when input and output are
        // both MP3.
        QCOMPARE(fileContents(path("tone.mp3")), m_tone);
        const AudioMeasure converted = AudioProbe::measure(path(output));
        QVERIFY2(converted.valid, qPrintable(output));
        // Lossy encoders may pad the audio with a little silence, so the length may differ by up
        // to one second; the mean volume gets a tolerance of 1.0 as well.
        QVERIFY2(qAbs(converted.seconds() - m_source.seconds()) <= 1.0, qPrintable(QString::number(converted.seconds())));
        QVERIFY2(qAbs(converted.meanVolume - m_source.meanVolume) <= 1.0,
                 qPrintable(QString::number(converted.meanVolume)));
    }

    void onlyTheSuffixIsReplaced_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("output");
        // Only the ending is replaced; the "mp3" inside the name must survive. A name without a
        // suffix gets the new one appended.
        QTest::newRow("dots in the name") << "Best mp3 songs.mp3" << "Best mp3 songs.ogg";
        QTest::newRow("no suffix") << "song" << "song.ogg";
    }

    void onlyTheSuffixIsReplaced()
    {
        QFETCH(QString, source);
        QFETCH(QString, output);
        // Both rows hold MP3 data, so the file called just "song" has to be recognised by its
        // content.
        QVERIFY(writeFile(path(source), m_tone));
        SaveAudioFileDlg dialog;
        dialog.addFiles({path(source)});
        chooseType(dialog, QStringLiteral("OGG"));
        dialogButton(dialog, "btStart")->click();
        QCOMPARE(status(dialog, 0), QStringLiteral("Converted"));
        QVERIFY(QFileInfo(path(output)).size() > 0);
    }

    // Answering No counts as a cancelled row: it stays checked for another try, and the old file
    // keeps its three bytes.
    void anExistingOutputAnsweredNoStaysUntouched()
    {
        QVERIFY(writeFile(path("song.mp3"), m_tone));
        QVERIFY(writeFile(path("song.ogg"), "old"));
        SaveAudioFileDlg dialog;
        dialog.addFiles({path("song.mp3")});
        chooseType(dialog, QStringLiteral("OGG"));
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        dialogButton(dialog, "btStart")->click();
        QCOMPARE(boxes.texts(), QStringList({path("song.ogg") + " already exists.\n\nOverwrite?"}));
        QCOMPARE(status(dialog, 0), kCanceled);
        QVERIFY(isChecked(dialog, 0));
        QCOMPARE(fileContents(path("song.ogg")), QByteArray("old"));
    }

    void anExistingOutputAnsweredYesIsReplacedByTheNewFile()
    {
        QVERIFY(writeFile(path("song.mp3"), m_tone));
        QVERIFY(writeFile(path("song.ogg"), "old"));
        SaveAudioFileDlg dialog;
        dialog.addFiles({path("song.mp3")});
        chooseType(dialog, QStringLiteral("OGG"));
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        dialogButton(dialog, "btStart")->click();
        QCOMPARE(status(dialog, 0), QStringLiteral("Converted"));
        QVERIFY(AudioProbe::measure(path("song.ogg")).valid);
        // Two files are the source and its output. Hidden files are counted because the working
        // file starts with a dot, so one left behind would make three.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // The source is cut while it is converted: the decoder meets the end of
    // the file before the end of its data.
    void aReadErrorInTheMiddleFailsTheRowAndKeepsTheOldOutput()
    {
        TestSupport::ToneSignal longTone;
        // The long tone keeps the conversion running long enough for the timer below to catch it
        // in progress.
        longTone.seconds = 30;
        QVERIFY(writeFile(path("long.mp3"), MediaFixtures::contents(MediaFixtures::Mp3, longTone)));
        QVERIFY(writeFile(path("long.ogg"), "old"));
        SaveAudioFileDlg dialog;
        dialog.addFiles({path("long.mp3")});
        chooseType(dialog, QStringLiteral("OGG"));
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        QTimer cutter;
        QObject::connect(&cutter, &QTimer::timeout, [&] {
            // The hidden working file shows that the conversion has begun. Cutting earlier would
            // only test a source that is short from the start, so the timer looks again at its
            // next tick.
            if (!QFile::exists(path(".long.converting.ogg")))
                return;
            QFile::resize(path("long.mp3"), 4096);
            // One cut is enough; without stopping, the timer would resize the source at every
            // tick.
            cutter.stop();
        });
        // The timer starts before the click, since its ticks are handled inside the run that the
        // click begins.
        cutter.start(1);
        dialogButton(dialog, "btStart")->click();
        QVERIFY2(status(dialog, 0).startsWith(QStringLiteral("Failed to save  - ")), qPrintable(status(dialog, 0)));
        // A read error must not look like a cancelled run: the status has the same beginning but
        // another reason.
        QVERIFY(status(dialog, 0) != kCanceled);
        QVERIFY(isChecked(dialog, 0));
        // The old output survives because the unfinished data went to the hidden file, which the
        // count below shows to be gone.
        QCOMPARE(fileContents(path("long.ogg")), QByteArray("old"));
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void stopFailsTheCurrentAndLaterRowsAndASecondRunConvertsThem()
    {
        QVERIFY(writeFile(path("one.mp3"), m_tone));
        QVERIFY(writeFile(path("two.mp3"), m_tone));
        SaveAudioFileDlg dialog;
        dialog.addFiles({path("one.mp3"), path("two.mp3")});
        chooseType(dialog, QStringLiteral("OGG"));
        QString startText;
        QString statusDuring;
        bool closeEnabledDuring = true;
        // The zero timer fires while the outer click is still running. It only records what it
        // sees, because a failed QCOMPARE inside the lambda would return from the lambda and not
        // from the test.
        QTimer::singleShot(0, &dialog, [&] {
            startText = dialogButton(dialog, "btStart")->text();
            statusDuring = status(dialog, 0);
            closeEnabledDuring = dialogButton(dialog, "btCancel")->isEnabled();
            // During a run this same button reads Stop, so the nested click ends the run instead
            // of starting another.
            dialogButton(dialog, "btStart")->click();
        });
        dialogButton(dialog, "btStart")->click();
        QCOMPARE(startText, QStringLiteral("Stop"));
        QCOMPARE(statusDuring, QStringLiteral("Converting..."));
        QVERIFY(!closeEnabledDuring);
        QVERIFY(dialogButton(dialog, "btCancel")->isEnabled());
        QCOMPARE(status(dialog, 0), kCanceled);
        // The second row had not begun, yet it gets the cancelled status too, so no row is left
        // without an outcome.
        QCOMPARE(status(dialog, 1), kCanceled);
        QVERIFY(!QFile::exists(path("one.ogg")));
        QVERIFY(!QFile::exists(path("two.ogg")));
        QCOMPARE(dialogButton(dialog, "btStart")->text(), QStringLiteral("Start"));
        // Nothing is checked again by hand: stopped rows keep their check, so this Start converts
        // both.
        dialogButton(dialog, "btStart")->click();
        QCOMPARE(status(dialog, 0), QStringLiteral("Converted"));
        QCOMPARE(status(dialog, 1), QStringLiteral("Converted"));
    }

    void withEveryRowUncheckedStartWritesNothing()
    {
        QVERIFY(writeFile(path("one.mp3"), m_tone));
        SaveAudioFileDlg dialog;
        dialog.addFiles({path("one.mp3")});
        chooseType(dialog, QStringLiteral("OGG"));
        // The button works both ways: with every row checked it clears them, and the second click
        // further down checks them again.
        dialogButton(dialog, "btCheckAll")->click();
        QVERIFY(!isChecked(dialog, 0));
        dialogButton(dialog, "btStart")->click();
        QCOMPARE(dialogButton(dialog, "btStart")->text(), QStringLiteral("Start"));
        QVERIFY(dialogButton(dialog, "btCancel")->isEnabled());
        QCOMPARE(status(dialog, 0), QString());
        // The one file is the source, so a run without checked rows leaves no output and no hidden
        // working file.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        dialogButton(dialog, "btCheckAll")->click();
        QVERIFY(isChecked(dialog, 0));
    }

    // The suffix says MP3 but the content is plain text. The reason in the status comes from
    // decoding, and no output may appear for such a row.
    void aSourceThatDoesNotDecodeFailsWithTheEngineText()
    {
        QVERIFY(writeFile(path("notes.mp3"), "no sound in here"));
        SaveAudioFileDlg dialog;
        dialog.addFiles({path("notes.mp3")});
        chooseType(dialog, QStringLiteral("OGG"));
        dialogButton(dialog, "btStart")->click();
        QCOMPARE(status(dialog, 0), QStringLiteral("Failed to save  - Unsupported file format"));
        QVERIFY(!QFile::exists(path("notes.ogg")));
    }

    void aMissingEncoderIsNamedInTheStatus()
    {
        // The folder in use has no encoders in it, and the object lives until the end of the test
        // so that this still holds when Start looks for one.
        EncoderFolder emptyFolder;
        emptyFolder.use();
        QVERIFY(writeFile(path("one.mp3"), m_tone));
        SaveAudioFileDlg dialog;
        dialog.addFiles({path("one.mp3")});
        chooseType(dialog, QStringLiteral("AAC"));
        dialogButton(dialog, "btStart")->click();
        QVERIFY2(status(dialog, 0).contains(QStringLiteral("Missing encoder")), qPrintable(status(dialog, 0)));
        // The status has to name the encoder as well, so that the user can tell which program to
        // install.
        QVERIFY2(status(dialog, 0).contains(QStringLiteral("enc_aacplus")), qPrintable(status(dialog, 0)));
        QVERIFY(!QFile::exists(path("one.aac")));
    }

private:
    // Valid only after init() has created the folder; the source and the output of a conversion
    // both lie in it.
    QString path(const QString& name) const { return m_folder->filePath(name); }

    QByteArray m_tone;
    AudioMeasure m_source;
    QScopedPointer<QTemporaryDir> m_folder;
};

VELMORA_TEST_MAIN(TestSaveAudioFileDlg)
#include "test_saveaudiofiledlg.moc"
