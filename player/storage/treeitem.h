#pragma once

#include "bassqt/qtbassobject.h"

#include <QString>

// The record behind a row of the pane lists. Its address is kept in the
// row (column 0, Qt::UserRole) so that the list finds it again; the list
// gives the types their meaning, but for 1, a link row that paints its
// link text. GUI thread only.
class TreeItem : public QT_BASS::Object
{
public:
    enum { LinkRow = 1 };

    explicit TreeItem(int type)
        : m_type(type)
    {
    }

    int type() const { return m_type; }
    quint64 id() const { return m_id; }
    void setId(quint64 id) { m_id = id; }
    // Null until first set.
    QString linkText() const { return m_linkText; }
    void setLinkText(const QString& text) { m_linkText = text; }

private:
    qint32 m_type;
    quint64 m_id = 0;
    QString m_linkText;
};
