/*
 * Converts LAME option text to numbers and back. Parsing first picks the mode, then searches the
 * text for that mode's options; building writes the options in a fixed order. Only recording type
 * 1 has a text, and fields that the mode does not use keep their earlier values.
 */
#include "bassqt/cencoderparams.h"

#include "qtextlib/qttextparse.h"

namespace BASS {

namespace {

const int kLameType = 1;

} // namespace

// The first marker found wins, in the order ABR, CBR, VBR; a text with only -q counts as CBR.
int CEncoderParams::ModeOf(const QString& text)
{
    const auto has = [&text](const char* marker) { return text.contains(QLatin1String(marker), Qt::CaseInsensitive); };
    if (has("--abr"))
        return ModeAbr;
    if (has("--cbr"))
        return ModeCbr;
    if (has("--vbr-new") || has("--vbr"))
        return ModeVbr;
    if (has("-q"))
        return ModeCbr;
    return ModeNone;
}

// Values that are no number, such as a bitrate followed by more options, read as 0.
void CEncoderParams::ParseParams(int recordingType, const QString& text)
{
    mode = ModeOf(text);
    if (recordingType != kLameType)
        return;
    QT_EXT::QtTextParse scanner(text);
    const bool anyCase = false;
    switch (mode) {
    case ModeAbr:
        scanner.moveAfter(QStringLiteral("--abr"), true, anyCase);
        scanner.skipSpaces();
        bitrate = scanner.readToEnd().toInt();
        break;
    case ModeCbr:
        scanner.moveAfter(QStringLiteral("--cbr"), true, anyCase);
        scanner.skipSpaces();
        scanner.toStart();
        scanner.moveAfter(QStringLiteral("-b"), true, anyCase);
        bitrate = scanner.readToEnd().toInt();
        break;
    case ModeVbr:
        // The scan has to pass --vbr-new first: -V is matched in either case and would otherwise
        // hit the -v inside --vbr.
        scanner.moveAfter(QStringLiteral("--vbr-new"), true, anyCase);
        scanner.skipSpaces();
        scanner.moveAfter(QStringLiteral("-V"), true, anyCase);
        quality = scanner.readToSpace().toInt();
        scanner.toStart();
        // Either case matches here, so -b has to stand before -B, as BuildParams writes it.
        scanner.moveAfter(QStringLiteral("-b"), true, anyCase);
        bitrate = scanner.readToChar(QLatin1Char(' ')).toInt();
        scanner.toStart();
        // Matched by exact case, or -b would be found first: in "--vbr-new -V2 -b128 -B320" this
        // must read 320, not 128.
        scanner.moveAfter(QStringLiteral("-B"), true, true);
        maxBitrate = scanner.readToChar(QLatin1Char(' ')).toInt();
        break;
    default:
        break;
    }
}

QString CEncoderParams::BuildParams(int recordingType) const
{
    if (recordingType != kLameType)
        return QString();
    switch (mode) {
    case ModeAbr:
        return QStringLiteral("--abr %1").arg(bitrate);
    case ModeCbr:
        return QStringLiteral("--cbr -b%1").arg(bitrate);
    case ModeVbr:
        return QStringLiteral("--vbr-new -V%1 -b%2 -B%3").arg(quality).arg(bitrate).arg(maxBitrate);
    default:
        return QString();
    }
}

} // namespace BASS
