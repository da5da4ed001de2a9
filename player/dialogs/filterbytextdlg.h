#pragma once

#include "player/storage/preset.h"
#include "qtextlib/basedialog.h"

#include <QList>

class QLineEdit;

// Asks for a piece of a station name to filter a station list by. The
// caller hands it the listed stations, runs it modally and reads text()
// after OK. GUI thread only.
class FilterByTextDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit FilterByTextDlg(QWidget* parent = nullptr);

    // The list must outlive the dialog.
    void setList(const QList<Preset::PresetPtr>* stations) { m_stations = stations; }
    QString text() const;

private:
    QLineEdit* leText;
    const QList<Preset::PresetPtr>* m_stations = nullptr;
};
