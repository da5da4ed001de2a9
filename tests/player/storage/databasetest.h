#pragma once

#include "player/storage/preset.h"
#include "tests/support/logcapture.h"
#include "tests/support/temphome.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

// Database files under test: a program folder of the test's own whose
// "Database" folder holds fresh copies of the built templates, and a look
// at the files through a connection of the test's own.
namespace DatabaseTest {

class ProgramFolder
{
public:
    ProgramFolder()
    {
        QDir().mkpath(databaseFolder());
        const QDir templates(QStringLiteral(VELMORA_DATABASE_TEMPLATES));
        // Only the shipped files: a run of the program from the build tree
        // leaves its own copies (".local") beside them.
        for (const QString& name : templates.entryList({QStringLiteral("*.sqlite")}, QDir::Files)) {
            if (!name.endsWith(QLatin1String(".local.sqlite")))
                QFile::copy(templates.filePath(name), databaseFolder() + QLatin1Char('/') + name);
        }
        TestSupport::TempHome::setProgramFolder(m_dir.path());
    }
    ~ProgramFolder() { TestSupport::TempHome::resetProgramFolder(); }

    QString databaseFolder() const { return m_dir.path() + QStringLiteral("/Database"); }
    // A shipped file: the test's fresh copy of the built template.
    QString shippedFile(const QString& name) const
    {
        return databaseFolder() + QLatin1Char('/') + name + QStringLiteral(".sqlite");
    }
    // The program's own copy of the shipped file, which it works on, or
    // that copy's backup with the suffix.
    QString file(const QString& name, const QString& suffix = QString()) const
    {
        return databaseFolder() + QLatin1Char('/') + name + QStringLiteral(".local") + suffix + QStringLiteral(".sqlite");
    }

private:
    QTemporaryDir m_dir;
};

// Answers the first column of each row of the statement run on the file.
inline QVariantList column(const QString& path, const QString& statement, const QVariantList& values = {})
{
    QVariantList result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(statement);
            for (const QVariant& value : values)
                query.addBindValue(value);
            query.exec();
            while (query.next())
                result << query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

inline int rowCount(const QString& path, const QString& table)
{
    const QVariantList rows = column(path, QStringLiteral("select count(*) from ") + table);
    return rows.isEmpty() ? -1 : rows.first().toInt();
}

// The station names of a list, in list order: plain or shared presets.
template <typename List>
QStringList names(const List& list)
{
    QStringList result;
    for (const auto& preset : list)
        result << preset->stationName();
    return result;
}

// Owns the presets a load hands out.
struct Loaded
{
    QList<Preset*> list;
    ~Loaded() { qDeleteAll(list); }
    Preset* byName(const QString& name) const
    {
        for (Preset* preset : list) {
            if (preset->stationName() == name)
                return preset;
        }
        return nullptr;
    }
    QStringList names() const { return DatabaseTest::names(list); }
};

// A station with the given streams (url, type code); the first is current
// unless noCurrent.
inline Preset station(const QString& name, const QList<QPair<QString, int>>& streams, bool noCurrent = false)
{
    Preset preset;
    preset.setStationName(name);
    for (const auto& s : streams) {
        auto stream = Preset::StreamPtr::create();
        stream->setUrl(s.first);
        stream->setStreamTypeCode(s.second);
        stream->setBitrateValue(128);
        stream->ensureStreamId();
        preset.addStream(stream, false);
    }
    if (noCurrent) {
        for (const auto& stream : preset.streams())
            stream->setCurrent(false);
    }
    preset.setStationId(makeStationId(name));
    return preset;
}

// What a fresh file in a damaged one's place does: it lists nothing, then
// keeps a station saved and lists that alone.
template <typename Database>
bool keepsASaveFromEmpty(Database& database)
{
    Loaded loaded;
    database.allStations(loaded.list);
    Preset added = station(QStringLiteral("Added"), {{QStringLiteral("http://127.0.0.1:9/added"), 1}});
    if (!loaded.list.isEmpty() || !database.saveStation(&added, 1))
        return false;
    Loaded again;
    database.allStations(again.list);
    return again.names() == QStringList {QStringLiteral("Added")};
}

using TestSupport::LogCapture;

} // namespace DatabaseTest
