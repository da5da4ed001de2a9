// The directory client's account requests: the sign-in check.
#include "player/services/brontalradioapi.h"

QString BrontalRadioAPI::dravikDirectoryUrl() const
{
    return appendCommonParams(directoryBaseUrl() + QStringLiteral("dravikstationsxml.aspx?"));
}

QString BrontalRadioAPI::userLoginParams() const
{
    const User& user = getUser();
    return QStringLiteral("&username=") + user.userName + QStringLiteral("&password=") + user.passwordHash;
}

QString BrontalRadioAPI::loginUrl()
{
    return dravikDirectoryUrl() + QStringLiteral("&login=check") + userLoginParams();
}
