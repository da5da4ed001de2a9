#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QString>

namespace QT_EXT {

// A combo box for screen-reader users: its accessible name (and that of its
// edit field and buddy label) follows the current text, and with speech
// feedback on it says its name and current text when it gets the focus.
// GUI thread only.
class ComboBoxEx : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBoxEx(QWidget* parent = nullptr);

    // Not owned; its text follows the current text too.
    void setLabel(QLabel* label) { m_label = label; }
    void setSpokenName(const QString& name) { m_spokenName = name; }

protected slots:
    void slot_currentIndexChanged(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    // The label's text, else the spoken name, else the accessible name.
    QString name() const;

    QPointer<QLabel> m_label;
    QString m_spokenName;
};

} // namespace QT_EXT
