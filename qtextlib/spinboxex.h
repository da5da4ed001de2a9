#pragma once

#include <QSpinBox>

namespace QT_EXT {

// A spin box that, with speech feedback on, says every new value and
// publishes it as its accessible description, and that can turn Enter and
// Return into signal_editingFinished. GUI thread only.
class SpinBoxEx : public QSpinBox
{
    Q_OBJECT
public:
    explicit SpinBoxEx(QWidget* parent = nullptr);

    // Enter and Return then end the editing and go no further.
    void setFinishOnEnter(bool on) { m_finishOnEnter = on; }

signals:
    void signal_editingFinished();

protected slots:
    void slot_valueChanged(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_finishOnEnter = false;
};

} // namespace QT_EXT
