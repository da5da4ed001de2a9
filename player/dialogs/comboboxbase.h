#pragma once

#include <QComboBox>
#include <QFont>
#include <QString>

// A combo box of station classifications that fills itself on first need,
// may begin with a catch-all row and shows each row the user highlights in
// the main window's status bar. Rows standing for a record hold its address
// as an unsigned 64-bit number in Qt::UserRole. GUI thread only.
class ComboBoxBase : public QComboBox
{
    Q_OBJECT
public:
    ComboBoxBase(QWidget* parent, bool withAllItem);

    // Fills once; later calls refill (appending) only when forced.
    void load(bool force);
    virtual void fill();
    void insertAllItem();
    // Every row goes; the catch-all row comes back when there is one.
    void clearItems();
    // The first row with exactly this text; nothing when there is none.
    void selectText(const QString& text);

    bool hasAllItem() const { return m_withAllItem; }
    QString allText() const { return m_allText; }
    void setAllText(const QString& text) { m_allText = text; }
    bool isFilling() const { return m_filling; }
    bool isLoaded() const { return m_loaded; }

    void showPopup() override;

signals:
    void signal_Loading(ComboBoxBase* combo);
    void signal_Loaded(ComboBoxBase* combo);

public slots:
    void slot_Activated(const QString& text);

protected:
    void setFilling(bool filling) { m_filling = filling; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    const QFont& boldFont() const { return m_boldFont; }
    // The editable box's line edit is emptied; nothing otherwise.
    void clearEditText();

private:
    bool m_withAllItem;
    QString m_allText;
    bool m_loaded = false;
    bool m_filling = false;
    QFont m_boldFont;
};
