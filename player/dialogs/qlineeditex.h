#pragma once

#include <QFont>
#include <QLineEdit>
#include <QString>

class QContextMenuEvent;
class QFocusEvent;
class QPaintEvent;

// The edit of the station search combo box: a grey hint while empty and
// unfocused, the whole text selected shortly after it gains the focus (and
// deselected shortly after it loses it), and paste-and-go. GUI thread only.
class QLineEditEx : public QLineEdit
{
    Q_OBJECT
public:
    explicit QLineEditEx(QWidget* parent = nullptr);

    // The hint font is the widget's font one point smaller.
    void setHintText(const QString& text);
    QString hintText() const { return m_hintText; }
    // The next delayed selection step does nothing.
    void suppressNextSelect() { m_skipNextSelect = true; }

signals:
    void signal_Go();

public slots:
    void slot_PasteAndGo();
    void slot_SelectText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool m_skipNextSelect = false;
    QString m_hintText;
    QFont m_hintFont;
};
