/*
 * Turns dialog template entries into Qt widgets and tags each with its template id in a dynamic
 * property, so that FindControl can later find it among a window's direct children. The template's
 * tab-stop style becomes StrongFocus and its absence ClickFocus, and IsTabStop reads that policy
 * back, so the two stay tied. Labels and icons never take focus.
 */
#include "control_factory.h"

#include "push_button.h"
#include "report_list_view.h"
#include "string_resources.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <limits>

namespace {

constexpr char kControlIdProperty[] = "controlId";

QString TextOf(const res::ControlTemplate& control)
{
    return FromUtf8(control.text);
}

Qt::FocusPolicy FocusPolicyOf(const res::ControlTemplate& control)
{
    return (control.style & res::style::TabStop) ? Qt::StrongFocus : Qt::ClickFocus;
}

QWidget* CreateEdit(const res::ControlTemplate& control, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // No edit of the program has a length limit; Qt's default of 32,767 would cut a long paste
    // without a word.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(TextOf(control));
    edit->setFrame(control.style & res::style::Border);
    if (control.style & res::style::ReadOnly) {
        edit->setReadOnly(true);
        // A read-only edit takes the window colour as its base, so that it no longer looks
        // editable.
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Window));
        edit->setPalette(colours);
    }
    edit->setFocusPolicy(FocusPolicyOf(control));
    return edit;
}

QWidget* CreatePushButton(const res::ControlTemplate& control, QWidget* parent)
{
    auto* button = new PushButton(TextOf(control), parent);
    // The dialog turns Enter into command 1 itself; a default button of Qt's would take it first.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(FocusPolicyOf(control));
    return button;
}

QWidget* CreateStaticText(const res::ControlTemplate& control, QWidget* parent)
{
    auto* label = new QLabel(TextOf(control), parent);
    // Plain text keeps template text such as "<b>" from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QWidget* CreateIcon(const res::ControlTemplate& control, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Drawn at the style's large icon size; the icon picks its own image for that size.
    const int size = label->style()->pixelMetric(QStyle::PM_LargeIconSize);
    label->setPixmap(LoadIcon(control.iconResource).pixmap(size, size));
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QWidget* CreateListView(const res::ControlTemplate& control, QWidget* parent)
{
    auto* list = new ReportListView(parent);
    list->SetShowSelectionAlways(control.style & res::style::ShowSelectionAlways);
    list->setFocusPolicy(FocusPolicyOf(control));
    return list;
}

} // namespace

QWidget* CreateControl(const res::ControlTemplate& control, QWidget* parent)
{
    QWidget* widget = nullptr;
    switch (control.kind) {
    case res::ControlKind::Edit:
        widget = CreateEdit(control, parent);
        break;
    case res::ControlKind::PushButton:
        widget = CreatePushButton(control, parent);
        break;
    case res::ControlKind::StaticText:
        widget = CreateStaticText(control, parent);
        break;
    case res::ControlKind::Icon:
        widget = CreateIcon(control, parent);
        break;
    case res::ControlKind::ListView:
        widget = CreateListView(control, parent);
        break;
    }
    // Every kind gets its id here, kNoControlId included; FindControl refuses that id, so such
    // controls are never found.
    widget->setProperty(kControlIdProperty, control.id);
    return widget;
}

QWidget* FindControl(const QWidget* window, int id)
{
    if (!window || id == res::kNoControlId)
        return nullptr;
    // Only direct children are searched, so a control inside a nested widget is not found.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // An untagged child has an invalid property whose toInt() is 0, and isValid() keeps it
        // from matching id 0.
        if (child->property(kControlIdProperty).toInt() == id && child->property(kControlIdProperty).isValid())
            return child;
    }
    return nullptr;
}

bool IsTabStop(const QWidget* control)
{
    // Edits, buttons and lists get StrongFocus only from the TabStop style, so this reads that
    // style back; labels and icons have NoFocus.
    return control->focusPolicy() == Qt::StrongFocus;
}
