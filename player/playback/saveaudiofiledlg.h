#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class ConversionStream;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The "Convert file" dialog: converts the checked files of its list, one
// after the other, to MP3, AAC, WMA or OGG beside their sources, with the
// status of each file in its row. A run keeps the window responsive by
// processing events after every block and stops at the next block when
// Start, which then reads "Stop", is clicked again. GUI thread only.
class SaveAudioFileDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SaveAudioFileDlg(QWidget* parent = nullptr);
    ~SaveAudioFileDlg() override;

    // Appended checked, in order; the folder of the first is remembered
    // for the open dialog.
    void addFiles(const QStringList& paths);

protected slots:
    void slot_OpenFile();
    void slot_Start();
    void slot_Cancel();
    void slot_CheckAll();

private:
    void buildForm();
    void addTypes();
    void convertChecked();
    void convertRow(QTreeWidgetItem* row);
    bool convertFile(const QString& path);
    // False, with lastError set, when the user keeps the existing file.
    bool confirmOverwrite(const QString& output);
    bool openSource(const QString& path);
    // Feeds the decoded data to the encoder; false on a stop or a read error.
    bool pump();
    // Checks what was written and puts it in place of `replaced` when set.
    bool finishOutput(const QString& written, const QString& replaced);

    QLabel* lblOutputType = nullptr;
    QComboBox* cbTypes = nullptr;
    QPushButton* btCheckAll = nullptr;
    QTreeWidget* twFiles = nullptr;
    QPushButton* btOpenFile = nullptr;
    QPushButton* btStart = nullptr;
    QPushButton* btCancel = nullptr;

    ConversionStream* converter = nullptr;
    QString lastError;
    bool cancelRequested = false;
    bool converting = false;
    bool uncheckAllNext = true;
};
