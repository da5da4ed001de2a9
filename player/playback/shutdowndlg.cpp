/*
 * Lets the user pick a delay and an action from two combo boxes and hands both back as numbers.
 * The constructor builds the widgets first, since setButtonBox and the two fill methods need them
 * to exist. Each entry carries its number as item data, so the shown text can be translated
 * freely. The delay entries hold minutes, while setDelay and delay work in seconds. Nothing here
 * starts a timer; acting on the choice is left to the caller.
 */
#include "player/playback/shutdowndlg.h"

#include "player/playback/systemshutdown.h"
#include "qtextlib/comboboxex.h"
#include "qtextlib/widgethelpers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// One entry more would add 150 minutes to the end of the list.
const int kDelayEntries = 10;

QLabel* caption(const QString& text, const QString& objectName, QWidget* parent)
{
    QLabel* label = QT_EXT::boldLabel(text, objectName, parent);
    label->setMaximumHeight(18);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

ShutdownDlg::ShutdownDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    buildForm();
    setWindowTitle(tr("Sleep timer"));
    setButtonBox(buttonBox);
    fillDelays();
    fillActions();
}

void ShutdownDlg::buildForm()
{
    setObjectName(QStringLiteral("ShutdownDlgClass"));
    resize(239, 157);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    lblTime = caption(tr("Stop after (hours and minutes)"), QStringLiteral("lblTime"), this);
    lblTime->setAccessibleName(lblTime->text());
    cbTimer = new QT_EXT::ComboBoxEx(this);
    cbTimer->setObjectName(QStringLiteral("cbTimer"));
    lblComputer = caption(tr("Action"), QStringLiteral("lblComputer"), this);
    cbShutdown = new QT_EXT::ComboBoxEx(this);
    cbShutdown->setObjectName(QStringLiteral("cbShutdown"));
    // The accessible name follows the current action; the name is said on focus.
    cbShutdown->setSpokenName(tr("Computer"));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    grid->addWidget(lblTime, 0, 0);
    grid->addWidget(cbTimer, 1, 0);
    grid->addWidget(lblComputer, 2, 0);
    grid->addWidget(cbShutdown, 3, 0);
    grid->addWidget(buttonBox, 4, 0);
    setTabOrder(cbTimer, cbShutdown);
    setTabOrder(cbShutdown, buttonBox);
}

// 0, then steps of 5 minutes up to 30 and of 30 from there.
void ShutdownDlg::fillDelays()
{
    int minutes = 0;
    for (int entry = 0; entry < kDelayEntries; ++entry) {
        if (minutes == 0)
            cbTimer->addItem(tr("Off"), 0);
        else
            cbTimer->addItem(QStringLiteral("%1 %2").arg(minutes).arg(tr("minutes")), minutes);
        // Ten rounds give 0, 5, 10, 15, 20, 25, 30, 60, 90 and 120: at 25 the step is still 5,
        // from 30 on it is 30.
        minutes += minutes < 30 ? 5 : 30;
    }
}

void ShutdownDlg::fillActions()
{
    for (int action = 0; action < SystemShutdown::kActionCount; ++action)
        cbShutdown->addItem(SystemShutdown::actionName(action), action);
}

void ShutdownDlg::setDelay(int seconds)
{
    int index = 0;
    for (int entry = 0; entry < cbTimer->count(); ++entry) {
        // 5400 seconds match the entry for 90 minutes; 100 seconds match none and leave index at
        // 0, the first entry.
        if (cbTimer->itemData(entry).toInt() * 60 == seconds) {
            index = entry;
            break;
        }
    }
    cbTimer->setCurrentIndex(index);
}

int ShutdownDlg::delay() const
{
    return cbTimer->currentData().toInt() * 60;
}

void ShutdownDlg::setAction(int action)
{
    const int index = cbShutdown->findData(action);
    if (index >= 0)
        cbShutdown->setCurrentIndex(index);
}

int ShutdownDlg::action() const
{
    // With nothing selected the result is 0, the same number as the first action's.
    return cbShutdown->currentIndex() < 0 ? 0 : cbShutdown->currentData().toInt();
}
