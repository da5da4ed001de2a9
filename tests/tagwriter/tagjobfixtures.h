/*
 * Small file helpers that report failure through an empty result instead of an assertion, so a
 * test checks the returned path before it goes on. Copies land in the caller's temporary folder,
 * which owns them.
 */
#pragma once

#include "platform/tags/filetags.h"
#include "tests/support/mediafixtures.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QVariantMap>

// What the tag writer's tests share: writable copies of the media fixtures,
// job texts and the tags read back.
namespace TagJobFixtures {

inline QString copyOf(const QTemporaryDir& folder, TestSupport::MediaFixtures::Format format, const QString& name)
{
    const QString source = TestSupport::MediaFixtures::path(format);
    const QString target = folder.filePath(name);
    // QFile::copy never overwrites, so an earlier copy of the same name has to go first.
    QFile::remove(target);
    if (source.isEmpty() || !QFile::copy(source, target))
        return QString();
    // The copy takes over the permissions of its source, and a read-only fixture would otherwise
    // give a file the writer cannot change.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

inline QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too, and gives an empty path.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString jobText(const QVariantMap& members)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(members)).toJson(QJsonDocument::Compact));
}

inline Tags::FileTagValues readBack(const QString& path, int type)
{
    Tags::FileTagValues values;
    Tags::FileTags::read(path, type, true, &values);
    return values;
}

} // namespace TagJobFixtures
