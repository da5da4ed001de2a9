#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;

namespace QT_EXT {

// Gives a list of buttons unique "&" accelerators. Letters are unique within
// one call only.
class ButtonUtils : public QObject
{
    Q_OBJECT
public:
    explicit ButtonUtils(QObject* parent = nullptr);

    virtual void setButtonAccelerators(const QList<QAbstractButton*>& buttons);
};

} // namespace QT_EXT
