#pragma once

#include <span>
#include <string_view>

namespace res {

// What a control is; the toolkit picks the widget for each kind.
enum class ControlKind
{
    Edit,
    PushButton,
    StaticText,
    Icon,
    ListView,
};

// Control styles, as bits; a control has the behaviour of every bit it carries. What every control
// of a kind does anyway (an edit scrolls its text, a list shows a report) needs no bit.
namespace style {
constexpr unsigned Border = 1u << 0;              // an edit's frame
constexpr unsigned TabStop = 1u << 1;
constexpr unsigned ReadOnly = 1u << 2;            // an edit that shows a text but takes no typing
constexpr unsigned ShowSelectionAlways = 1u << 3; // a list's selection stays visible without focus
} // namespace style

// Window styles of a dialog.
namespace dialog_style {
constexpr unsigned Caption = 1u << 0;
constexpr unsigned SystemMenu = 1u << 1;
// A frame that can be resized and a maximise box; the window opens at the template's size, which
// is also its smallest, and its growing control takes whatever room is added.
constexpr unsigned Resizable = 1u << 2;
} // namespace dialog_style

// A control id for controls that nobody addresses (labels, the icon).
constexpr int kNoControlId = -1;

// Where a control's accessible name, the name a screen reader announces, comes from: the texts of
// up to two controls of the same dialog, the heading above it and the label or field beside it.
// In the pattern, "%1" and "%2" stand for those texts without their closing colon and blanks.
// While a text the pattern uses is empty, the fallback pattern names the control instead. The
// name follows the texts whenever they change.
struct AccessibleName
{
    int controlId;
    std::string_view pattern;
    int source1;
    int source2 = kNoControlId;
    std::string_view fallback = {};
};

struct ControlTemplate
{
    int id;
    ControlKind kind;
    std::string_view text; // UTF-8; "&" marks the access key unless the style says NoPrefix
    int x, y, width, height; // dialog units
    unsigned style;
    int iconResource = 0; // for ControlKind::Icon
};

struct DialogTemplate
{
    int id;
    std::string_view caption;
    int width, height; // client area, dialog units; the desktop's interface font sets their size
    unsigned style;
    std::span<const ControlTemplate> controls; // creation order, which is also the tab order
    std::span<const AccessibleName> accessibleNames = {};
    int growingControl = kNoControlId; // with dialog_style::Resizable
};

// The width in pixels of every column of the record list.
constexpr int kRecordListColumnWidth = 100;

// The template with the given id, or nullptr when the program has none.
const DialogTemplate* FindDialogTemplate(int id);

} // namespace res
