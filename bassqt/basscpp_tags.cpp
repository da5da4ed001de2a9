// Tags of the channel: the title and the server's header values.

#include "bassqt/basscpp.h"

namespace BASS {

void CBass::EnableMetaData()
{
    SetMetaSyncs();
}

// The tag readers and parsers come with issue 8; until then no tag is read.
void CBass::ReadTags()
{
}

void CBass::ReadMetaTags()
{
}

void CBass::ParseMetaTags(const char*)
{
}

void CBass::ReadHeaderTags()
{
}

bool CBass::ParseOggTitle(const char*)
{
    return false;
}

bool CBass::ReadOggTags()
{
    return false;
}

bool CBass::ParseIcyHeaders(const char*)
{
    return false;
}

bool CBass::ReadIcyHeaders()
{
    return false;
}

bool CBass::ParseWMAAttributes(const char*)
{
    return false;
}

bool CBass::ReadWMATags()
{
    return false;
}

bool CBass::ParseTextMeta(const char*)
{
    return false;
}

bool CBass::ParseStreamTitle(const char*)
{
    return false;
}

bool CBass::ParseOggComments(const char*)
{
    return false;
}

const char* CBass::GetCodePageName()
{
    return nullptr;
}

} // namespace BASS
