#pragma once

#include "qtextlib/basedialog.h"

class QDialogButtonBox;
class QLabel;

namespace QT_EXT {
class ComboBoxEx;
}

// The "Sleep timer" dialog: a delay from a fixed list and the action to
// take when it has run out. GUI thread only.
class ShutdownDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit ShutdownDlg(QWidget* parent = nullptr);

    // A delay not in the list selects "Off".
    void setDelay(int seconds);
    int delay() const;
    // A number not in the list keeps the selection.
    void setAction(int action);
    int action() const;

private:
    void buildForm();
    void fillDelays();
    void fillActions();

    QLabel* lblTime = nullptr;
    QT_EXT::ComboBoxEx* cbTimer = nullptr;
    QLabel* lblComputer = nullptr;
    QT_EXT::ComboBoxEx* cbShutdown = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
