#pragma once

#include "player/storage/preset.h"
#include "qtextlib/basedialog.h"

#include <QList>
#include <QTimer>

class QLabel;
class QLineEdit;
class QListWidget;

// Asks for a piece of a station name to filter a station list by, and
// shows the listed names that hold it while the user types. The caller
// hands it the listed stations, runs it modally and reads text() after OK.
// The search walks the list in short slices between events, so typing
// goes on and a changed text ends it. GUI thread only.
class FilterByTextDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit FilterByTextDlg(QWidget* parent = nullptr);
    ~FilterByTextDlg() override;

    // The list must outlive the dialog; the preview follows the typing
    // from here on.
    void setList(const QList<Preset::PresetPtr>* stations);
    QString text() const;
    // Lists the names that hold the text; nothing under two letters.
    void search(const QString& text);
    bool isSearching() const { return m_searching; }

public slots:
    void slot_textTextChanged(const QString& text);
    void slot_filterTimerUpdate();

private slots:
    void slot_searchSlice();

private:
    void stopSearch();

    QLabel* lblName;
    QLineEdit* leText;
    QListWidget* listResults;
    const QList<Preset::PresetPtr>* m_stations = nullptr;
    QTimer m_pollTimer;
    QTimer m_sliceTimer;
    bool m_textChanged = false;
    bool m_searching = false;
    QString m_searchText;
    int m_next = 0;
    int m_matches = 0;
};
