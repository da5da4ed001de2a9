#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace QT_EXT {

// A system-wide keyboard shortcut: modifier bits (1 Alt, 2 Ctrl, 4 Shift,
// 8 Win), a virtual key and the id it is registered under. Its text form
// ("Win+S", "Ctrl+Shift+1") is what the settings keep. GUI thread only.
class Hotkey : public QObject
{
    Q_OBJECT
public:
    explicit Hotkey(QObject* parent = nullptr);
    Hotkey(const Hotkey& other);
    Hotkey& operator=(const Hotkey& other);

    // Key and modifiers to 0; with all also the id.
    void clear(bool all);
    int key() const { return m_key; }
    void setKey(int key) { m_key = key; }
    int modifiers() const { return m_modifiers; }
    void setModifiers(int modifiers) { m_modifiers = modifiers; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool isEmpty() const;

    // Reads modifiers and key from the text form; the id is kept.
    void fromString(const QString& text);
    QString text() const;
    void setKeyFromText(const QString& text);

    // Registers the hotkey on the window, which then gets a Win::HotkeyEvent
    // with the id when it is pressed; false when the system refuses it.
    bool registerHotkey(QWidget* window);
    void unregisterHotkey(QWidget* window);

    static QString keyName(int virtualKey);
    static QString keyText(int virtualKey);
    static QString modifiersText(int modifiers);
    static int keyFromChar(const QString& text);
    // Adds to modifiers the bit of every modifier the word names.
    static bool parseModifier(const QString& word, int& modifiers);
    static bool isExtendedKey(int virtualKey);

private:
    int m_modifiers = 0;
    int m_key = 0;
    int m_id = 0;
};

} // namespace QT_EXT
