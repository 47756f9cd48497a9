/*
 * Catches key presses on the watched object that match the platform paste shortcut and lets the
 * handler decide; true swallows the key.
 */
#include "paste_filter.h"

#include <QKeyEvent>
#include <QKeySequence>

PasteFilter::PasteFilter(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

bool PasteFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
        return m_handler();
    // Every other event goes through the default filtering untouched.
    return QObject::eventFilter(watched, event);
}
