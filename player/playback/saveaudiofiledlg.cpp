/*
 * Converts the checked rows of a file list one at a time on the GUI thread. Each row carries its
 * source path; a run opens it as a decoding stream, starts the encoder on it, pulls the data
 * through block by block and then checks the result and moves it into place. All rows share one
 * converter, and lastError carries the reason for a failure from the step that found it to the
 * row's status text. Events are processed during the run, so the slots here can be entered while
 * convertChecked is still on the stack; converting and cancelRequested keep the two apart.
 */
#include "player/playback/saveaudiofiledlg.h"

#include "bassqt/basscpp.h"
#include "player/playback/conversionstream.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/widgethelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <cstdio>
#include <vector>

namespace {

const int kFileNameColumn = 0;
const int kStatusColumn = 1;
const int kFftFloats = 1024; // what BASS_DATA_FFT2048 writes

struct OutputType
{
    const char* text;
    // Kept as the combo box item's data; convertFile passes it on to choose both the extension and
    // the encoder.
    int code;
    const char* icon;
};

const OutputType kOutputTypes[] = {
    {"MP3", 1, ":/Saffrel/Resources/mp3_stream.png"},
    {"AAC", 3, ":/Saffrel/Resources/aacplus.ico"},
    {"WMA", 2, ":/Saffrel/Resources/wmp.ico"},
    {"OGG", 4, ":/Saffrel/Resources/Ogg.ico"},
};

// The source path with its suffix replaced, or the extension added when it
// has none; without the extension, as the engine takes it.
QString outputBase(const QString& source)
{
    const QFileInfo info(source);
    const QString name = info.fileName();
    // Only the last suffix goes: "set.1.mp3" becomes "set.1".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return info.dir().filePath(dot >= 0 ? name.left(dot) : name);
}

// A hidden name beside the file it is to replace.
QString temporaryBase(const QString& output)
{
    const QFileInfo info(output);
    // For "song.mp3" this gives ".song.converting" in the same folder, so the final rename never
    // has to cross file systems.
    return info.dir().filePath(QLatin1Char('.') + info.completeBaseName() + QStringLiteral(".converting"));
}

bool isSameFile(const QString& first, const QString& second)
{
    // Canonical paths see through symbolic links and relative parts. A file that does not exist
    // yields an empty path, so two missing files would compare as equal; the caller has already
    // made sure that the output exists.
    return QFileInfo(first).canonicalFilePath() == QFileInfo(second).canonicalFilePath();
}

// Replaces an existing target in one step, so that it is never missing.
bool replaceFile(const QString& source, const QString& target)
{
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

} // namespace

SaveAudioFileDlg::SaveAudioFileDlg(QWidget* parent)
    : QDialog(parent)
{
    // The controls must exist before addTypes fills the combo box and before the buttons are
    // connected.
    buildForm();
    addTypes();
    setWindowTitle(tr("Convert file"));
    connect(btOpenFile, &QPushButton::clicked, this, &SaveAudioFileDlg::slot_OpenFile);
    connect(btStart, &QPushButton::clicked, this, &SaveAudioFileDlg::slot_Start);
    connect(btCancel, &QPushButton::clicked, this, &SaveAudioFileDlg::slot_Cancel);
    connect(btCheckAll, &QPushButton::clicked, this, &SaveAudioFileDlg::slot_CheckAll);
}

SaveAudioFileDlg::~SaveAudioFileDlg()
{
    // The converter has no parent to delete it; it is still null when no run was ever started.
    delete converter;
}

void SaveAudioFileDlg::buildForm()
{
    setObjectName(QStringLiteral("SaveAudioFileDlg"));
    resize(587, 375);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    lblOutputType = new QLabel(tr("Save as &type:"), this);
    lblOutputType->setObjectName(QStringLiteral("lblOutputType"));
    cbTypes = new QComboBox(this);
    cbTypes->setObjectName(QStringLiteral("cbTypes"));
    lblOutputType->setBuddy(cbTypes);
    btCheckAll = QT_EXT::namedButton(tr("Check or uncheck &all"), QStringLiteral("btCheckAll"), this);
    twFiles = new QTreeWidget(this);
    twFiles->setObjectName(QStringLiteral("twFiles"));
    twFiles->setHeaderLabels({tr("Name"), tr("Status")});
    twFiles->setIconSize(QSize(24, 24));
    twFiles->setColumnWidth(kFileNameColumn, 250);
    twFiles->header()->setStretchLastSection(true);
    twFiles->header()->setSortIndicatorShown(false);
    twFiles->header()->setSectionsClickable(false);
    // convertChecked walks the rows by index, so they must not change places during a run.
    twFiles->setSortingEnabled(false);
    twFiles->setAlternatingRowColors(true);
    twFiles->setIndentation(0);
    btOpenFile = QT_EXT::namedButton(tr("Open File") + QStringLiteral("..."), QStringLiteral("btOpenFile"), this);
    // Push buttons in a dialog are auto-default, so without this the Return key could open the
    // file chooser.
    btOpenFile->setAutoDefault(false);
    btStart = QT_EXT::namedButton(tr("&Start"), QStringLiteral("btStart"), this);
    btCancel = QT_EXT::namedButton(tr("&Close"), QStringLiteral("btCancel"), this);
    grid->addWidget(lblOutputType, 0, 0, 1, 1);
    grid->addWidget(cbTypes, 1, 0, 1, 1);
    grid->addWidget(btCheckAll, 1, 2, 1, 2);
    grid->addWidget(twFiles, 2, 0, 1, 4);
    grid->addWidget(btOpenFile, 3, 0, 1, 1);
    grid->addWidget(btStart, 3, 1, 1, 1);
    grid->addWidget(btCancel, 3, 3, 1, 1);
    setTabOrder(btOpenFile, btStart);
    setTabOrder(btStart, btCancel);
    setTabOrder(btCancel, cbTypes);
    setTabOrder(cbTypes, btCheckAll);
    setTabOrder(btCheckAll, twFiles);
    twFiles->setFocus();
}

void SaveAudioFileDlg::addTypes()
{
    for (const OutputType& type : kOutputTypes)
        cbTypes->addItem(QIcon(QLatin1String(type.icon)), QLatin1String(type.text), type.code);
    cbTypes->setCurrentIndex(0);
}

void SaveAudioFileDlg::addFiles(const QStringList& paths)
{
    // An empty list leaves the remembered folder as it was.
    if (!paths.isEmpty())
        AppSettings::instance().SetConvertFolder(QFileInfo(paths.first()).absolutePath());
    for (const QString& path : paths) {
        auto* row = new QTreeWidgetItem(twFiles);
        row->setText(kFileNameColumn, QFileInfo(path).fileName());
        // The row shows only the file name, so the full path is stored with it for convertRow.
        // Paths are not compared with those already listed: adding a file twice gives two rows.
        row->setData(kFileNameColumn, Qt::UserRole, path);
        row->setCheckState(kFileNameColumn, Qt::Checked);
    }
}

void SaveAudioFileDlg::slot_OpenFile()
{
    const QStringList paths =
        QT_EXT::getOpenFileNames(this, tr("Audio File"), AppSettings::instance().GetConvertFolder(),
                                 tr("Audio Files (*.mp3 *.mp4 *.wma *.aac *.ogg)"));
    if (!paths.isEmpty())
        addFiles(paths);
}

void SaveAudioFileDlg::slot_Start()
{
    // During a run this click arrives through processEvents. It only sets the flag and returns, so
    // a second run is never nested in the first; pump sees the flag before its next block.
    if (converting)
        cancelRequested = true;
    else
        convertChecked();
}

void SaveAudioFileDlg::slot_Cancel()
{
    reject();
}

void SaveAudioFileDlg::slot_CheckAll()
{
    // The state follows the number of clicks, not the ticks in the list. Rows are added checked,
    // so the first click unchecks them all and the second checks them again.
    const Qt::CheckState state = uncheckAllNext ? Qt::Unchecked : Qt::Checked;
    for (int row = 0; row < twFiles->topLevelItemCount(); ++row)
        twFiles->topLevelItem(row)->setCheckState(kFileNameColumn, state);
    uncheckAllNext = !uncheckAllNext;
    twFiles->setFocus();
}

// After a stop every later checked row fails at its first block.
void SaveAudioFileDlg::convertChecked()
{
    // Created on the first run and reused by later ones.
    if (!converter)
        converter = new ConversionStream;
    converting = true;
    // Cleared only here, so a stop holds for the rest of the run and not just for the current
    // file.
    cancelRequested = false;
    btCancel->setEnabled(false);
    btStart->setText(tr("Stop"));
    // The count is read again on each pass, so rows appended through Open File during a run are
    // converted in that same run.
    for (int row = 0; row < twFiles->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = twFiles->topLevelItem(row);
        if (item->checkState(kFileNameColumn) == Qt::Checked)
            convertRow(item);
    }
    converter->stopStream(false);
    btCancel->setEnabled(true);
    btStart->setText(tr("Start"));
    converting = false;
}

void SaveAudioFileDlg::convertRow(QTreeWidgetItem* row)
{
    row->setText(kStatusColumn, tr("Converting") + QStringLiteral("..."));
    // Keeps the reason of an earlier row from showing up in this one's status.
    lastError.clear();
    if (convertFile(row->data(kFileNameColumn, Qt::UserRole).toString())) {
        row->setText(kStatusColumn, tr("Converted"));
        // Starting again then takes only the rows that failed or were added or checked since.
        row->setCheckState(kFileNameColumn, Qt::Unchecked);
    } else {
        row->setText(kStatusColumn, tr("Failed to save ") + QStringLiteral(" - ") + lastError);
    }
    converter->stopStream(false);
    QCoreApplication::processEvents();
}

// An existing output other than the source is replaced only when the new
// file is complete: until then the new one is written under a hidden name.
bool SaveAudioFileDlg::convertFile(const QString& path)
{
    if (!converter)
        return false;
    const int type = cbTypes->currentData().toInt();
    QString base = outputBase(path);
    const QString output = base + QLatin1Char('.') + BASS::CBass::ExtensionForStreamType(type);
    // Stays empty when the encoder can write straight to the final name; finishOutput renames only
    // when it is set.
    QString replaced;
    if (QFileInfo::exists(output)) {
        // Asked before the source is opened or anything is written, so a refusal leaves the disk
        // untouched.
        if (!confirmOverwrite(output))
            return false;
        if (!isSameFile(output, path)) {
            replaced = output;
            base = temporaryBase(output);
        }
    }
    if (!openSource(path))
        return false;
    // The result is dropped on purpose: the text taken after a failed start should belong to that
    // start and not to an earlier call.
    converter->takeErrorText();
    QString written = base;
    if (!converter->StartRecordingFileSplit(written, type)) {
        const QString reason = converter->takeErrorText();
        lastError = reason.isEmpty() ? converter->GetErrorText() : reason;
        return false;
    }
    const bool pumped = pump();
    // Needed after a failure as well as a success, and before the file is removed, measured or
    // renamed, because the encoder must have finished with it by then.
    converter->StopRecording();
    if (!pumped) {
        QFile::remove(written);
        return false;
    }
    return finishOutput(written, replaced);
}

bool SaveAudioFileDlg::confirmOverwrite(const QString& output)
{
    const QString question = QStringLiteral("%1 ").arg(output) + tr("already exists.") + QStringLiteral("\n\n")
                             + tr("Overwrite?");
    // No and Cancel both fail this file alone; the run goes on with the next checked row.
    if (QT_EXT::askYesNoCancel(question, nullptr, this) == QMessageBox::Yes)
        return true;
    lastError = tr("Operation canceled");
    return false;
}

bool SaveAudioFileDlg::openSource(const QString& path)
{
    if (!converter->OpenDecodeFile(path)) {
        lastError = converter->GetErrorText();
        return false;
    }
    const QWORD start = converter->ChannelSeconds2Bytes(0);
    // An empty stream is turned away here, before the encoder has been started for it.
    if (converter->ChannelGetLength(BASS_POS_BYTE) == 0) {
        lastError = tr("Start time is invalid");
        return false;
    }
    converter->ChannelSetPosition(start, BASS_POS_BYTE);
    return true;
}

// Each request decodes 2048 frames, which pass through the encoder on the
// channel; the spectrum it writes is not used.
bool SaveAudioFileDlg::pump()
{
    std::vector<float> buffer(kFftFloats);
    for (;;) {
        // Tested ahead of the read, so a stop that came in during the last processEvents takes
        // effect without decoding another block.
        if (cancelRequested) {
            lastError = tr("Operation canceled");
            return false;
        }
        // At 44100 Hz one block is 2048 / 44100, about 46 ms of audio, so a three-minute file
        // takes some 3876 passes.
        const DWORD consumed = converter->ChannelGetData(buffer.data(), BASS_DATA_FFT2048);
        if (consumed == 0 || consumed == DWORD(-1)) {
            // Reaching the end of the stream is the only way to succeed. The code is read straight
            // after the failed call, since BASS keeps just the result of the latest one.
            if (BASS::CBass::ErrorGetCode() == BASS_ERROR_ENDED)
                return true;
            lastError = converter->GetErrorText();
            return false;
        }
        // Lets the window repaint and the click on Stop come through.
        QCoreApplication::processEvents();
    }
}

bool SaveAudioFileDlg::finishOutput(const QString& written, const QString& replaced)
{
    // QFileInfo also reports a size of 0 for a file that does not exist, so this covers an output
    // that was never created.
    if (QFileInfo(written).size() == 0) {
        lastError = tr("The encoder wrote nothing");
        QFile::remove(written);
        return false;
    }
    // With nothing to replace, the file already has its final name. If the rename fails, the
    // temporary file is removed and the user's existing one stays.
    if (replaced.isEmpty() || replaceFile(written, replaced))
        return true;
    lastError = tr("Cannot replace %1").arg(QDir::toNativeSeparators(replaced));
    QFile::remove(written);
    return false;
}
