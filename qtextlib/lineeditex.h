#pragma once

#include <QFont>
#include <QLineEdit>

class QTimer;

namespace QT_EXT {

// The single-line edit of search fields and input dialogs: a grey hint text
// while empty and unfocused, paste-and-go, what the cursor passes published
// for screen readers, a context menu with unique accelerators, and, when
// asked for, search as you type (at most one signal_Search per tick of a
// periodic timer, only for a changed text). GUI thread only.
class LineEditEx : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEditEx(QWidget* parent = nullptr);

    QString hintText() const { return m_hintText; }
    void setHintText(const QString& text);
    void setHintFont(const QFont& font) { m_hintFont = font; }
    void setSearchAsYouType(bool on) { m_searchAsYouType = on; }
    bool isSearchAsYouType() const { return m_searchAsYouType; }
    void setSearchDelay(int milliseconds);
    // Escape no longer clears the surrounding box.
    void disableEscapeClear() { m_noEscapeClear = true; }

    virtual void updateAccessibleText(const QString& text);

signals:
    void signal_Go();
    void signal_Search(QString text);
    void signal_updateAccessibleText(QString text);
    void signal_contextMenuEvent(QContextMenuEvent* event);

public slots:
    void slot_PasteAndGo();

protected slots:
    void slot_cursorPositionChanged(int oldPosition, int newPosition);
    void slot_textTextChanged(const QString& text);
    void slot_searchTimerUpdate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createSearchTimer();
    void askParentToClear();

    QString m_hintText;
    QFont m_hintFont;
    QString m_spokenCharacter;
    QString m_lastSearch;
    int m_searchPending = 0;
    int m_searchDelay = 1500;
    QTimer* m_searchTimer = nullptr;
    bool m_searchAsYouType = false;
    bool m_emitting = false;
    bool m_noEscapeClear = false;
};

} // namespace QT_EXT
