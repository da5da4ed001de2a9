#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVariant>

// The settings pages' controls read and set the way a user sees and uses
// them: a box is clicked, a number or text typed, a list item reached
// with the keyboard.
namespace SettingsControls {

inline QVariant shownValue(QWidget* control)
{
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked();
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return spin->value();
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(control))
        return spin->value();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentData();
    if (auto* slider = qobject_cast<QSlider*>(control))
        return slider->value();
    return {};
}

// Over the whole text: a number typed, a text pasted (it may hold
// characters no key gives).
inline void typeInto(QWidget* editor, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->selectAll();
        edit->insert(text);
        return;
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
        spin->selectAll();
    QTest::keyClicks(editor, text);
}

inline void enterValue(QWidget* control, const QVariant& value)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        if (box->isChecked() != value.toBool())
            box->click();
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int wanted = combo->findData(value);
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < wanted; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
    } else if (auto* slider = qobject_cast<QSlider*>(control)) {
        slider->setValue(value.toInt());
    } else {
        typeInto(control, value.toString());
    }
}

} // namespace SettingsControls
