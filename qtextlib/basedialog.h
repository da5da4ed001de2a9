#pragma once

#include "qtextlib/buttonutils.h"

#include <QDialog>
#include <QList>

class QAbstractButton;
class QDialogButtonBox;

namespace QT_EXT {

class Settings;

// Base of the program's dialogs. Keeps the window geometry under
// "Window" + object name (restored on every show, saved 500 ms after a hide,
// at once on close, and on destruction when a save is still pending), lets a derived dialog veto OK and Cancel through
// canAccept and canReject, and gives check boxes unique accelerators.
// GUI thread only.
class BaseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BaseDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~BaseDialog() override;

    void setSaveSize(bool save) { m_saveSize = save; }
    // Takes the dialog font (kind 2) from the settings when given.
    void setSettings(Settings* settings);
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }
    void restoreSize();

    virtual void onSaveSize();
    virtual void connectCheckBoxes(const QList<QAbstractButton*>& buttons);
    virtual void onCheckClicked(QObject* sender);
    virtual void addEllipsis(QAbstractButton* button);
    virtual void setAccessibleText(QWidget* widget, const QString& text);
    virtual void setButtonBox(QDialogButtonBox* box, QWidget* focusWidget = nullptr);
    virtual bool canAccept();
    virtual bool canReject();

protected slots:
    void slot_Accepted();
    void slot_Rejected();
    void slot_checkClicked();
    void slot_saveSize();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_saveSize = true;
    bool m_savePending = false;
    ButtonUtils m_buttonUtils;
    QDialogButtonBox* m_buttonBox = nullptr;
    Settings* m_settings = nullptr;
};

} // namespace QT_EXT
