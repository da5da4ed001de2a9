#pragma once

#include "player/storage/preset.h"
#include "player/storage/presetstreambatch.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

class FavoriteStations;
class QIODevice;
class QWidget;

// A list of stations kept by station id (by position text for presets
// without id) and by position, stored as an XML file "stations" of
// "Preset" elements: the quick presets, the tool bar presets, and short
// lists for export, import and backup. Writing goes through a temporary
// file; the "_bak.xml" copy is refreshed only from a file written whole.
// A file read only in part (damaged, cut off or empty) is named in an
// error box and copied aside ("_damaged.xml") before the list is first
// written over it; its "_bak.xml" is left alone while the list holds only
// part of it.
//
// GUI thread only.
class Presets
{
public:
    using PresetPtr = Preset::PresetPtr;
    using PresetMap = QMap<QString, PresetPtr>;
    using PresetList = QList<PresetPtr>;

    Presets();
    virtual ~Presets();

    Presets(const Presets&) = delete;
    Presets& operator=(const Presets&) = delete;

    // The 26 most played favourites.
    virtual void fillFromFavorites(FavoriteStations& favorites);
    // A known station only takes the last-played date; then saves.
    virtual void add(const Preset& preset);
    virtual void update(const Preset& preset);
    virtual void save();
    virtual void saveTo(const QString& path);
    virtual void load(bool clearFirst);
    // Without clearFirst the file updates the presets position by position.
    virtual void loadFrom(const QString& path, bool clearFirst);
    virtual void removeFile(bool deleteFile);
    // A negative position takes the first free one; -1 when there is no
    // preset at the position.
    virtual int setAt(int position, const Preset& preset);
    virtual void clearAt(int position, bool save);
    virtual void createEmpty(int count);
    // By name, locale-aware, ascending.
    virtual void sortedList(PresetList& list);
    // Most played first; equal counts by name ignoring case.
    virtual void listByPlayCount(PresetList& list);
    virtual void assign(const PresetMap& map);
    virtual void insertAll(const PresetList& list);
    // Matches the tool bar's window title or object name.
    virtual void listForToolbar(QWidget* toolbar, PresetList& list);
    virtual void listForToolbarName(const QString& name, PresetList& list);
    virtual void listByPosition(PresetList& list);
    virtual bool containsPreset(const Preset& preset);
    virtual bool contains(const QString& stationId);
    virtual bool containsUserData(void* data);
    virtual QString filePath();
    virtual void writeXml(QIODevice* device);
    virtual void readXml(QIODevice* device, bool clearFirst);

    void setName(const QString& name, bool backup);
    void setNoCache(bool noCache) { m_noCache = noCache; }
    void setFileName(const QString& path) { m_fileName = path; }
    // name[_user].xml, or the explicit file name.
    QString fileName() const;
    PresetMap& presetMap() { return m_presets; }
    int count() const { return m_presets.size(); }
    void clear() { m_presets.clear(); }
    void insert(const PresetPtr& preset);
    PresetPtr find(const QString& stationId) const;
    PresetPtr findPreset(const Preset& preset) const;
    PresetPtr findByUserData(void* data) const;
    int indexOf(const Preset& preset) const;
    PresetPtr presetAt(int position) const;
    int firstFreeIndex() const;
    void usedShortcuts(QList<int>& list) const;

    // "_" and the signed-in account's file part (its user id); empty
    // without an account. The schedules file follows the account the same
    // way.
    static QString userSuffix();

protected:
    // The file as save writes it, taken on the GUI thread.
    QByteArray toXml();
    bool keepsBackup() const { return m_backup; }
    // Any thread: touches nothing of a list.
    static bool writeFile(const QString& path, const QByteArray& xml, bool backup);

private:
    // What a read has reached: the running position, the station whose
    // element it is in, and the streams waiting for their stations.
    struct ReadState
    {
        int position = 0;
        PresetPtr preset;
        PresetStreamBatch streams;
        int leftOut = 0;
    };

    static QString backupPath(const QString& path);
    // The reader's error text; empty when the document was read whole.
    QString readDocument(QIODevice* device, bool clearFirst);
    void readElement(bool clearFirst, ReadState& state);
    void reportPartlyRead(const QString& path, const QString& error);
    // False when the damaged file could not be kept: it is not written over.
    bool keepPartlyRead(const QString& path);
    // In position order, the presets whose tool bar is one of the names.
    void listForToolbarNames(const QStringList& names, PresetList& list);

    bool m_backup = true;
    bool m_noCache = false;
    QString m_name = QStringLiteral("presets");
    QString m_fileName;
    // The file load read, which save writes.
    QString m_readPath;
    PresetMap m_presets;
    // The file whose last read stopped at an error, and whether it was
    // copied aside since.
    QString m_partlyRead;
    bool m_partlyReadKept = false;
    QXmlStreamReader m_reader;
    QXmlStreamWriter m_writer;
};
