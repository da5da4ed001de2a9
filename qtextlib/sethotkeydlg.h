#pragma once

#include "qtextlib/basedialog.h"
#include "qtextlib/hotkey.h"

class QDialogButtonBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace QT_EXT {

class LineEditEx;

// Lets the user pick modifiers and a key, and accepts only a combination
// the system lets the program register (or none at all). GUI thread only.
class SetHotkeyDlg : public BaseDialog
{
    Q_OBJECT
public:
    explicit SetHotkeyDlg(QWidget* parent = nullptr);

    void setHotkey(const Hotkey& hotkey);
    Hotkey hotkey() const { return m_hotkey; }

    bool canAccept() override;

public slots:
    void slot_clear();
    void slot_textTextChanged(const QString& text);

private:
    void buildForm();
    int checkedModifiers() const;

    QLabel* lblModifier = nullptr;
    QListWidget* lwModifiers = nullptr;
    QLabel* lblKey = nullptr;
    LineEditEx* teKey = nullptr;
    QPushButton* btClear = nullptr;
    QFrame* line = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    Hotkey m_hotkey;
};

} // namespace QT_EXT
