#pragma once

#include <QByteArray>
#include <QString>

// MD5 (RFC 1321) as 32 lower-case hex digits: what Last.fm, the directory
// account and the play-count report expect to receive.
QString md5HexUtf8(const QString& text);
QString md5HexBytes(const QByteArray& bytes);
QString md5Hex(const char* data, unsigned int length);
// Of the text's Latin-1 form, one byte per character ("?" for what
// Latin-1 lacks): what the track-file search signs its requests with.
QString md5HexAscii(const QString& text);

// qCompress form: the uncompressed length as a big-endian 32-bit number, then
// a zlib stream. Level -1 is zlib's default, 0 to 9 as in zlib.
QByteArray compressBytes(const QByteArray& bytes, int level);
// Empty when the input is no such compressed array.
QByteArray uncompressBytes(const QByteArray& compressed);

// Finishes a message-box sentence.
QString addFullStop(const QString& text);
