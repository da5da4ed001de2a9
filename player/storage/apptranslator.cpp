/*
 * Forwards each lookup to the one CLangManager without the context, so equal source texts in
 * different classes share one translation.
 */
#include "player/storage/apptranslator.h"

#include "player/storage/clangmanager.h"

AppTranslator::AppTranslator(QObject* parent)
    : QTranslator(parent)
{
}

AppTranslator::~AppTranslator() = default;

QString AppTranslator::translate(const char*, const char* sourceText, const char* disambiguation, int) const
{
    return CLangManager::instance().tr(sourceText, disambiguation, -1, CLangManager::UnicodeUTF8);
}
