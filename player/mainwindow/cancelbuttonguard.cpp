/*
 * Ties the Cancel button to a scope, so an early return hides it too.
 */
#include "player/mainwindow/cancelbuttonguard.h"

#include "player/mainwindow/saffrel.h"

CancelButtonGuard::CancelButtonGuard(Saffrel& window)
    : m_window(window)
{
    m_window.showCancelButton(true);
}

CancelButtonGuard::~CancelButtonGuard()
{
    m_window.showCancelButton(false);
}
