#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPixmap;
class QResizeEvent;

// The dark title bar of a pane: an optional icon, then the title. GUI
// thread only.
class PanelHeader : public QFrame
{
    Q_OBJECT
public:
    explicit PanelHeader(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setAlignment(Qt::Alignment alignment);
    void setPixmap(const QPixmap& pixmap);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QLabel* m_icon = nullptr;
    QLabel* m_title;
};
