#pragma once

#include "player/storage/schedule.h"

#include <QDialog>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;
class QTimeEdit;
class QTreeWidget;

// Edits a copy of one schedule: start, length, one time, daily or weekly,
// recording mode, and whether a user timer starts the program for it. OK
// creates that timer; the dialog never touches the schedule list.
class ScheduleDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ScheduleDlg(QWidget* parent = nullptr);

    // A new schedule for the station.
    void setPreset(const Preset& preset);
    // A stored schedule shows its values; a null one is ignored.
    void setSchedule(const Dravik::Schedule* schedule);
    const Dravik::Schedule& schedule() const { return m_schedule; }

    void accept() override;

protected slots:
    void slot_recTypesSelectionChanged(int index);
    void slot_freqSelectionChanged(int index);
    void slot_calendarSelectionChanged();

private:
    void buildForm();
    void setTabOrders();
    void fillChoices();
    void showValues(const Dravik::Schedule& schedule);
    // False when the question about a missing duration is not answered Yes.
    bool takeValues();
    QList<int> checkedDays() const;

    QLabel* lblStartDate;
    QLabel* lblStartTime;
    QCalendarWidget* calendarWidget;
    QTimeEdit* timeEdit;
    QLabel* lblDuration;
    QLabel* lblHours;
    QLabel* lblMinutes;
    QSpinBox* sbHours;
    QSpinBox* sbMinutes;
    QLabel* lblFrequency;
    QComboBox* cbFrequency;
    QTreeWidget* treeDays;
    QLabel* lblRecTypes;
    QLabel* lblTimedSplit;
    QComboBox* cbRecTypes;
    QSpinBox* sbSplitMins;
    QCheckBox* chkAutoStart;
    QCheckBox* chkPlayOnly;
    QCheckBox* chkMuteVolume;
    QLabel* lblHelp;
    QDialogButtonBox* buttonBox;

    Dravik::Schedule m_schedule;
};
