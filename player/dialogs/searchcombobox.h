#pragma once

#include "player/storage/searchhistory.h"

#include <QComboBox>
#include <QString>

class QKeyEvent;
class QLineEditEx;

// The editable combo box of the search dialog: the texts of the remembered
// searches, each once and sorted, an edit with a hint while empty,
// signal_Go when an entry is chosen or pasted-and-gone, signal_Menu on
// Ctrl+Down. GUI thread only.
class SearchComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit SearchComboBox(QWidget* parent = nullptr);

    // Leaves the edit empty and no entry current.
    void fillHistory(const SearchHistoryList& list);
    void setHintText(const QString& text);
    QString text() const;
    bool isTextEmpty() const { return text().isEmpty(); }
    QLineEditEx* edit() const { return m_edit; }

    void hidePopup() override;

signals:
    void signal_Go();
    void signal_Menu();

public slots:
    void slot_indexChanged(const QString& text);
    void slot_DeselectText();
    void slot_PasteAndGo();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEditEx* m_edit;
    bool m_filling = false;
};
