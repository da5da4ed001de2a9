#pragma once

#include <QAbstractButton>

namespace QT_EXT {

// The magnifying glass at the left of a search box, drawn to the button's
// height in the palette's Mid colour. Takes no focus. GUI thread only.
class SearchButton : public QAbstractButton
{
public:
    explicit SearchButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace QT_EXT
