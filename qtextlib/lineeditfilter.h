#pragma once

#include <QFrame>
#include <QString>

class QFont;
class QStyleOptionFrame;

namespace QT_EXT {

class AutoCompleter;
class ClearButton;
class LineEditEx;
class SearchButton;
class Suggestor;

// The framed search box: a magnifying glass (or another left widget), a
// LineEditEx and a round clear button that shows while there is text.
// signal_Search comes as the user types, on Return and for an accepted
// suggestion; signal_Cleared when the clear button or Escape empties the
// box. The box holds the focus for its edit and hands it key, focus and
// input-method events. GUI thread only.
class LineEditFilter : public QFrame
{
    Q_OBJECT
public:
    explicit LineEditFilter(QWidget* parent = nullptr);

    void setSearchAsYouType(bool on);
    void disableEscapeClear();
    void setHintText(const QString& text);
    void setHintFont(const QFont& font);
    void setLeftWidget(QWidget* widget) { m_leftWidget = widget; }
    QWidget* leftWidget() const { return m_leftWidget; }
    LineEditEx* lineEdit() const { return m_edit; }
    // The box takes over the edit; an earlier edit hands over its geometry
    // and is deleted. Null or the current edit changes nothing.
    void setLineEdit(LineEditEx* edit);
    // Searches then come only from Return and accepted suggestions.
    void setSuggestor(Suggestor* suggestor);
    void preventSuggest();
    AutoCompleter* completer() const { return m_completer; }
    SearchButton* searchButton() const { return m_searchButton; }
    ClearButton* clearButton() const { return m_clearButton; }

    virtual void applyFrameStyle();

    bool event(QEvent* event) override;
    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void signal_Search(const QString& text);
    void signal_Cleared();

protected slots:
    void slot_Suggest(const QString& text);
    void slot_Search();
    void slot_filterSearch(const QString& text);
    void slot_Clear();
    void slot_updateAccessibleText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void setUpEdit();
    void frameStyleOption(QStyleOptionFrame* option) const;
    // Hands the event to the edit as if it had arrived there.
    bool forwardToEdit(QEvent* event) const;

    QWidget* m_leftWidget;
    SearchButton* m_searchButton;
    LineEditEx* m_edit;
    ClearButton* m_clearButton;
    AutoCompleter* m_completer;
};

} // namespace QT_EXT
