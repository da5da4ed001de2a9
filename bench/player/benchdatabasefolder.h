#pragma once

// The installed program of the benchmarks that fill a database: its
// Database folder starts as copies of the built templates.
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"

#include <QDir>
#include <QFile>

namespace BenchDatabaseFolder {

// Points the program at the installed folder and copies the templates
// there the first time; fresh tells whether they were copied now, so the
// caller fills them once. False when a copy fails.
inline bool prepare(bool* fresh)
{
    TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder());
    const QString folder = StorageTest::installedFilesFolder() + QStringLiteral("/Database");
    *fresh = !QFile::exists(folder);
    if (!*fresh)
        return true;
    QDir().mkpath(folder);
    const QDir templates(QStringLiteral(VELMORA_DATABASE_TEMPLATES));
    for (const QString& name : templates.entryList({QStringLiteral("*.sqlite")}, QDir::Files)) {
        if (!QFile::copy(templates.filePath(name), folder + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

} // namespace BenchDatabaseFolder
