#pragma once

#include <QPushButton>

// A push button whose access key presses it at once. Qt's own button animates a press for a
// tenth of a second and counts a second press of the key within that time as the same press, so
// a held or fast-repeated access key would lose every other press.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent* event) override;
};
