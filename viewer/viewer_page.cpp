#include "viewer/viewer_page.h"

#include "text/template_fill.h"
#include "text/utf8.h"
#include "res/resource.h"
#include "res/strings.h"

#include <cstdint>
#include <utility>

namespace {

// The caption as the value of a double-quoted attribute. Markup characters become references so
// the button shows them as typed; so does every character outside ASCII, because the page names
// no character set and a browser would otherwise read the UTF-8 bytes in its own legacy encoding.
std::string EscapeAttributeValue(std::string_view value)
{
    std::string escaped;
    escaped.reserve(value.size());
    while (!value.empty()) {
        const char character = value.front();
        if (static_cast<unsigned char>(character) >= 0x80) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(value.data());
            const Utf8Sequence sequence = ReadUtf8Sequence(bytes, bytes + value.size());
            escaped += "&#" + std::to_string(static_cast<std::uint32_t>(sequence.codePoint)) + ';';
            value.remove_prefix(sequence.length);
            continue;
        }
        value.remove_prefix(1);
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

// The reference at the start of text, as EscapeAttributeValue writes it: one of its four entities
// or a decimal character reference, appended to value as its character. Returns its length, or 0
// when text starts with none.
std::size_t ReadReference(std::string_view text, std::string& value)
{
    constexpr std::array<std::pair<std::string_view, char>, 4> kEntities {
        {{"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}}};
    for (const auto& [entity, character] : kEntities) {
        if (text.starts_with(entity)) {
            value += character;
            return entity.size();
        }
    }
    if (!text.starts_with("&#"))
        return 0;
    char32_t codePoint = 0;
    std::size_t length = 2;
    for (; length < text.size() && length < 9 && text[length] >= '0' && text[length] <= '9'; ++length)
        codePoint = codePoint * 10 + static_cast<char32_t>(text[length] - '0');
    const bool scalarValue = codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
    if (length == 2 || length == text.size() || text[length] != ';' || !scalarValue)
        return 0;
    AppendUtf8(value, codePoint);
    return length + 1;
}

} // namespace

std::string UnescapeAttributeValue(std::string_view escaped)
{
    std::string value;
    value.reserve(escaped.size());
    while (!escaped.empty()) {
        if (const std::size_t length = ReadReference(escaped, value)) {
            escaped.remove_prefix(length);
        } else {
            value += escaped.front();
            escaped.remove_prefix(1);
        }
    }
    return value;
}

std::string BuildSortButton(int position, std::string_view caption)
{
    constexpr std::array<unsigned, 4> buttonIds {IDS_SORT_BUTTON1, IDS_SORT_BUTTON2, IDS_SORT_BUTTON3, IDS_SORT_BUTTON4};
    const unsigned id = buttonIds.at(static_cast<std::size_t>(position - 1));
    return FillTemplate(res::LoadResourceString(id), {EscapeAttributeValue(caption)});
}

std::string BuildViewerPage(const std::array<std::string, 4>& sortButtons)
{
    constexpr std::array<unsigned, 12> scriptIds {
        IDS_PAGE_HEAD,      IDS_PAGE_LABEL,       IDS_PAGE_SEARCH_BOX, IDS_PAGE_ISLANDS,
        IDS_PAGE_WORKING_COPY, IDS_PAGE_SORT,     IDS_PAGE_SYNC_START, IDS_PAGE_SYNC_MIDDLE,
        IDS_PAGE_SYNC_END,  IDS_LINK_START,       IDS_LINK_MIDDLE,     IDS_LINK_END,
    };
    const std::string_view handlers = res::LoadResourceString(IDS_CELL_HANDLERS);

    std::string page;
    for (const unsigned id : scriptIds)
        page += res::LoadResourceString(id);
    for (const auto& sortButton : sortButtons)
        page += sortButton;
    AppendFilled(page, res::LoadResourceString(IDS_ROW_START), {handlers, handlers});
    AppendFilled(page, res::LoadResourceString(IDS_ROW_END), {handlers, handlers});
    return page;
}
