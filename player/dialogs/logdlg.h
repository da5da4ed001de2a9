#pragma once

#include <QDialog>
#include <QString>

class QListWidget;

// The window's log window: lines the window adds while it is open, oldest
// first. GUI thread only.
class LogDlg : public QDialog
{
    Q_OBJECT
public:
    explicit LogDlg(QWidget* parent = nullptr);

    void addText(const QString& text);
    QListWidget* lines() const { return m_lines; }

private:
    QListWidget* m_lines = nullptr;
};
