#pragma once

#include <QListWidget>

// The rows of the "Search by" navigator: Countries, Genres, Tags and
// Networks, each carrying the index of its list. Choosing a row asks for
// that list through signal_selectChanged. GUI thread only.
class TreeQuickSearchNavViewTree : public QListWidget
{
    Q_OBJECT
public:
    explicit TreeQuickSearchNavViewTree(QWidget* parent = nullptr);

    // Makes the first row current and reports it even when it already was.
    virtual void selectFirst();

signals:
    void signal_selectChanged(int index, QStringList texts);

public slots:
    void slot_currentChanged(int row);

private:
    void addNavigatorRow(const QString& text, const QString& icon, int index);
};
