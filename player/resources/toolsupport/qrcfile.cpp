/*
 * Collects resource entries as XML text and wraps them in the qrc frame when written, and prints
 * the tools' error messages.
 */
#include "qrcfile.h"

#include "platform/win/savefile.h"

#include <cstdio>

QrcFile::QrcFile(const QString& prefix)
    : m_prefix(prefix)
{
}

void QrcFile::add(const QString& alias, const QString& file)
{
    // Escaping keeps names with "&", "<" or quotes from breaking the XML. Entries keep the order
    // they were added in.
    m_entries += QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(alias.toHtmlEscaped(), file.toHtmlEscaped());
}

bool QrcFile::write(const QString& path) const
{
    const QString text = QStringLiteral("<RCC>\n  <qresource prefix=\"%1\">\n").arg(m_prefix.toHtmlEscaped())
                         + m_entries + QStringLiteral("  </qresource>\n</RCC>\n");
    return Win::saveFileWhole(path, text.toUtf8(), nullptr, QIODevice::WriteOnly | QIODevice::Text);
}

bool toolFailure(const char* tool, const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", tool, qPrintable(message));
    return false;
}
