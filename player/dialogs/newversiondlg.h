#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// Shows the news of a newer version and offers to download its setup
// program, to open the product page, or to leave. A downloaded program is
// never started from here: its folder opens and the user runs it.
// GUI thread only.
class NewVersionDlg : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kSetupPath = QStringLiteral("downloads/velmora_setup.exe");
    static inline const QString kProductPagePath = QStringLiteral("velmora.aspx");

    explicit NewVersionDlg(QWidget* parent = nullptr);

    void setVersionInfo(const QString& version, const QString& newsHtml);
    // The setup program's address; in portable mode the portable one.
    static QString setupUrl();

    QLabel* lblInfo = nullptr;
    QPushButton* btWebsite = nullptr;
    QPushButton* btDownload = nullptr;
    QPushButton* btCancel = nullptr;

public slots:
    void slot_Download();
    void slot_Website();
    void slot_Cancel();

private:
    void showSetupFolder(const QString& path);
};
