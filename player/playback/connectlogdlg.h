#pragma once

#include "player/storage/presets.h"
#include "qtextlib/basedialog.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QKeyEvent;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace nsConnectLog {
class ConnectThread;
}

// The "Connect Log" dialog: shows the main window's connection log, newest
// line first. In administrator mode it also test-connects the stations of
// the main window's current pane on its worker and shows each step.
// GUI thread only; the worker's signals arrive queued.
class ConnectLogDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit ConnectLogDlg(QWidget* parent = nullptr);
    ~ConnectLogDlg() override;

    // A log kept oldest first.
    void setLogLines(const QStringList& lines);
    virtual void addLogLine(const QString& first, const QString& second);

    void startTest(bool reverse);
    void stopTest();
    // Also stops a running check.
    void reject() override;

signals:
    void signal_setFinished(int failed);
    void signal_setTotal(int total);
    void signal_setProgress(int count);
    void signal_setLogMess(const QString& first, const QString& second);

public slots:
    void slot_TestStations();
    void slot_Close();
    void slot_setLogMess(const QString& first, const QString& second);
    void slot_setTotal(int total);
    void slot_setProgress(int count);
    void slot_setFinished(int failed);
    void slot_ConnectThreadFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The stations of the main window's current pane.
    virtual void paneStations(Presets::PresetList& stations);

private:
    void buildForm();
    void createWorker();
    bool isRunning() const;
    // Lets a worker that would not stop end on its own.
    void giveUpWorker();

    QListWidget* listLog = nullptr;
    QPushButton* btClose = nullptr;
    QProgressBar* pbProgress = nullptr;
    QCheckBox* chkIgnoreOnlyStations = nullptr;
    QPushButton* btTest = nullptr;

    nsConnectLog::ConnectThread* m_worker = nullptr;
    QString m_testText;
    int m_total = 0;
    Presets::PresetList m_stations;
};
