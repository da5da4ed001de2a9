#pragma once

#include <QString>
#include <QStringList>

namespace AudioLib {

// A command line split into the program and its arguments the way a command
// line is split, without a shell: blanks separate, double quotes group
// (three in a row stand for one literal quote), nothing else is special.
class CommandLine
{
public:
    // A program path with blanks and without quotes is taken as the
    // shortest leading part of the line that names an executable file, as
    // encoder command lines are built from the encoder folder unquoted.
    static QStringList split(const QString& text);
};

} // namespace AudioLib
