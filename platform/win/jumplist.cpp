/*
 * Keeps only the begun state of a jump list and logs calls made out of order; nothing is
 * published. InitList needs an app id, CommitList begins the list if needed and then ends it, and
 * a commit that succeeds switches auto-commit off so that the destructor does not repeat it.
 */
#include "platform/win/jumplist.h"

#include "platform/win/logcategories.h"

namespace Win {

JumpList::JumpList(bool autoCommit)
    : m_autoCommit(autoCommit)
{
}

JumpList::~JumpList()
{
    if (m_begun && !m_autoCommit)
        qCDebug(lcPlatform) << "Jump list is being destroyed without a call on JumpList::CommitList.";
    if (m_autoCommit)
        CommitList();
    else
        ReleaseList();
}

void JumpList::SetAppID(const QString& appId)
{
    m_appId = appId;
    if (m_begun)
        qCDebug(lcPlatform) << "Jump list has been initialized, therefore AppID setting has no effect.";
}

bool JumpList::InitList()
{
    if (m_begun)
        return true;
    if (m_appId.isEmpty())
        return false;
    m_begun = true;
    return true;
}

// With no task and no category there is nothing to publish.
bool JumpList::CommitList()
{
    if (!InitList())
        return false;
    ReleaseList();
    m_autoCommit = false;
    return true;
}

void JumpList::ReleaseList()
{
    m_begun = false;
}

} // namespace Win
