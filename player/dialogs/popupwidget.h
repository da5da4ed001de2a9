#pragma once

#include <QWidget>

class QLabel;
class TextBrowserEx;

// A small notice at the bottom-right corner of the work area: a bold
// title over a text, hidden after a time or when its text is clicked,
// which reports the notice's identifier. GUI thread only.
class PopupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PopupWidget(QWidget* parent = nullptr);

    // Shows the notice; it hides itself after msecs.
    void showMessage(const QString& html, const QString& title, int msecs, int identifier);
    void setIdentifier(int identifier) { m_identifier = identifier; }
    int identifier() const { return m_identifier; }
    QString titleText() const;
    QString text() const;

signals:
    void signal_Clicked(int identifier);

public slots:
    void slot_Hide();
    void slot_labelTextMouseLeftButton(QWidget* widget, const QPoint& point);

private:
    QLabel* m_title = nullptr;
    TextBrowserEx* m_text = nullptr;
    int m_identifier = 0;
};
