#pragma once

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

class Preset;
class QMimeData;
class StationStandardItem;

// The model behind the model-based station lists: a caller-owned list of
// station records in up to eleven columns, flat (rows computed from the
// list, no items) or grouped (group rows of StationStandardItem with the
// stations as their children, built by each sort). It sorts the caller's
// list in place, answers every role from the records and drags stations
// as "text/station_id" data. It never frees a record or the list; its
// items carry station ids (the station lists' one rule, treebase.h). It
// follows the listen state, favourite, schedule, recording and play-count
// changes of its stations from StationEvents, as it is made.
// GUI thread only.
class StationsModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum ColumnId {
        ColumnName = 0,
        ColumnGenre = 1,
        ColumnLocation = 2,
        ColumnStreamTypes = 3,
        ColumnMeta = 4,
        ColumnBitrate = 5,
        ColumnLastPlayed = 6,
        ColumnDateAdded = 7,
        ColumnPlayed = 8,
        ColumnFolder = 9,
        ColumnComment = 10
    };
    enum Role {
        StationIdRole = 32,     // answered for station rows
        ItemStationIdRole = 34, // kept on station row items
        GroupRole = 35,      // 1 on group and state rows
        IconSizeRole = 36
    };

    // One group row while populate collects them.
    struct GroupRecord
    {
        QString text;
        QString sortText; // "z" for the no-folder group
        StationStandardItem* row = nullptr;
        int value = -1;
        QDateTime date;
    };

    explicit StationsModel(QObject* parent = nullptr);

    static QString stationIdFormat();
    // The "text/station_id" payload of the ids, one stream of texts.
    static QByteArray stationIdBytes(const QStringList& ids);
    // Reads texts until the data ends or a read fails.
    static QStringList decodeStationIds(const QByteArray& bytes);

    void addColumn(int columnId);
    int columnId(int viewColumn) const;
    int columnIdCount() const { return m_columns.size(); }
    void setStations(QList<Preset*>* stations, const QFont& rowFont, int groupColumn, bool markFavorites);
    void setRowFont(const QFont& font) { m_rowFont = font; }
    void setSortingDisabled(bool disabled) { m_sortingDisabled = disabled; }
    StationsModel* setShowLogos(bool on);
    bool showLogos() const { return m_showLogos; }
    void setTextSuppressed(bool on) { m_textSuppressed = on; }
    bool isGrouped() const { return m_groupColumn != -1; }
    int groupColumn() const { return m_groupColumn; }
    QList<Preset*>* stations() const { return m_stations; }
    int stationCount() const;

    QModelIndex indexOfStation(const QString& stationId) const;
    QModelIndex firstIndex() const;
    // The index of the record's row in column 0; invalid when not shown.
    QModelIndex indexOfPreset(const Preset* preset) const;
    void refreshStation(const QString& stationId);
    void refreshIndex(const QModelIndex& index);
    // The station changes the model follows itself, from StationEvents.
    void setListenState(const QString& stationId, int state);
    void setFavorite(const QString& stationId, bool favorite);
    void refreshMarks(const QString& stationId);

    // ---- QAbstractItemModel ----
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool insertColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    virtual Preset* presetAt(int row) const;
    virtual Preset* presetFromIndex(const QModelIndex& index) const;
    virtual Preset* presetByUrl(const QString& url) const;
    virtual Preset* presetById(const QString& stationId) const;
    virtual Qt::DropActions dragActions() const;

    // Below 0 when a comes first in a list sorted by the column.
    static int compareColumn(int columnId, const Preset* a, const Preset* b, bool grouped);

signals:
    void signal_Reset();
    void signal_dropFolder(const QString& groupText, const QByteArray& stationIds);

private:
    QVariant stationData(const Preset* preset, int columnId, int role) const;
    QString displayText(const Preset* preset, int columnId) const;
    QVariant toolTip(const Preset* preset, int columnId) const;
    QVariant statusTip(const Preset* preset, int columnId) const;
    QVariant decoration(const Preset* preset, int columnId) const;
    QIcon stateIcon(const QString& stationId) const;
    void populate(int sortColumnId, Qt::SortOrder order);
    StationStandardItem* newGroupRow(const QString& text) const;
    static bool groupText(const Preset* preset, int groupColumn, QString& text, int& value, QDateTime& date);

    QList<int> m_columns;
    bool m_showLogos = false;
    bool m_sortingDisabled = false;
    bool m_markFavorites = false;
    bool m_textSuppressed = false;
    int m_groupColumn = -1;
    QList<Preset*>* m_stations = nullptr;
    QHash<QString, StationStandardItem*> m_stationItems;
    // The records of the caller's list by station id (the first of an id):
    // rows carry the id and find their record here.
    QHash<QString, Preset*> m_presetsById;
    QFont m_rowFont;
};
