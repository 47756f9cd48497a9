/*
 * Builds a modal dialog from a resource template and runs it. DoModal looks the template up, and
 * CreateWindowFromTemplate makes a DialogWindow sized in dialog units from the window's font,
 * creates the controls in template order and links their tab order. It then runs OnInitDialog and,
 * unless EndDialog was already called, runs the window's event loop. m_running and m_ended let
 * EndDialog work both during initialisation and while the loop runs. Buttons, keys and the window
 * menu arrive through SendMessage, which tries the message map before OnSysCommand, OnOK or
 * OnCancel. The window and menu are destroyed before DoModal returns.
 */
#include "dialog.h"

#include "accessible_names.h"
#include "control_factory.h"
#include "dialog_units.h"
#include "dialog_window.h"
#include "keyboard_return.h"
#include "menu.h"
#include "string_resources.h"
#include "res/dialog_templates.h"
#include "res/resource.h"

#include <QAbstractButton>
#include <QWindow>

#include <algorithm>

namespace {

QRect RectOf(const res::ControlTemplate& control)
{
    return {control.x, control.y, control.width, control.height};
}

// The desktop font may set a text wider than the template's font did; a label then grows to its
// text, within the dialog, rather than being cut off or wrapped into the control below it.
void FitStaticText(QWidget* label, int clientWidth)
{
    const QSize wanted = label->sizeHint();
    // The width grows to the text's hint but stops at the dialog's right edge. For example, a
    // label at x 200 with width 50 and a hint of 120, in a 300-pixel window, gets min(max(50,
    // 120), 300 - 200) = 100.
    const int width = std::min(std::max(label->width(), wanted.width()), clientWidth - label->x());
    label->resize(width, std::max(label->height(), wanted.height()));
}

Qt::WindowFlags WindowFlagsOf(unsigned style)
{
    // CustomizeWindowHint drops Qt's default frame buttons, so the frame shows only the hints that
    // the style bits add below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (style & res::dialog_style::Caption)
        flags |= Qt::WindowTitleHint;
    if (style & res::dialog_style::SystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & res::dialog_style::Resizable)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

CDialog::CDialog(int templateId)
    : m_templateId(templateId)
{
}

CDialog::~CDialog() = default;

int CDialog::DoModal()
{
    const res::DialogTemplate* dialogTemplate = res::FindDialogTemplate(m_templateId);
    // A missing template ends the call before any window exists.
    if (!dialogTemplate)
        return -1;
    // Held for the whole call, so its destructor gives the keyboard back to the window that was
    // active when DoModal started.
    const KeyboardReturn keyboardReturn;
    CreateWindowFromTemplate(*dialogTemplate);
    // These are reset after the window exists and before OnInitDialog, so an EndDialog call inside
    // OnInitDialog is kept and a reused CDialog starts fresh.
    m_ended = false;
    m_result = -1;
    // Only a true return moves focus to the first enabled tab stop; false leaves focus as it is.
    if (OnInitDialog())
        GotoFirstTabStop();
    // When OnInitDialog already ended the dialog, the window is never shown and m_result keeps the
    // code passed to EndDialog.
    if (!m_ended) {
        m_running = true;
        m_window->exec();
        m_running = false;
    }
    // After this, GetWindow, GetDlgItem and GetSystemMenu give nullptr until the next DoModal.
    m_systemMenu.reset();
    m_window.reset();
    return m_result;
}

void CDialog::EndDialog(int result)
{
    m_ended = true;
    m_result = result;
    // Before the loop runs, only the flag and code are stored and DoModal skips exec; during the
    // loop, done makes exec return.
    if (m_running)
        m_window->done(result);
}

QWidget* CDialog::GetWindow() const
{
    return m_window.get();
}

QWidget* CDialog::GetDlgItem(int id) const
{
    return FindControl(m_window.get(), id);
}

CMenu* CDialog::GetSystemMenu() const
{
    return m_systemMenu.get();
}

void CDialog::SetIcon(const QIcon& icon, bool)
{
    // A Qt window has one icon holding every size, so the big and the small icon are the same.
    if (m_window)
        m_window->setWindowIcon(icon);
}

void CDialog::SendMessage(Message message, int id, std::intptr_t parameter)
{
    // Map entries are tried in order. The first SysCommand entry takes every window-menu command
    // whatever its id, while Command entries must match the id.
    for (const MessageMapEntry& entry : GetMessageMap()) {
        if (entry.message != message)
            continue;
        if (message == Message::SysCommand) {
            (this->*entry.sysCommand)(static_cast<unsigned>(id), parameter);
            return;
        }
        if (entry.id == id) {
            (this->*entry.command)();
            return;
        }
    }
    // Unmapped commands fall back. A click on a button with id IDOK and no map entry runs OnOK;
    // other unmapped command ids are dropped.
    if (message == Message::SysCommand)
        OnSysCommand(static_cast<unsigned>(id), parameter);
    else if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

bool CDialog::OnInitDialog()
{
    UpdateData();
    return true;
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

MessageMap CDialog::GetMessageMap() const
{
    return {};
}

void CDialog::OnOK()
{
    UpdateData();
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnSysCommand(unsigned id, std::intptr_t)
{
    // The low four bits are masked off, so an id with extra bits set in them still matches the
    // move or close command.
    switch (id & 0xFFF0) {
    case kSysCommandClose:
        // Close goes through SendMessage like Escape, so a map entry for IDCANCEL sees it before
        // OnCancel does.
        SendMessage(Message::Command, IDCANCEL);
        break;
    case kSysCommandMove:
        if (m_window && m_window->windowHandle())
            m_window->windowHandle()->startSystemMove();
        break;
    default:
        break;
    }
}

void CDialog::UpdateData()
{
    // The exchange object refers back to this dialog, so DoDataExchange overrides can reach
    // controls through GetDlgItem.
    CDataExchange dataExchange{*this};
    DoDataExchange(&dataExchange);
}

void CDialog::CreateWindowFromTemplate(const res::DialogTemplate& dialogTemplate)
{
    m_window = std::make_unique<DialogWindow>(*this);
    m_window->setWindowFlags(WindowFlagsOf(dialogTemplate.style));
    m_window->setWindowTitle(FromUtf8(dialogTemplate.caption));
    // The desktop's own interface font stands in for the template's font, so that the window
    // keeps its proportions at whatever size that font is.
    const DialogBaseUnits units = DialogBaseUnitsOf(m_window->font());
    // The template's size is in dialog units. A resizable window may grow from it but not shrink
    // below it; any other window keeps it exactly.
    const QSize size = MapDialogRect({0, 0, dialogTemplate.width, dialogTemplate.height}, units).size();
    if (dialogTemplate.style & res::dialog_style::Resizable) {
        m_window->setMinimumSize(size);
        m_window->resize(size);
    } else {
        m_window->setFixedSize(size);
    }

    QWidget* previousTabStop = nullptr;
    for (const res::ControlTemplate& control : dialogTemplate.controls) {
        // Controls are created in template order, and this loop builds the tab chain in that same
        // order.
        QWidget* widget = CreateControl(control, m_window.get());
        widget->setGeometry(MapDialogRect(RectOf(control), units));
        // An icon takes its own natural size rather than the template's rectangle.
        if (control.kind == res::ControlKind::Icon)
            widget->resize(widget->sizeHint());
        if (control.kind == res::ControlKind::StaticText)
            FitStaticText(widget, m_window->width());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // The window is the connection's context, so the connection goes away with the window.
            // The id is copied into the lambda for each button.
            QObject::connect(button, &QAbstractButton::clicked, m_window.get(),
                             [this, id = control.id] { SendMessage(Message::Command, id); });
        }
        if (IsTabStop(widget)) {
            if (previousTabStop)
                QWidget::setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        }
    }
    NameControls(m_window.get(), dialogTemplate.accessibleNames);
    // The growing control's size and the window's size are recorded now, at their opening values,
    // and later resizes add the window's growth to the control.
    if (QWidget* growing = GetDlgItem(dialogTemplate.growingControl))
        m_window->SetGrowingControl(growing);

    // Without this style bit there is no system menu, and TrackSystemMenu does nothing.
    if (dialogTemplate.style & res::dialog_style::SystemMenu) {
        m_systemMenu = std::make_unique<CMenu>();
        m_systemMenu->AppendItem(kSysCommandMove, QStringLiteral("&Move"));
        m_systemMenu->AppendItem(kSysCommandClose, QStringLiteral("&Close"));
    }
}

void CDialog::GotoFirstTabStop()
{
    // Only direct children are searched, in their order among the window's children; disabled
    // controls are skipped.
    for (QWidget* child : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (IsTabStop(child) && child->isEnabled()) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void CDialog::TrackSystemMenu(const QPoint& globalPosition)
{
    if (!m_systemMenu)
        return;
    // A zero id, meaning nothing was chosen, sends no message.
    if (const unsigned id = m_systemMenu->TrackPopupMenu(globalPosition))
        SendMessage(Message::SysCommand, static_cast<int>(id));
}
