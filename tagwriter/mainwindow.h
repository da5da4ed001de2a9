#pragma once

#include "tagwriter/tagmanager.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace Ui {
class MainWindow;
}
namespace QT_EXT {
class IPCSocket;
}
namespace Win {
class MessageWindow;
}

// Lumaset's window: takes Velmora's commands on the local server
// "Lumaset", logs the jobs while shown, and wakes the worker every 2 s
// while jobs wait. A second Lumaset finds the name taken and takes no job.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static const QString kProgramName;

    explicit MainWindow(const QString& journalPath = JobJournal::defaultPath());
    ~MainWindow() override;

    // False when another Lumaset already listens.
    bool isListening() const;
    // Only "/visible=hide", exactly, as the first argument after the program.
    static bool startsHidden(const QStringList& arguments);
    // Started hidden by Velmora, Lumaset has no user of its own: once no
    // program answers on the reply server for a while and no job waits, it
    // ends as command 1 ends it.
    void setEndsWithProgram(bool on) { m_endsWithProgram = on; }

public slots:
    void slot_commandReceived(uint command, const QString& text);
    void slot_statusMess(const QString& text);
    void slot_timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_btTest_clicked();

private:
    void endWhenAlone();

    TagManager m_tagManager;
    QString m_replyServer;
    QTimer m_timer;
    bool m_endsWithProgram = false;
    int m_aloneTicks = 0;
    std::unique_ptr<Ui::MainWindow> ui;
    QT_EXT::IPCSocket* m_socket = nullptr;
    // How Velmora finds the window by its title to close it.
    std::unique_ptr<Win::MessageWindow> m_messageWindow;
};
