#pragma once

#include "qtextlib/recordjournal.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace QT_EXT {

// The recordings the tag writer may write into: those under the user's
// recording folders, and each file the player hands it in this run. The
// player writes the list, owner-only, beside the tag writer's own jobs; the
// tag writer reads it before each file, so that a tag job from elsewhere
// names no other file of the user's.
//
// The player's object on its GUI thread; the tag writer's on its worker.
class TagTargetList
{
public:
    // The file beside the tag writer's jobs in that folder.
    explicit TagTargetList(const QString& folder);
    // The tag writer's data folder, as both programs find it.
    static QString defaultFolder();

    // A new run of the player: the list names these folders only.
    void startRun(const QStringList& folders);
    // Adds a file of this run unless a listed folder holds it.
    void addFile(const QString& path);
    // True when a listed folder holds the file or the list names it; links
    // count as where they lead.
    bool allows(const QString& path);

private:
    static QString realPath(const QString& path);
    static bool isListed(const QString& path, const QStringList& folders, const QSet<QString>& files);

    RecordJournal m_journal;
    // What the player wrote in this run.
    QStringList m_folders;
    QSet<QString> m_files;
};

} // namespace QT_EXT
