/*
 * Implements the shared behaviour of dialogs: geometry that is restored and saved, button boxes
 * whose signals can be vetoed, and helpers for button texts and accessible names. Showing restores
 * the geometry; hiding sets m_savePending and starts a delayed save, and the destructor makes up
 * for a save that has not run yet. Button box signals pass through private checks to the virtual
 * canAccept and canReject, which a derived dialog overrides.
 */
#include "qtextlib/basedialog.h"

#include "qtextlib/logcategories.h"
#include "qtextlib/settings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialogButtonBox>
#include <QTimer>

namespace QT_EXT {

BaseDialog::BaseDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

// Dialogs run on the caller's stack die right after OK or Cancel, before
// the delayed save fires; the derived part is gone here, so the base saves.
BaseDialog::~BaseDialog()
{
    // The timer is bound to this object and dies with it, so a pending save has to happen here.
    if (m_savePending)
        BaseDialog::onSaveSize();
}

void BaseDialog::setSettings(Settings* settings)
{
    // A null pointer is stored too, but leaves the dialog's font alone.
    m_settings = settings;
    if (!settings)
        return;
    QFont dialogFont = font();
    Settings::loadFont(dialogFont, 2);
    setFont(dialogFont);
}

void BaseDialog::restoreSize()
{
    qCDebug(lcUi).noquote() << "void BaseDialog::restoreSize() " + objectName();
    Settings::restoreWindow(this);
}

void BaseDialog::onSaveSize()
{
    qCDebug(lcUi).noquote() << "void BaseDialog::onSaveSize() " + objectName();
    Settings::saveWindow(this);
}

void BaseDialog::connectCheckBoxes(const QList<QAbstractButton*>& buttons)
{
    // Each call connects again, so passing a button twice would run onCheckClicked twice per
    // click.
    for (QAbstractButton* button : buttons)
        connect(button, &QAbstractButton::clicked, this, &BaseDialog::slot_checkClicked);
    m_buttonUtils.setButtonAccelerators(buttons);
}

void BaseDialog::onCheckClicked(QObject* /*sender*/)
{
}

// For buttons that open another window.
void BaseDialog::addEllipsis(QAbstractButton* button)
{
    // "Open" becomes "Open..."; a second call finds the dots and changes nothing.
    if (!button->text().contains(QLatin1String("...")))
        button->setText(button->text() + QLatin1String("..."));
}

void BaseDialog::setAccessibleText(QWidget* widget, const QString& text)
{
    QString plain = text;
    // Accelerator marks would show up in the tool tip and the spoken name: "&Open" becomes "Open".
    plain.remove(QLatin1Char('&'));
    widget->setToolTip(plain);
    widget->setAccessibleName(plain);
    QAccessibleEvent nameChanged(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

void BaseDialog::setButtonBox(QDialogButtonBox* box, QWidget* focusWidget)
{
    m_buttonBox = box;
    const auto buttons = box->buttons();
    for (QAbstractButton* button : buttons) {
        // Only a text of exactly "Cancel" is replaced by the translation; one with an accelerator
        // mark stays.
        if (button->text() == QLatin1String("Cancel"))
            button->setText(tr("Cancel"));
    }
    connect(box, &QDialogButtonBox::accepted, this, &BaseDialog::slot_Accepted);
    connect(box, &QDialogButtonBox::rejected, this, &BaseDialog::slot_Rejected);
    if (focusWidget)
        focusWidget->setFocus();
}

bool BaseDialog::canAccept()
{
    return true;
}

bool BaseDialog::canReject()
{
    return true;
}

void BaseDialog::slot_Accepted()
{
    if (canAccept())
        accept();
}

void BaseDialog::slot_Rejected()
{
    if (canReject())
        reject();
}

void BaseDialog::slot_checkClicked()
{
    onCheckClicked(sender());
}

void BaseDialog::slot_saveSize()
{
    onSaveSize();
    m_savePending = false;
}

// Saves at once whatever the remember flag says; the hide that follows
// schedules the delayed save as well.
void BaseDialog::closeEvent(QCloseEvent* event)
{
    onSaveSize();
    QDialog::closeEvent(event);
}

void BaseDialog::showEvent(QShowEvent* event)
{
    // Restored before the base handler, which places a dialog that has no position of its own yet.
    if (m_saveSize)
        restoreSize();
    QDialog::showEvent(event);
}

void BaseDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A second hide within the 500 ms joins the pending save, which stores the geometry found when
    // the timer fires.
    if (!m_saveSize || m_savePending)
        return;
    m_savePending = true;
    QTimer::singleShot(500, this, &BaseDialog::slot_saveSize);
}

} // namespace QT_EXT
