/*
 * Folds a text into 32 bits, unit by unit, so the order of characters matters: "AB" gives 65 * 101
 * + 66 = 6631.
 */
#include "qtextlib/stringhash.h"

#include <QByteArray>

quint32 stringHash101(const QString& text)
{
    quint32 hash = 0;
    for (const QChar c : text) {
        const ushort unit = c.unicode();
        // The sign is kept on purpose of the stored values: U+00E9 (233) counts as -23.
        const qint32 value = unit <= 0xFF ? qint32(qint8(quint8(unit))) : 0;
        hash = hash * 101u + quint32(value);
    }
    return hash;
}

quint32 asciiStringHash101(const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    return stringHash101(QString::fromLatin1(latin1.constData()));
}
