/*
 * Writes a link command as a prefix and its number and reads it back, so that Play becomes "cmd6"
 * and "cmd6" becomes Play.
 */
#include "player/panes/stationlistids.h"

namespace {

const QString kCommandPrefix = QStringLiteral("cmd");

} // namespace

QString linkCommandText(LinkCommand command)
{
    return kCommandPrefix + QString::number(int(command));
}

LinkCommand linkCommandOf(const QString& text)
{
    if (!text.startsWith(kCommandPrefix))
        return LinkCommand::None;
    bool number = false;
    const int value = text.midRef(kCommandPrefix.size()).toInt(&number);
    // A bare "cmd" or "cmdx" fails the conversion and gives None.
    return number ? LinkCommand(value) : LinkCommand::None;
}
