#pragma once

#include <QFont>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QString>
#include <QTimer>

// The base of the browse lists (countries, genres, tags, networks): a
// one-time load, an optional catch-all first row, rows with a value in
// Qt::UserRole, a selection reported 500 ms after it last changed, and an
// icon area at the left of each row whose press is an icon click instead
// of a selection. GUI thread only.
class ListWidgetBase : public QListWidget
{
    Q_OBJECT
public:
    ListWidgetBase(QWidget* parent, bool hasAllRow);

    virtual QListWidgetItem* addListItem(const QIcon& icon, const QString& text, const QVariant& value);
    virtual QListWidgetItem* addListItem(const QString& text);
    virtual QListWidgetItem* addListItem(const QIcon& icon, const QString& text);
    virtual QListWidgetItem* insertListItem(int row, const QString& text);
    virtual QListWidgetItem* insertListItem(int row, const QIcon& icon, const QString& text, const QVariant& value);
    // The first row with exactly this text, or null.
    virtual QListWidgetItem* findListItem(const QString& text) const;
    // The base only puts the catch-all row first.
    virtual void fillList();

    // Fills once; later calls fill again (appending) only when forced.
    void loadList(bool force);
    void addAllRow();
    bool hasAllRow() const { return m_hasAllRow; }
    QString allText() const { return m_allText; }
    void setAllText(const QString& text) { m_allText = text; }
    bool isLoaded() const { return m_loaded; }
    bool isFilling() const { return m_filling; }

    QStringList itemTexts() const;
    QString currentText() const;
    // Empty, an invalid value or nothing done when the index names no row.
    QString textAt(int row) const;
    void selectRow(int row);
    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant& value, int role);

signals:
    void signal_Loading(ListWidgetBase* list);
    void signal_Loaded(ListWidgetBase* list);
    void signal_timerSelChanged(QListWidgetItem* item);
    void signal_iconClicked(QListWidgetItem* item);

public slots:
    void slot_itemSelectionChanged();
    void slot_selChanged();
    void slot_Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // Whether the viewport point lies in the icon area of the row there.
    bool inIconArea(const QListWidgetItem* item, const QPoint& pos) const;
    const QFont& boldFont() const { return m_boldFont; }

    bool m_filling = false;

private:
    QTimer m_selectionTimer;
    bool m_hasAllRow;
    bool m_iconHover = false;
    // A row removed before the click is reported gives no click.
    QPersistentModelIndex m_pressedRow;
    QString m_allText;
    bool m_loaded = false;
    QFont m_boldFont;
};
