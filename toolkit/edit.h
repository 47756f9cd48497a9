#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// An edit control by id: its whole text, read and written.
class CEdit
{
public:
    void Attach(QWidget* control);

    QString GetWindowText() const;
    void SetWindowText(const QString& text);
    // Asked before the paste key pastes into the edit; returns true when it took the paste, or
    // the person chose not to paste, and false to let the edit paste the text as it is.
    void OnPaste(std::function<bool()> handler);

private:
    QPointer<QLineEdit> m_edit;
};
