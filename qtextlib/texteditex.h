#pragma once

#include <QFont>
#include <QTextEdit>

namespace QT_EXT {

// The multi-line twin of LineEditEx: hint text, paste-and-go, the cursor's
// character published while a screen reader listens, a context menu with
// unique accelerators; Tab moves the focus. GUI thread only.
class TextEditEx : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextEditEx(QWidget* parent = nullptr);

    QString hintText() const { return m_hintText; }
    void setHintText(const QString& text) { m_hintText = text; }

    virtual void updateAccessibleText(const QString& text);

signals:
    void signal_Go();

public slots:
    void slot_PasteAndGo();

protected slots:
    void slot_cursorPositionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_hintText;
    QFont m_hintFont;
    QString m_spokenCharacter;
};

} // namespace QT_EXT
