#pragma once

#include <QString>

namespace Win {

// The jump list of the program's desktop entry: its actions. The program
// adds no task and no category, so the installed entry carries no "Actions"
// key and a commit publishes nothing; the desktop keeps no recent or
// frequent items of its own to clear. Diagnostics go to the debug output.
// GUI thread only.
class JumpList
{
public:
    explicit JumpList(bool autoCommit);
    ~JumpList();

    JumpList(const JumpList&) = delete;
    JumpList& operator=(const JumpList&) = delete;

    void SetAppID(const QString& appId);
    // Begins the list; false without an app id.
    bool InitList();
    // False when the list cannot begin.
    bool CommitList();

private:
    void ReleaseList();

    QString m_appId;
    bool m_begun = false;
    bool m_autoCommit;
};

} // namespace Win
