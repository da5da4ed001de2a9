#pragma once

#include <QPushButton>

namespace QT_EXT {

// The round clear button at the right of a search box: visible exactly
// while the box holds text. Takes no focus. GUI thread only.
class ClearButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ClearButton(QWidget* parent = nullptr);

public slots:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace QT_EXT
