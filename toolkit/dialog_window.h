#pragma once

#include <QDialog>
#include <QPointer>

class CDialog;

// The window of a running dialog. It turns the keys and the frame into the dialog's commands:
// Enter presses a focused push button and is command 1 anywhere else, Escape and the close box
// are command 2, and Shift+F10, Alt+Space and a right click open the window menu. The Menu key
// opens the focused control's own menu: a field's Undo and Copy menu, for anything else the
// window menu.
class DialogWindow : public QDialog
{
    Q_OBJECT

public:
    explicit DialogWindow(CDialog& dialog);

    void reject() override;
    // The control grows and shrinks with the window beyond its opening size.
    void SetGrowingControl(QWidget* control);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OpenWindowMenuFromKeyboard();
    void OpenContextMenuFromKeyboard();

    CDialog& m_dialog;
    QPointer<QWidget> m_growingControl;
    QSize m_growingControlSize;
    QSize m_openingSize;
};
