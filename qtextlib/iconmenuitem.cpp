#include "qtextlib/iconmenuitem.h"

#include <QDebug>

namespace QT_EXT {

IconMenuItem::IconMenuItem(QObject* parent)
    : QObject(parent)
{
    qDebug() << "IconMenuItem::IconMenuItem";
}

IconMenuItem::~IconMenuItem()
{
    qDebug() << "IconMenuItem::~IconMenuItem";
}

} // namespace QT_EXT
