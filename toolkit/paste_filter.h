#pragma once

#include <QObject>

#include <functional>

// Asks a handler before the paste key pastes into the control it watches; the paste goes ahead
// only when the handler has not taken it.
class PasteFilter : public QObject
{
    Q_OBJECT

public:
    // Returns true when it took the paste itself, or the person chose not to paste.
    using Handler = std::function<bool()>;

    PasteFilter(Handler handler, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};
