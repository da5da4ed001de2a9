#include "qtextlib/iconmenuitem.h"

namespace QT_EXT {

IconMenuItem::IconMenuItem(QObject* parent)
    : QObject(parent)
{
}

IconMenuItem::~IconMenuItem() = default;

} // namespace QT_EXT
