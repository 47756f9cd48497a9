/*
 * Wraps a QMenu that the object owns for its whole life. Each item's id is stored in its action's
 * data, and FindItem finds the action again by that id, so enabling, renaming and reading the
 * choice all work by id.
 */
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
    // The id goes into the action's data, the only place it is kept; TrackPopupMenu and FindItem
    // read it back with toUInt.
    m_menu->addAction(text)->setData(id);
}

void CMenu::EnableItem(unsigned id, bool enabled)
{
    // An id that no item has is ignored.
    if (QAction* item = FindItem(id))
        item->setEnabled(enabled);
}

void CMenu::ModifyItem(unsigned id, const QString& text)
{
    if (QAction* item = FindItem(id))
        item->setText(text);
}

unsigned CMenu::TrackPopupMenu(const QPoint& globalPosition)
{
    const KeyboardReturn keyboardReturn;
    const QAction* chosen = m_menu->exec(globalPosition);
    // Dismissing the menu gives 0, so an item with id 0 cannot be told apart from no choice.
    return chosen ? chosen->data().toUInt() : 0;
}

QAction* CMenu::FindItem(unsigned id) const
{
    for (QAction* item : m_menu->actions()) {
        // Separators are skipped because their empty data reads as 0 and would otherwise match id
        // 0.
        if (!item->isSeparator() && item->data().toUInt() == id)
            return item;
    }
    return nullptr;
}
