/*
 * Lets the user edit one schedule. The constructor builds the form and gives it default values,
 * setPreset or setSchedule loads a schedule into it, and accept writes the controls back into
 * m_schedule. Controls and schedule are separate until then: m_schedule holds a full copy, so
 * values that have no control survive the edit. The external task is updated last, and the dialog
 * closes only when that succeeds.
 */
#include "player/playback/scheduledlg.h"

#include "player/playback/schedulelist.h"
#include "player/storage/clangmanager.h"
#include "player/storage/preset.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/widgethelpers.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

// In the order of Qt's day numbers, which run from 1 for Monday to 7 for Sunday.
const char* const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QCheckBox* checkBox(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(objectName);
    return box;
}

template <class Widget>
Widget* named(const QString& objectName, QWidget* parent)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(objectName);
    return widget;
}

QSpinBox* spinBox(const QString& objectName, int maximum, QWidget* parent)
{
    auto* box = named<QSpinBox>(objectName, parent);
    box->setRange(0, maximum);
    return box;
}

// The interface language's day name when it has one, else the locale's.
QString dayName(int day)
{
    // The day must be 1 to 7: 1 reads entry 0, "Monday". The English name serves as the key for
    // the translation.
    const char* english = kDayNames[day - 1];
    const CLangManager& language = CLangManager::instance();
    return language.hasText(english) ? language.tr(english) : QLocale().dayName(day);
}

} // namespace

ScheduleDlg::ScheduleDlg(QWidget* parent)
    : QDialog(parent)
{
    buildForm();
    connect(calendarWidget, &QCalendarWidget::selectionChanged, this, &ScheduleDlg::slot_calendarSelectionChanged);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ScheduleDlg::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ScheduleDlg::reject);
    // Both combo boxes must be connected before fillChoices runs, or the day list and the split
    // minutes would not get their first enabled state.
    connect(cbFrequency, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ScheduleDlg::slot_freqSelectionChanged);
    connect(cbRecTypes, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ScheduleDlg::slot_recTypesSelectionChanged);

    calendarWidget->setFocus();
    calendarWidget->setSelectedDate(QDate::currentDate());
    // Proposes a start five minutes ahead: at 14:10 the form shows 14:15.
    timeEdit->setTime(QTime::currentTime().addSecs(300));
    fillChoices();
    // A new schedule asks for the program to be started unless the user says no.
    chkAutoStart->setChecked(true);
    calendarWidget->setFirstDayOfWeek(QLocale::system().firstDayOfWeek());
    // Called directly because the calendar sends no selectionChanged when it is given the date it
    // already has, and a new calendar starts on today. The date label would stay empty.
    slot_calendarSelectionChanged();
}

void ScheduleDlg::buildForm()
{
    setObjectName(QStringLiteral("ScheduleDlg"));
    resize(488, 405);
    setMaximumSize(1024, 1024);
    auto* grid = new QGridLayout(this);

    lblStartDate = QT_EXT::boldLabel(QString(), QStringLiteral("lblStartDate"), this);
    lblStartDate->setAlignment(Qt::AlignCenter);
    lblStartTime = QT_EXT::boldLabel(tr("Start Time"), QStringLiteral("lblStartTime"), this);
    calendarWidget = named<QCalendarWidget>(QStringLiteral("calendarWidget"), this);
    calendarWidget->setGridVisible(true);
    calendarWidget->setMouseTracking(true);
    timeEdit = named<QTimeEdit>(QStringLiteral("timeEdit"), this);
    timeEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    lblDuration = QT_EXT::boldLabel(tr("Duration"), QStringLiteral("lblDuration"), this);
    lblHours = new QLabel(tr("Hours"), this);
    lblHours->setObjectName(QStringLiteral("lblHours"));
    lblMinutes = new QLabel(tr("Minutes"), this);
    lblMinutes->setObjectName(QStringLiteral("lblMinutes"));
    // With 23 hours and 59 minutes as the limits, the longest duration is 82800 + 3540 = 86340
    // seconds, just under a day.
    sbHours = spinBox(QStringLiteral("sbHours"), 23, this);
    sbMinutes = spinBox(QStringLiteral("sbMinutes"), 59, this);
    lblFrequency = QT_EXT::boldLabel(tr("Frequency"), QStringLiteral("lblFrequency"), this);
    cbFrequency = named<QComboBox>(QStringLiteral("cbFrequency"), this);
    treeDays = named<QTreeWidget>(QStringLiteral("treeDays"), this);
    treeDays->setHeaderHidden(true);
    treeDays->setIndentation(0);
    lblRecTypes = QT_EXT::boldLabel(tr("Recording"), QStringLiteral("lblRecTypes"), this);
    lblTimedSplit = QT_EXT::boldLabel(QStringLiteral("%1 (%2)").arg(tr("Timed split"), tr("minutes")),
                                      QStringLiteral("lblTimedSplit"), this);
    cbRecTypes = named<QComboBox>(QStringLiteral("cbRecTypes"), this);
    sbSplitMins = spinBox(QStringLiteral("sbSplitMins"), 99, this);
    sbSplitMins->setMaximumWidth(80);
    chkAutoStart = checkBox(tr("Automatically start application"), QStringLiteral("chkAutoStart"), this);
    chkPlayOnly = checkBox(tr("Play only (no recording)"), QStringLiteral("chkPlayOnly"), this);
    chkMuteVolume = checkBox(tr("Mute volume"), QStringLiteral("chkMuteVolume"), this);
    lblHelp = named<QLabel>(QStringLiteral("lblHelp"), this);
    lblHelp->setStyleSheet(QStringLiteral("color: rgb(202, 0, 0);"));
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHelp->setWordWrap(true);
    buttonBox = named<QDialogButtonBox>(QStringLiteral("buttonBox"), this);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    grid->addWidget(lblStartDate, 0, 0);
    grid->addWidget(lblStartTime, 0, 1, 1, 2);
    // Spans rows 1 to 7, beside the time, duration, frequency and day controls in the other two
    // columns.
    grid->addWidget(calendarWidget, 1, 0, 7, 1);
    grid->addWidget(timeEdit, 1, 1, 1, 2);
    grid->addWidget(lblDuration, 2, 1, 1, 2);
    grid->addWidget(lblHours, 3, 1);
    grid->addWidget(lblMinutes, 3, 2);
    grid->addWidget(sbHours, 4, 1);
    grid->addWidget(sbMinutes, 4, 2);
    grid->addWidget(lblFrequency, 5, 1, 1, 2);
    grid->addWidget(cbFrequency, 6, 1, 1, 2);
    grid->addWidget(treeDays, 7, 1, 1, 2);
    grid->addWidget(lblRecTypes, 8, 0);
    grid->addWidget(lblTimedSplit, 8, 1, 1, 2);
    grid->addWidget(cbRecTypes, 9, 0);
    grid->addWidget(sbSplitMins, 9, 1);
    grid->addWidget(chkAutoStart, 10, 0);
    grid->addWidget(chkPlayOnly, 11, 0);
    grid->addWidget(chkMuteVolume, 12, 0);
    grid->addWidget(lblHelp, 13, 0, 1, 3);
    grid->addWidget(buttonBox, 14, 0, 1, 3);
    setTabOrders();
}

void ScheduleDlg::setTabOrders()
{
    const QList<QWidget*> order = {calendarWidget, timeEdit,    sbHours,      sbMinutes,   cbFrequency,
                                   treeDays,       cbRecTypes,  sbSplitMins,  chkAutoStart, chkPlayOnly,
                                   chkMuteVolume,  buttonBox};
    // Each call places one widget after another, so the pairs have to be linked from first to last
    // to form a single chain.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Adding the first item of each list makes it current, and its slot sets
// up the controls that depend on it.
void ScheduleDlg::fillChoices()
{
    cbFrequency->addItem(tr("One time"), Dravik::Schedule::kOneTime);
    cbFrequency->addItem(tr("Daily"), Dravik::Schedule::kDaily);
    cbFrequency->addItem(tr("Weekly"), Dravik::Schedule::kWeekly);
    for (int day = 1; day <= 7; ++day) {
        auto* item = new QTreeWidgetItem(treeDays, {dayName(day)});
        item->setCheckState(0, Qt::Unchecked);
        // The day number travels with the row, so showValues and checkedDays depend neither on the
        // translated name nor on the row's position.
        item->setData(0, Qt::UserRole, day);
    }
    // The item data is what gets stored as rectype; the value 1 is also what enables the split
    // minutes.
    cbRecTypes->addItem(tr("Split songs"), 1);
    cbRecTypes->addItem(tr("No splitting"), 2);
}

void ScheduleDlg::setPreset(const Preset& preset)
{
    // Wraps the preset in a fresh schedule, so that the title and m_schedule are set in the same
    // way as for an existing one.
    Dravik::Schedule schedule;
    schedule.preset = preset;
    setSchedule(&schedule);
}

void ScheduleDlg::setSchedule(const Dravik::Schedule* schedule)
{
    if (!schedule)
        return;
    setWindowTitle(schedule->preset.stationName());
    // Assignment does not copy m_running, so this is what resets it.
    m_schedule.clear();
    // For a new schedule the controls keep the defaults set by the constructor.
    if (!schedule->isNew())
        showValues(*schedule);
    // Copies everything, including id and externalname, which the form does not show and accept
    // does not overwrite.
    m_schedule = *schedule;
}

void ScheduleDlg::showValues(const Dravik::Schedule& schedule)
{
    calendarWidget->setSelectedDate(schedule.startDate);
    // The duration is in seconds: 5400 gives 1 hour, and the remaining 1800 seconds give 30
    // minutes. Seconds beyond a full minute are not shown.
    sbHours->setValue(schedule.duration / 3600);
    sbMinutes->setValue(schedule.duration % 3600 / 60);
    const int frequency = cbFrequency->findData(schedule.frequency);
    // A frequency that is not in the list leaves the current choice alone.
    if (frequency >= 0)
        cbFrequency->setCurrentIndex(frequency);
    for (int i = 0; i < treeDays->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = treeDays->topLevelItem(i);
        // Days are only ticked here and never cleared, so the rows have to start unchecked, as
        // fillChoices leaves them.
        if (schedule.hasDay(item->data(0, Qt::UserRole).toInt()))
            item->setCheckState(0, Qt::Checked);
    }
    chkAutoStart->setChecked(schedule.autoStart);
    chkMuteVolume->setChecked(schedule.muteVolume);
    // The box says the opposite of the field; takeValues inverts it back.
    chkPlayOnly->setChecked(!schedule.startRecording);
    timeEdit->setTime(schedule.startTime);
    sbSplitMins->setValue(schedule.splitmins);
    // A rectype that is not in the list, such as the 0 of a cleared schedule, gives index -1 and
    // so no selection; takeValues turns that back into 0.
    cbRecTypes->setCurrentIndex(cbRecTypes->findData(schedule.rectype));
}

// ---- slots ------------------------------------------------------------------------------

void ScheduleDlg::slot_recTypesSelectionChanged(int index)
{
    // Index -1 has no data and reads as 0, so the split minutes are disabled when nothing is
    // selected.
    sbSplitMins->setEnabled(cbRecTypes->itemData(index).toInt() == 1);
}

void ScheduleDlg::slot_freqSelectionChanged(int index)
{
    // Disabling the list keeps its ticks, so they are back when the user returns to Weekly.
    treeDays->setEnabled(cbFrequency->itemData(index).toInt() == Dravik::Schedule::kWeekly);
}

void ScheduleDlg::slot_calendarSelectionChanged()
{
    lblStartDate->setText(QLocale().toString(calendarWidget->selectedDate(), tr("ddd d MMM yyyy")));
}

// ---- accepting --------------------------------------------------------------------------

void ScheduleDlg::accept()
{
    // Date and time are stored first because isStartInFuture is asked of m_schedule. If the start
    // is refused, the dialog stays open and the next OK overwrites them.
    m_schedule.startDate = calendarWidget->selectedDate();
    m_schedule.startTime = timeEdit->time();
    // Only a one-time schedule is held to this; a repeating one may have a start that has already
    // passed.
    if (cbFrequency->currentData().toInt() == Dravik::Schedule::kOneTime && !m_schedule.isStartInFuture()) {
        lblHelp->setText(tr("The start time is not valid."));
        return;
    }
    // takeValues has to come first, so that the external task is made from the finished values. If
    // the user backs out there, the task is not touched; if the update fails, the dialog stays
    // open.
    if (!takeValues() || !ScheduleList::updateExternalTask(m_schedule))
        return;
    QDialog::accept();
}

bool ScheduleDlg::takeValues()
{
    // The reverse of showValues: 1 hour and 30 minutes give 3600 + 1800 = 5400.
    m_schedule.duration = sbHours->value() * 3600 + sbMinutes->value() * 60;
    // A duration of 0 means that the schedule has no end of its own. Any answer but Yes leads back
    // to the hours box, before the remaining fields are taken.
    if (m_schedule.duration == 0
        && QT_EXT::askYesNoCancel(tr("You have not specified a duration which means you will have to stop it "
                                     "manually. Continue?"))
               != QMessageBox::Yes) {
        sbHours->setFocus();
        return false;
    }
    m_schedule.muteVolume = chkMuteVolume->isChecked();
    m_schedule.startRecording = !chkPlayOnly->isChecked();
    m_schedule.splitmins = sbSplitMins->value();
    m_schedule.autoStart = chkAutoStart->isChecked();
    m_schedule.frequency = cbFrequency->currentData().toInt();
    // A one-time schedule keeps the days it was loaded with. For a daily one the ticks are stored
    // too, even though the list is disabled.
    if (m_schedule.frequency != Dravik::Schedule::kOneTime)
        m_schedule.days = checkedDays();
    m_schedule.rectype = cbRecTypes->currentIndex() < 0 ? 0 : cbRecTypes->currentData().toInt();
    return true;
}

QList<int> ScheduleDlg::checkedDays() const
{
    // Ticking Monday and Wednesday gives 1 and 3, in list order; with no ticks the result is
    // empty.
    QList<int> days;
    for (int i = 0; i < treeDays->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = treeDays->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            days.append(item->data(0, Qt::UserRole).toInt());
    }
    return days;
}
