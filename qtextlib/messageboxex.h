#pragma once

#include <QMessageBox>

namespace QT_EXT {

// A message box that, when announcing is on, makes a screen reader read its
// text one second after it is shown: the text goes into the chosen button's
// tool tip and the window title, and the change is announced through the
// accessibility layer. GUI thread only.
class MessageBoxEx : public QMessageBox
{
    Q_OBJECT
public:
    explicit MessageBoxEx(QWidget* parent = nullptr, bool announce = false);

    void setAnnounce(bool announce) { m_announce = announce; }

protected:
    void showEvent(QShowEvent* event) override;

protected slots:
    void slot_showEvent();

private:
    bool m_announce;
};

} // namespace QT_EXT
