/*
 * Wraps a QLineEdit found by Attach; every call does nothing, or gives an empty text, when the
 * control was not a line edit or has gone.
 */
#include "edit.h"

#include "paste_filter.h"

#include <QLineEdit>

void CEdit::Attach(QWidget* control)
{
    m_edit = qobject_cast<QLineEdit*>(control);
}

QString CEdit::GetWindowText() const
{
    return m_edit ? m_edit->text() : QString();
}

void CEdit::SetWindowText(const QString& text)
{
    if (m_edit)
        m_edit->setText(text);
}

void CEdit::OnPaste(std::function<bool()> handler)
{
    if (m_edit)
        m_edit->installEventFilter(new PasteFilter(std::move(handler), m_edit));
}
