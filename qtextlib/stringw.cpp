/*
 * Gives a QString C-style operations on zero-terminated texts. Each pointer argument is first
 * turned into a QString, UTF-16 through the local fromUtf16 and 8-bit as Latin-1, and QString then
 * does the work. Only formatting needs a buffer of its own.
 */
#include "qtextlib/stringw.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

namespace {

// A null pointer gives a null text, which compares equal to an empty one.
QString fromUtf16(const ushort* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// Big enough for any text the tag code formats; past it the format is
// treated as failed instead of growing without bound.
constexpr std::size_t kFormatLimit = 1 << 20;

} // namespace

StringW::StringW(const QString& text)
    : m_text(text)
{
}

StringW::StringW(const ushort* text)
    : m_text(fromUtf16(text))
{
}

StringW::StringW(const char* text)
    : m_text(QString::fromLatin1(text))
{
}

// The text is copied before the old content goes, so the pointer may come from this object's own
// utf16().
StringW& StringW::operator=(const ushort* text)
{
    m_text = fromUtf16(text);
    return *this;
}

StringW& StringW::operator=(const char* text)
{
    m_text = QString::fromLatin1(text);
    return *this;
}

StringW& StringW::operator+=(const StringW& text)
{
    m_text += text.m_text;
    return *this;
}

StringW& StringW::operator+=(const char* text)
{
    m_text += QString::fromLatin1(text);
    return *this;
}

StringW& StringW::operator+=(const ushort* text)
{
    m_text += fromUtf16(text);
    return *this;
}

// Appends one UTF-16 unit: a character above U+FFFF takes two calls, high surrogate first.
StringW& StringW::operator+=(ushort unit)
{
    m_text += QChar(unit);
    return *this;
}

bool StringW::operator==(const ushort* text) const
{
    return m_text == fromUtf16(text);
}

bool StringW::operator==(const char* text) const
{
    return m_text == QString::fromLatin1(text);
}

int StringW::compareNoCase(const ushort* text) const
{
    return m_text.compare(fromUtf16(text), Qt::CaseInsensitive);
}

int StringW::find(const ushort* text) const
{
    return m_text.indexOf(fromUtf16(text));
}

// As in QString, a negative n or one beyond the length gives the whole text.
StringW StringW::left(int n) const
{
    return StringW(m_text.left(n));
}

StringW StringW::mid(int position, int n) const
{
    return StringW(m_text.mid(position, n));
}

void StringW::replace(const ushort* before, const ushort* after)
{
    m_text.replace(fromUtf16(before), fromUtf16(after));
}

void StringW::replace(const ushort* before, const char* after)
{
    m_text.replace(fromUtf16(before), QString::fromLatin1(after));
}

void StringW::trim()
{
    m_text = m_text.trimmed();
}

void StringW::makeLower()
{
    m_text = m_text.toLower();
}

// The round trip through UTF-8 replaces what UTF-8 cannot carry, such as an unpaired surrogate. It
// does not compose characters: an "e" followed by a combining accent stays two units.
void StringW::normalizeUtf8()
{
    m_text = QString::fromUtf8(m_text.toUtf8());
}

StringW StringW::normalizedUtf8() const
{
    StringW copy(*this);
    copy.normalizeUtf8();
    return copy;
}

void StringW::formatWide(const wchar_t* pattern, ...)
{
    // vswprintf reports a result that does not fit with -1 and never writes
    // past the size it is given: retry with a bigger buffer.
    std::vector<wchar_t> buffer(2048);
    va_list args;
    va_start(args, pattern);
    for (;;) {
        va_list attempt;
        // vswprintf uses up the argument list it is given, so each attempt needs a fresh copy of
        // the untouched one.
        va_copy(attempt, args);
        const int written = std::vswprintf(buffer.data(), buffer.size(), pattern, attempt);
        va_end(attempt);
        if (written >= 0) {
            m_text = QString::fromWCharArray(buffer.data(), written);
            break;
        }
        // The buffer doubles from 2048 to 1048576 wide characters, ten attempts in all. A format
        // that fails for another reason also returns a negative number, runs through the same
        // attempts and leaves the text empty.
        if (buffer.size() >= kFormatLimit) {
            m_text.clear();
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    va_end(args);
}
