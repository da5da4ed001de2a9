/*
 * Answers questions about keys from constant tables for the US layout. Letters, digits and
 * function keys are handled as ranges, the other keys as table rows. mapVirtualKey, keyCharacter
 * and keySymbol start from a virtual key and try the ranges before the rows; keyNameText and
 * vkKeyScan search backwards, from a scan code and from a character.
 */
#include "platform/win/keyboardlayout.h"

#include <X11/keysym.h>

#include <array>

namespace Win {

namespace {

// One row per key. The scan code carries no extended flag: Home stands as 0x47, the code kNames
// gives to "Num 7", so keyNameText answers "Home" only when bit 24 is set as well.
struct Key
{
    int virtualKey;
    int scanCode;
    char16_t plain;   // typed without Shift, 0 for none
    char16_t shifted; // typed with Shift
    unsigned long symbol;
};

// Keys other than letters, digits and function keys.
constexpr std::array<Key, 40> kKeys{{
    {0x08, 0x0E, u'\b', u'\b', XK_BackSpace},
    {0x09, 0x0F, u'\t', u'\t', XK_Tab},
    {0x0D, 0x1C, u'\r', u'\r', XK_Return},
    {0x10, 0x2A, 0, 0, XK_Shift_L},
    {0x11, 0x1D, 0, 0, XK_Control_L},
    {0x12, 0x38, 0, 0, XK_Alt_L},
    {0x13, 0x45, 0, 0, XK_Pause},
    {0x14, 0x3A, 0, 0, XK_Caps_Lock},
    {0x1B, 0x01, u'\x1b', u'\x1b', XK_Escape},
    {0x20, 0x39, u' ', u' ', XK_space},
    {0x21, 0x49, 0, 0, XK_Prior},
    {0x22, 0x51, 0, 0, XK_Next},
    {0x23, 0x4F, 0, 0, XK_End},
    {0x24, 0x47, 0, 0, XK_Home},
    {0x25, 0x4B, 0, 0, XK_Left},
    {0x26, 0x48, 0, 0, XK_Up},
    {0x27, 0x4D, 0, 0, XK_Right},
    {0x28, 0x50, 0, 0, XK_Down},
    {0x2D, 0x52, 0, 0, XK_Insert},
    {0x2E, 0x53, 0, 0, XK_Delete},
    {0x5B, 0x5B, 0, 0, XK_Super_L},
    {0x5C, 0x5C, 0, 0, XK_Super_R},
    {0x5D, 0x5D, 0, 0, XK_Menu},
    {0x6A, 0x37, u'*', u'*', XK_KP_Multiply},
    {0x6B, 0x4E, u'+', u'+', XK_KP_Add},
    {0x6D, 0x4A, u'-', u'-', XK_KP_Subtract},
    {0x6F, 0x35, u'/', u'/', XK_KP_Divide},
    {0x90, 0x45, 0, 0, XK_Num_Lock},
    {0x91, 0x46, 0, 0, XK_Scroll_Lock},
    {0xBA, 0x27, u';', u':', XK_semicolon},
    {0xBB, 0x0D, u'=', u'+', XK_equal},
    {0xBC, 0x33, u',', u'<', XK_comma},
    {0xBD, 0x0C, u'-', u'_', XK_minus},
    {0xBE, 0x34, u'.', u'>', XK_period},
    {0xBF, 0x35, u'/', u'?', XK_slash},
    {0xC0, 0x29, u'`', u'~', XK_grave},
    {0xDB, 0x1A, u'[', u'{', XK_bracketleft},
    {0xDC, 0x2B, u'\\', u'|', XK_backslash},
    {0xDD, 0x1B, u']', u'}', XK_bracketright},
    {0xDE, 0x28, u'\'', u'"', XK_apostrophe},
}};

// In alphabetical order, indexed by virtualKey - 'A': Q has index 16 and scan code 0x10.
constexpr std::array<int, 26> kLetterScanCodes{0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                               0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                               0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Indexed by the digit itself, so ")" comes first, for 0.
constexpr char16_t kShiftedDigits[] = u")!@#$%^&*(";
constexpr int kExtended = 0x100;

struct Name
{
    int scanCode; // with kExtended for an extended key
    const char* text;
};

constexpr std::array<Name, 41> kNames{{
    {0x01, "Esc"},           {0x0E, "Backspace"},     {0x0F, "Tab"},
    {0x1C, "Enter"},         {0x11C, "Num Enter"},    {0x1D, "Ctrl"},
    {0x11D, "Right Ctrl"},   {0x2A, "Shift"},         {0x36, "Right Shift"},
    {0x38, "Alt"},           {0x138, "Right Alt"},    {0x39, "Space"},
    {0x3A, "Caps Lock"},     {0x45, "Num Lock"},
    {0x46, "Scroll Lock"},   {0x37, "Num *"},         {0x4A, "Num -"},
    {0x4E, "Num +"},         {0x135, "Num /"},        {0x47, "Num 7"},
    {0x147, "Home"},         {0x48, "Num 8"},         {0x148, "Up"},
    {0x49, "Num 9"},         {0x149, "Page Up"},      {0x4B, "Num 4"},
    {0x14B, "Left"},         {0x4C, "Num 5"},         {0x4D, "Num 6"},
    {0x14D, "Right"},        {0x4F, "Num 1"},         {0x14F, "End"},
    {0x50, "Num 2"},         {0x150, "Down"},         {0x51, "Num 3"},
    {0x151, "Page Down"},    {0x52, "Num 0"},         {0x152, "Insert"},
    {0x53, "Num Del"},       {0x153, "Delete"},       {0x15B, "Super"},
}};

bool isLetter(int virtualKey) { return virtualKey >= 'A' && virtualKey <= 'Z'; }
bool isDigit(int virtualKey) { return virtualKey >= '0' && virtualKey <= '9'; }
// F1 to F24.
bool isFunctionKey(int virtualKey) { return virtualKey >= 0x70 && virtualKey <= 0x87; }

const Key* findKey(int virtualKey)
{
    for (const Key& key : kKeys) {
        if (key.virtualKey == virtualKey)
            return &key;
    }
    return nullptr;
}

// F1 to F10 form one run, F11 and F12 another: 0x3F gives 0x3F - 0x3B + 1 = 5, and 0x58 gives 0x58
// - 0x57 + 11 = 12.
QString functionKeyName(int scanCode)
{
    if (scanCode >= 0x3B && scanCode <= 0x44)
        return QStringLiteral("F%1").arg(scanCode - 0x3B + 1);
    if (scanCode == 0x57 || scanCode == 0x58)
        return QStringLiteral("F%1").arg(scanCode - 0x57 + 11);
    return QString();
}

// Keys that type a character are named after it, in upper case.
QString characterKeyName(int scanCode)
{
    for (int vk = '0'; vk <= 'Z'; ++vk) {
        // The loop also passes the codes between "9" and "A", which are no keys here and map to 0.
        // Without the range tests a scan code of 0 would be named ":".
        if ((isLetter(vk) || isDigit(vk)) && mapVirtualKey(vk) == scanCode)
            return QString(QChar(vk));
    }
    for (const Key& key : kKeys) {
        // Rows below 0xBA are left out, because the pad's divide key shares 0x35 with the slash
        // key and comes earlier in the table.
        if (key.scanCode == scanCode && key.virtualKey >= 0xBA && key.plain)
            return QString(QChar(key.plain));
    }
    return QString();
}

} // namespace

int mapVirtualKey(int virtualKey)
{
    if (isLetter(virtualKey))
        return kLetterScanCodes[virtualKey - 'A'];
    // The digit row runs from 1 to 9 and then 0: "1" is 0x02, "9" is 0x0A and "0" is 0x0B.
    if (isDigit(virtualKey))
        return virtualKey == '0' ? 0x0B : virtualKey - '1' + 0x02;
    if (virtualKey >= 0x70 && virtualKey <= 0x79)
        return virtualKey - 0x70 + 0x3B;
    if (virtualKey == 0x7A || virtualKey == 0x7B)
        return virtualKey - 0x7A + 0x57;
    // F13 to F24 have neither a range above nor a row, so they get 0, although keySymbol knows
    // them.
    const Key* key = findKey(virtualKey);
    return key ? key->scanCode : 0;
}

QString keyNameText(int lParam)
{
    // Keeps bits 16 to 24, the scan code with the extended flag as 0x100: 0x01530000 gives 0x153,
    // "Delete", and 0x00530000 gives 0x53, "Num Del".
    const int scanCode = (lParam >> 16) & 0x1FF;
    for (const Name& name : kNames) {
        if (name.scanCode == scanCode)
            return QString::fromLatin1(name.text);
    }
    if (scanCode & kExtended)
        return QString();
    const QString function = functionKeyName(scanCode);
    return function.isEmpty() ? characterKeyName(scanCode) : function;
}

// Letters and digits are computed, the signs above the digits come next and the rows last: "a"
// gives 0x41, "A" 0x141, "!" 0x131 and "?" 0x1BF.
int vkKeyScan(QChar character)
{
    const char16_t c = character.unicode();
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 'A';
    if (c >= u'A' && c <= u'Z')
        return 0x100 | c;
    if (c >= u'0' && c <= u'9')
        return c;
    for (int digit = 0; digit < 10; ++digit) {
        if (kShiftedDigits[digit] == c)
            return 0x100 | ('0' + digit);
    }
    // Keys of the main block come first: "/" is the slash key, not the pad's.
    for (const Key& key : kKeys) {
        if (key.virtualKey >= 0x6A && key.virtualKey <= 0x6F)
            continue;
        // A 0 in the row means no character; without that test U+0000 would match the Shift key.
        // Plain is compared before shifted, so Space, which has the same character in both, asks
        // for no Shift.
        if (key.plain && key.plain == c)
            return key.virtualKey;
        if (key.shifted && key.shifted == c)
            return 0x100 | key.virtualKey;
    }
    return -1;
}

QString keyCharacter(int virtualKey)
{
    if (isLetter(virtualKey))
        return QString(QChar(virtualKey).toLower());
    if (isDigit(virtualKey))
        return QString(QChar(virtualKey));
    const Key* key = findKey(virtualKey);
    return key && key->plain ? QString(QChar(key->plain)) : QString();
}

unsigned long keySymbol(int virtualKey)
{
    // The lower-case symbol is the one typed without Shift: 0x43 gives XK_a + 2, which is XK_c.
    if (isLetter(virtualKey))
        return XK_a + (virtualKey - 'A');
    if (isDigit(virtualKey))
        return XK_0 + (virtualKey - '0');
    if (isFunctionKey(virtualKey))
        return XK_F1 + (virtualKey - 0x70);
    const Key* key = findKey(virtualKey);
    return key ? key->symbol : 0;
}

} // namespace Win
