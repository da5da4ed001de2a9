/*
 * Thin helpers over Qt's hashing and compression; the MD5 variants differ only in how text becomes
 * bytes, and all end in md5Hex(). For "é", md5HexUtf8() hashes two bytes and md5HexAscii() one.
 */
#include "bassqt/digesthelpers.h"

#include "qtextlib/stringhelpers.h"

#include <QCryptographicHash>

QString md5HexUtf8(const QString& text)
{
    return md5HexBytes(text.toUtf8());
}

QString md5HexBytes(const QByteArray& bytes)
{
    return md5Hex(bytes.constData(), unsigned(bytes.size()));
}

QString md5Hex(const char* data, unsigned int length)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(data, int(length));
    return QString::fromLatin1(hash.result().toHex());
}

QString md5HexAscii(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    // toLatin1() gives one byte per QChar, so the text's size is also the byte count.
    return md5Hex(bytes.constData(), unsigned(text.size()));
}

QByteArray compressBytes(const QByteArray& bytes, int level)
{
    return qCompress(bytes, level);
}

QByteArray uncompressBytes(const QByteArray& compressed)
{
    return qUncompress(compressed);
}

QString addFullStop(const QString& text)
{
    return QT_EXT::withPeriod(text);
}
