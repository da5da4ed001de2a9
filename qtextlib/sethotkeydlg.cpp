/*
 * Edits a hotkey as a list of checkable modifiers and a field for one character. setHotkey()
 * spreads a hotkey over these widgets, and canAccept() builds a new one from them and proves it by
 * registering it for a moment. The bit stored with each list row links the two directions, so
 * neither depends on the order of the rows.
 */
#include "qtextlib/sethotkeydlg.h"

#include "platform/win/globalhotkeys.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/widgethelpers.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace QT_EXT {

namespace {

// The modifier keys of the list, in their order, with their bits.
constexpr struct
{
    // The virtual key only supplies the name shown; the bit is what goes into the hotkey.
    int virtualKey;
    int bit;
} kModifierItems[] = {{18, Win::ModAlt}, {17, Win::ModControl}, {16, Win::ModShift}, {91, Win::ModWin}};

} // namespace

SetHotkeyDlg::SetHotkeyDlg(QWidget* parent)
    : BaseDialog(parent)
{
    buildForm();
    setWindowTitle(tr("Hotkey"));
    setButtonBox(buttonBox, lwModifiers);
    for (const auto& modifier : kModifierItems) {
        auto* item = new QListWidgetItem(Hotkey::keyName(modifier.virtualKey), lwModifiers);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item shows its check box only once it has a check state, so the flag alone is not
        // enough.
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, modifier.bit);
    }
    // textEdited reports only what the user types, so the setText calls in the slot and in
    // setHotkey() do not come back here.
    connect(teKey, &QLineEdit::textEdited, this, &SetHotkeyDlg::slot_textTextChanged);
    connect(btClear, &QPushButton::clicked, this, &SetHotkeyDlg::slot_clear);
    teKey->setMaxLength(1);
    teKey->clear();
    teKey->setFocus();
}

void SetHotkeyDlg::buildForm()
{
    setObjectName(QStringLiteral("SetHotkeyDlg"));
    resize(261, 269);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    lblModifier = boldLabel(tr("Modifier"), QStringLiteral("lblModifier"), this);
    lwModifiers = new QListWidget(this);
    lwModifiers->setObjectName(QStringLiteral("lwModifiers"));
    lblKey = boldLabel(tr("Key"), QStringLiteral("lblKey"), this);
    teKey = new LineEditEx(this);
    teKey->setObjectName(QStringLiteral("teKey"));
    btClear = new QPushButton(tr("Clear"), this);
    btClear->setObjectName(QStringLiteral("btClear"));
    btClear->setMaximumWidth(120);
    line = sunkenLine(QStringLiteral("line"), this);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    int row = 0;
    // The order of this list is the order of the rows. The casts give all items one type, which
    // the braced list needs.
    for (QWidget* widget : {static_cast<QWidget*>(lblModifier), static_cast<QWidget*>(lwModifiers),
                            static_cast<QWidget*>(lblKey), static_cast<QWidget*>(teKey),
                            static_cast<QWidget*>(btClear), static_cast<QWidget*>(line),
                            static_cast<QWidget*>(buttonBox)})
        grid->addWidget(widget, row++, 0);
}

void SetHotkeyDlg::setHotkey(const Hotkey& hotkey)
{
    m_hotkey = hotkey;
    for (int i = 0; i < lwModifiers->count(); ++i) {
        QListWidgetItem* item = lwModifiers->item(i);
        const int bit = item->data(Qt::UserRole).toInt();
        // The hotkey's modifiers are bits in one number, so each row tests its own: Alt with Shift
        // checks two rows and unchecks the others.
        item->setCheckState((hotkey.modifiers() & bit) == bit ? Qt::Checked : Qt::Unchecked);
    }
    teKey->setText(Hotkey::keyText(hotkey.key()));
}

void SetHotkeyDlg::slot_clear()
{
    setHotkey(Hotkey());
}

void SetHotkeyDlg::slot_textTextChanged(const QString& text)
{
    qCDebug(lcUi) << "SetHotkeyDlg::slot_textTextChanged" << text;
    // setText puts the cursor at the end, which does no harm in a field of one character.
    teKey->setText(text.toUpper());
}

bool SetHotkeyDlg::canAccept()
{
    Hotkey candidate;
    candidate.setModifiers(checkedModifiers());
    // An empty candidate is accepted without a trial, as there is nothing to register.
    if (candidate.isEmpty())
        return true;
    candidate.setKeyFromText(teKey->text());
    // Only the system knows whether another program holds the combination, so it is tried for
    // real. On failure m_hotkey keeps its former value.
    if (!candidate.registerHotkey(this)) {
        showInformation(tr("Failed to register hotkey (probably registered by another application)"));
        return false;
    }
    // The trial must be released again, or the combination would stay taken by this dialog when
    // its user wants to register it.
    candidate.unregisterHotkey(this);
    m_hotkey = candidate;
    return true;
}

int SetHotkeyDlg::checkedModifiers() const
{
    int modifiers = 0;
    for (int i = 0; i < lwModifiers->count(); ++i) {
        const QListWidgetItem* item = lwModifiers->item(i);
        if (item->checkState() == Qt::Checked)
            modifiers |= item->data(Qt::UserRole).toInt();
    }
    // The checked bits joined, such as ModAlt | ModShift for those two rows, or 0 when none is
    // checked.
    return modifiers;
}

} // namespace QT_EXT
