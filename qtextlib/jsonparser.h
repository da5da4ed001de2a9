#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace QT_EXT {

// Walks a parsed JSON value and reports every member of every object whose
// value reads as text, with HTML entities decoded. Strings that stand
// directly in an array are not reported. GUI thread only.
class JsonParser : public QObject
{
    Q_OBJECT
public:
    explicit JsonParser(QObject* parent = nullptr);

    void parse(const QVariant& value);

signals:
    void signal_itemFound(const QString& name, const QString& text, const QVariant& value);
};

} // namespace QT_EXT
