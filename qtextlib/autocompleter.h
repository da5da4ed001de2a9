#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QKeyEvent;
class QListWidgetItem;
class QTimer;
class QWidget;

namespace QT_EXT {

class Suggestor;

// The suggestion popup of a search box: 600 ms after the user's last
// keystroke it asks the suggestor for the edit's text and shows the answer
// in a list under the anchor widget, at its width. Escape restores what was
// typed; Return or a click takes an entry (suggestionAccepted). The popup
// lives as long as the completer. GUI thread only.
class AutoCompleter : public QObject
{
    Q_OBJECT
public:
    AutoCompleter(QWidget* anchor, QLineEdit* editor);
    ~AutoCompleter() override;

    // The suggestor is not owned; the previous one is let go.
    void setSuggestor(Suggestor* suggestor);
    // Follows a search box that was given another edit.
    void setEditor(QLineEdit* editor);
    QListWidget* popup() const { return m_popup; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void suggestionAccepted(const QString& text);

public slots:
    void doneCompletion();
    void preventSuggest();
    void enableSuggest();
    void autoSuggest();
    void currentItemChanged(QListWidgetItem* item);
    void suggestionsReady(const QStringList& suggestions);

private:
    void showSuggestions(const QStringList& suggestions);
    // Hides the popup and gives the editor the focus back.
    void closePopup();
    bool popupKeyPress(QKeyEvent* event);
    void restoreTypedText();

    QWidget* m_anchor;
    QPointer<QLineEdit> m_editor;
    QString m_typedText;
    QListWidget* m_popup;
    QTimer* m_timer;
    bool m_suggestEnabled = true;
    QPointer<Suggestor> m_suggestor;
};

} // namespace QT_EXT
