#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Lets the user choose the music and video recording folders and stores
// them on OK; an empty line keeps its setting. Shows the folders in use, or
// the default folders (created) when the program asks for confirmation
// because a recording folder could not be made. Keeps no window geometry.
// GUI thread only.
class ChangeRecordingFolderDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ChangeRecordingFolderDlg(bool useDefaults, QWidget* parent = nullptr);

public slots:
    void slot_BrowseMusicFolder();
    void slot_BrowseVideoFolder();
    void slot_OpenMusicFolder();
    void slot_OpenVideoFolder();
    void slot_Accepted();

private:
    void buildForm();
    void addFolderRow(int row, QLabel* label, QLineEdit* edit, QPushButton* browse, QPushButton* open);
    void setTabOrders();
    void fillFolders(bool useDefaults);
    void browse(QLineEdit* edit, const QString& title);
    void openFolder(const QString& folder);

    QLabel* lblMusicFolder = nullptr;
    QLineEdit* teMusicFolder = nullptr;
    QPushButton* btBrowseMusicFolder = nullptr;
    QPushButton* btOpenMusicFolder = nullptr;
    QLabel* lblVideoFolder = nullptr;
    QLineEdit* teVideoFolder = nullptr;
    QPushButton* btBrowseVideoFolder = nullptr;
    QPushButton* btOpenVideoFolder = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
