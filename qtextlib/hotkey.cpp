/*
 * Converts a keyboard shortcut between text and numbers and registers it with Windows for a
 * window. fromString() reads modifier words through parseModifier() and the key through
 * keyFromChar(); text() goes the other way through modifiersText() and keyText(). Registering and
 * unregistering both use the current id, so it must be set before the first and stay the same
 * until the second.
 */
#include "qtextlib/hotkey.h"

#include "platform/win/globalhotkeys.h"
#include "platform/win/keyboardlayout.h"
#include "qtextlib/qttextparse.h"

namespace QT_EXT {

namespace {

// Joins modifier words and key name in a hotkey's text.
const QString g_sHotkeySeparator = QStringLiteral("+");

// The modifier keys in text order, with their bits and the literal words
// the settings' defaults use.
struct Modifier
{
    int bit;
    int virtualKey;
    QStringList words;
};

const QList<Modifier>& modifierKeys()
{
    static const QList<Modifier> kModifiers{
        {Win::ModAlt, 18, {QStringLiteral("Alt")}},
        {Win::ModControl, 17, {QStringLiteral("Ctrl"), QStringLiteral("Control")}},
        {Win::ModShift, 16, {QStringLiteral("Shift")}},
        {Win::ModWin, 91, {QStringLiteral("Win")}},
    };
    return kModifiers;
}

} // namespace

Hotkey::Hotkey(QObject* parent)
    : QObject(parent)
{
}

// A QObject cannot be copied, so the copy starts without a parent and takes over only the three
// numbers.
Hotkey::Hotkey(const Hotkey& other)
    : QObject(nullptr)
    , m_modifiers(other.m_modifiers)
    , m_key(other.m_key)
    , m_id(other.m_id)
{
}

Hotkey& Hotkey::operator=(const Hotkey& other)
{
    m_modifiers = other.m_modifiers;
    m_key = other.m_key;
    m_id = other.m_id;
    return *this;
}

void Hotkey::clear(bool all)
{
    m_key = 0;
    m_modifiers = 0;
    if (all)
        m_id = 0;
}

bool Hotkey::isEmpty() const
{
    return m_id == 0 && m_key == 0 && m_modifiers == 0;
}

void Hotkey::fromString(const QString& text)
{
    // Cleared first because parseModifier() only adds bits.
    m_modifiers = 0;
    m_key = 0;
    QtTextParse parser(text);
    if (parser.contains(g_sHotkeySeparator)) {
        for (;;) {
            parser.skipSpaces();
            parser.savePos();
            const QString piece = parser.readToAndSkip(g_sHotkeySeparator);
            if (piece.isEmpty())
                break;
            if (!parseModifier(piece, m_modifiers)) {
                // The piece names no modifier, so it belongs to the key: going back to its start
                // lets readToEnd() below read it again.
                parser.restorePos();
                break;
            }
        }
    } else if (parser.containsChar(QLatin1Char(' '))) {
        parseModifier(parser.readToSpace(), m_modifiers);
    }
    parser.skipSpaces();
    m_key = keyFromChar(parser.readToEnd());
}

QString Hotkey::text() const
{
    // Modifiers 3 and key 83 give the names of Alt and Ctrl and then "S", joined by "+"; without
    // modifiers the key stands alone.
    QString result = modifiersText(m_modifiers);
    if (!result.isEmpty())
        result += g_sHotkeySeparator;
    return result + keyText(m_key);
}

void Hotkey::setKeyFromText(const QString& text)
{
    // Empty text keeps the present key, whereas keyFromChar() would turn it into 0.
    if (!text.isEmpty())
        m_key = keyFromChar(text);
}

bool Hotkey::registerHotkey(QWidget* window)
{
    return Win::registerHotKey(window, m_id, m_modifiers, m_key);
}

void Hotkey::unregisterHotkey(QWidget* window)
{
    Win::unregisterHotKey(window, m_id);
}

QString Hotkey::keyName(int virtualKey)
{
    int scanCode = Win::mapVirtualKey(virtualKey);
    // Windows expects the scan code in bits 16 to 23 and the extended-key flag in bit 24; 0x100
    // shifted left by 16 lands on that flag.
    if (isExtendedKey(virtualKey))
        scanCode |= 0x100;
    const QString name = Win::keyNameText(scanCode << 16);
    return name.isEmpty() ? QString(QChar(virtualKey)) : name;
}

QString Hotkey::keyText(int virtualKey)
{
    if (virtualKey == 0)
        return QString();
    return Win::keyCharacter(virtualKey).toUpper();
}

QString Hotkey::modifiersText(int modifiers)
{
    QStringList names;
    for (const Modifier& modifier : modifierKeys()) {
        if (modifiers & modifier.bit)
            names << keyName(modifier.virtualKey);
    }
    return names.join(g_sHotkeySeparator);
}

int Hotkey::keyFromChar(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // Only the first character counts. It is lowered because VkKeyScan reports a capital letter
    // with the Shift state in the high byte, which would not be a plain key code.
    return Win::vkKeyScan(text.at(0).toLower());
}

bool Hotkey::parseModifier(const QString& word, int& modifiers)
{
    bool matched = false;
    for (const Modifier& modifier : modifierKeys()) {
        // Accepts the name from the keyboard layout as well as the fixed words, so text from
        // either source can be read. Case matters: "Ctrl" is in the list, "ctrl" is not.
        if (word == keyName(modifier.virtualKey) || modifier.words.contains(word)) {
            modifiers |= modifier.bit;
            matched = true;
        }
    }
    return matched;
}

bool Hotkey::isExtendedKey(int virtualKey)
{
    // Page Up to the Down arrow, Insert, Delete and the left Windows key. The navigation keys
    // share scan codes with the numeric keypad, and the flag tells them apart.
    return (virtualKey >= 33 && virtualKey <= 40) || virtualKey == 45 || virtualKey == 46 || virtualKey == 91;
}

} // namespace QT_EXT
