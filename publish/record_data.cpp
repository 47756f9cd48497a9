#include "publish/record_data.h"

#include "publish/xml_text.h"
#include "res/resource.h"
#include "res/strings.h"
#include "text/template_fill.h"

#include <array>
#include <utility>

namespace {

// The document and record templates split at their placeholders and joined into the fixed texts
// that stand before, between and after the cells, so that a record is appended as nine pieces
// with no text in between. The result is the same as filling each template in turn.
struct RecordLayout
{
    std::string documentStart;
    std::string documentEnd;
    // Before cell 1, between the cells, and after cell 4.
    std::array<std::string, 5> cellSeparators;
};

// The first and the last piece of a one-placeholder template.
std::pair<std::string_view, std::string_view> AroundPlaceholder(unsigned id)
{
    const auto pieces = SplitAtPlaceholders(res::LoadResourceString(id));
    return {pieces.front(), pieces.back()};
}

RecordLayout MakeRecordLayout()
{
    RecordLayout layout;
    const auto [documentStart, documentEnd] = AroundPlaceholder(IDS_DOCUMENT);
    layout.documentStart = documentStart;
    layout.documentEnd = documentEnd;

    const auto [recordStart, recordEnd] = AroundPlaceholder(IDS_RECORD);
    constexpr std::array<unsigned, 4> fieldIds {IDS_FIELD1, IDS_FIELD2, IDS_FIELD3, IDS_FIELD4};
    layout.cellSeparators[0] = recordStart;
    for (std::size_t field = 0; field < fieldIds.size(); ++field) {
        const auto [fieldStart, fieldEnd] = AroundPlaceholder(fieldIds[field]);
        layout.cellSeparators[field] += fieldStart;
        layout.cellSeparators[field + 1] += fieldEnd;
    }
    layout.cellSeparators[4] += recordEnd;
    return layout;
}

const RecordLayout& Layout()
{
    static const RecordLayout layout = MakeRecordLayout();
    return layout;
}

// The length of the text when no cell needs escaping, so that the text is allocated once.
std::size_t PlainLength(const RecordLayout& layout, const std::vector<Record>& rows)
{
    std::size_t length = layout.documentStart.size() + layout.documentEnd.size();
    for (const auto& row : rows) {
        for (const auto& separator : layout.cellSeparators)
            length += separator.size();
        for (const auto& cell : row)
            length += cell.size();
    }
    return length;
}

} // namespace

std::string BuildRecordData(const std::vector<Record>& rows)
{
    std::string text;
    text.reserve(PlainLength(Layout(), rows));
    text += RecordDataStart();
    for (const auto& row : rows)
        AppendRecordElement(text, row);
    text += RecordDataEnd();
    return text;
}

std::string_view RecordDataStart()
{
    return Layout().documentStart;
}

void AppendRecordElement(std::string& text, const Record& row)
{
    const RecordLayout& layout = Layout();
    for (std::size_t field = 0; field < row.size(); ++field) {
        text += layout.cellSeparators[field];
        AppendXmlText(text, row[field]);
    }
    text += layout.cellSeparators[4];
}

std::string_view RecordDataEnd()
{
    return Layout().documentEnd;
}
