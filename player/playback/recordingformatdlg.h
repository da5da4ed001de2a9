#pragma once

#include "qtextlib/basedialog.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QComboBox;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Edits the three values that name a recording: the file-name format, the
// date format of "%Date%" and the folder format (none, one folder per
// station, or a typed sub-folder). Holds nothing but its controls; the
// caller fills it, runs it and reads the values back after OK.
// GUI thread only.
class RecordingFormatDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit RecordingFormatDlg(QWidget* parent = nullptr);

    void setFormat(const QString& format);
    QString format() const;
    // An empty format stands for the default; an unknown one leaves the
    // selection as it is.
    void setDateFormat(const QString& format);
    QString dateFormat() const;
    void setFolderFormat(const QString& format);
    QString folderFormat() const;
    // The time the Test sample is written with.
    void setClock(std::function<QDateTime()> now);

    bool canAccept() override;

public slots:
    void slot_Test();
    void slot_helpLinkActivated(const QString& link);
    void slot_folderTypesIndexChanged(int index);

private:
    void buildForm();
    void fillCombos();
    void setTabOrders();
    QString helpText() const;
    void selectFolderType(int type);

    QLabel* lblFormat = nullptr;
    QLineEdit* teFormat = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* lblFolderType = nullptr;
    QComboBox* cbFolderTypes = nullptr;
    QLineEdit* teFolder = nullptr;
    QLabel* lblDateFormat = nullptr;
    QComboBox* cbDateFormats = nullptr;
    QPushButton* btTest = nullptr;
    QFrame* line = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    std::function<QDateTime()> m_now;
};
