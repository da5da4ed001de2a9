#pragma once

#include <QGridLayout>

// The grid of a small dialog's form: spacing 6, margins 11.
inline QGridLayout* newFormGrid(QWidget* form)
{
    const int spacing = 6;
    const int margin = 11;
    auto* grid = new QGridLayout(form);
    grid->setSpacing(spacing);
    grid->setContentsMargins(margin, margin, margin, margin);
    return grid;
}
