#pragma once

#include <QTreeWidget>

// The base of the widget lists of the panes. It reports the user's column
// changes so that the main window can give every station list the same
// layout, and keeps track of whether its header changed since it was last
// stored. GUI thread only.
class TreeBase : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TreeBase(QWidget* parent = nullptr);

    virtual bool headerSignalsEnabled() const { return m_headerSignals; }
    void setHeaderSignalsEnabled(bool enabled) { m_headerSignals = enabled; }

    // Change the header without reporting it, so that repeating a change
    // in the other lists does not come back.
    void resizeHeaderSection(int section, int size);
    void moveHeaderSection(int logicalIndex, int from, int to);
    // Stores the header state under "<object name>_tree" when the header
    // changed since the last time.
    void saveHeaderStateIfChanged();

signals:
    void signal_columnResized(QTreeWidget* list, int logicalIndex, int oldSize, int newSize);
    void signal_columnMoved(QTreeWidget* list, int logicalIndex, int oldVisualIndex, int newVisualIndex);

public slots:
    void slot_sectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void slot_sectionResized(int logicalIndex, int oldSize, int newSize);

private:
    bool m_headerSignals = false;
    bool m_columnSignalsActive = true;
    bool m_headerChanged = false;
};
