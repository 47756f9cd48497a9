#include "menu.h"

#include "keyboard_return.h"

#include <QMenu>

CMenu::CMenu()
    : m_menu(std::make_unique<QMenu>())
{
}

CMenu::~CMenu() = default;

void CMenu::AppendSeparator()
{
    m_menu->addSeparator();
}

void CMenu::AppendItem(unsigned id, const QString& text)
{
    m_menu->addAction(text)->setData(id);
}

unsigned CMenu::TrackPopupMenu(const QPoint& globalPosition)
{
    const KeyboardReturn keyboardReturn;
    const QAction* chosen = m_menu->exec(globalPosition);
    return chosen ? chosen->data().toUInt() : 0;
}
