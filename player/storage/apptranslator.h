#pragma once

#include <QTranslator>

// Hands every translatable text of the program (tr calls and the texts of
// the generated interface code) to the language manager. Holds no data of
// its own. GUI thread only.
class AppTranslator : public QTranslator
{
    Q_OBJECT
public:
    explicit AppTranslator(QObject* parent = nullptr);
    ~AppTranslator() override;

    // Counts reach the manager as -1: the GUI library fills "%n" itself in
    // what this answers.
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};
