#pragma once

#include <QString>

namespace Tags {

// A copy of a file, made beside it so that tags can be written into the
// copy and the copy renamed over the file in one step: a failure or a kill
// at any moment leaves the file as it was. The copy is a hidden file
// ".<name>.lumaset-XXXXXX" in the file's folder, created exclusively with
// the file's permissions; it goes with the object unless committed.
class StagedCopy
{
public:
    explicit StagedCopy(const QString& original);
    ~StagedCopy();
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;

    // Copies the file, which must be a regular file (not a link).
    bool create(QString* errorText);
    QString path() const { return m_copy; }
    // Renames the copy over the file, unless the file changed since the copy.
    bool commit(QString* errorText);

    // Removes the copies a killed run left in the folder.
    static void removeStaleCopies(const QString& folder);

private:
    bool copyContents(int source, int target, QString* errorText);
    bool copyThroughBuffer(int source, int target, QString* errorText);
    bool originalUnchanged() const;

    QString m_original;
    QString m_copy;
    qint64 m_size = -1;
    qint64 m_modifiedNs = -1;
    bool m_committed = false;
};

} // namespace Tags
