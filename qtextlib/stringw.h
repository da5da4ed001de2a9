#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <type_traits>

// A thin text holder with C-string style methods for the tag and media
// metadata code. W below is a zero-terminated UTF-16 text, C a
// zero-terminated 8-bit text read as Latin-1.
class StringW
{
public:
    StringW() = default;
    StringW(const QString& text);
    StringW(const ushort* text);
    StringW(const char* text);

    StringW& operator=(const ushort* text);
    StringW& operator=(const char* text);
    StringW& operator+=(const StringW& text);
    StringW& operator+=(const char* text);
    StringW& operator+=(const ushort* text);
    StringW& operator+=(ushort unit);

    // Valid while this object lives unchanged.
    const ushort* utf16() const { return m_text.utf16(); }
    ushort at(int i) const { return m_text.at(i).unicode(); }
    int length() const { return m_text.length(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    bool operator==(const ushort* text) const;
    bool operator==(const char* text) const;
    int compareNoCase(const ushort* text) const;
    int find(const ushort* text) const;
    StringW left(int n) const;
    StringW mid(int position, int n = -1) const;
    void replace(const ushort* before, const ushort* after);
    void replace(const ushort* before, const char* after);
    void trim();
    void makeLower();
    void normalizeUtf8();
    StringW normalizedUtf8() const;

    // printf-style formatting into the content. The format must be a UTF-16
    // literal (u"..."), so outside text can never become a format; the
    // result is never cut and never written past its buffer.
    template <std::size_t N, typename... Args>
    void format(const char16_t (&pattern)[N], Args... args)
    {
        static_assert(((std::is_arithmetic_v<Args> || std::is_pointer_v<Args>) && ...),
                      "format takes numbers and C strings only");
        const std::wstring wide = QString::fromUtf16(pattern, int(N) - 1).toStdWString();
        formatWide(wide.c_str(), args...);
    }

private:
    void formatWide(const wchar_t* pattern, ...);

    QString m_text;
};
