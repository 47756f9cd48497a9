#include "entry/published_folder.h"

#include "publish/text_file.h"
#include "viewer/viewer_page.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

constexpr const char* kRecordDataName = "db.xml";
constexpr const char* kViewerPageName = "db.htm";
constexpr std::array<const char*, 4> kFieldNames {"fld1", "fld2", "fld3", "fld4"};

std::string ElementName(QStringView name)
{
    return '<' + name.toString().toStdString() + '>';
}

// Reads db.xml element by element and accepts only the structure Tabloom writes, so that nothing
// in the file is dropped by the next Finish without a word.
class RecordDataReader
{
public:
    RecordDataReader(QIODevice& file, std::filesystem::path path)
        : m_reader(&file)
        , m_path(std::move(path))
    {
        // Tabloom writes no namespaces; a declaration is an attribute like any other, and refused.
        m_reader.setNamespaceProcessing(false);
    }

    std::variant<std::vector<ListRow>, ReadFailure> Read()
    {
        if (ReadDocument())
            return std::move(m_rows);
        return std::move(*m_failure);
    }

private:
    bool ReadDocument()
    {
        if (!NextMarkup())
            return false;
        if (m_reader.qualifiedName() != u"db")
            return Refuse(
                "the root element is " + ElementName(m_reader.qualifiedName()) + ", where Tabloom writes <db>");
        if (!RefuseAttributes())
            return false;
        for (;;) {
            if (!NextMarkup())
                return false;
            if (m_reader.isEndElement())
                break;
            if (m_reader.qualifiedName() != u"dbparent")
                return Refuse(ElementName(m_reader.qualifiedName())
                    + " is not an element Tabloom writes in <db>, which holds <dbparent> records only");
            if (!RefuseAttributes() || !ReadRecord())
                return false;
        }
        if (!NextMarkup())
            return false;
        return m_reader.tokenType() == QXmlStreamReader::EndDocument || Refuse("there is more after </db>");
    }

    bool ReadRecord()
    {
        ListRow& row = m_rows.emplace_back();
        for (std::size_t position = 0; position < kFieldNames.size(); ++position) {
            if (!NextMarkup())
                return false;
            const std::string expected = std::string("<") + kFieldNames[position] + '>';
            if (m_reader.isEndElement())
                return Refuse(
                    "the record ends before " + expected + "; Tabloom writes <fld1> to <fld4> in every record");
            if (m_reader.qualifiedName() != QLatin1StringView(kFieldNames[position]))
                return Refuse(ElementName(m_reader.qualifiedName()) + " stands where Tabloom writes " + expected);
            if (!RefuseAttributes() || !ReadFieldText(row[position]))
                return false;
        }
        if (!NextMarkup())
            return false;
        return m_reader.isEndElement()
            || Refuse(ElementName(m_reader.qualifiedName()) + " follows <fld4>, where Tabloom ends the record");
    }

    bool ReadFieldText(QString& cell)
    {
        for (;;) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::Characters:
                if (cell.isEmpty())
                    cell = m_reader.text().toString();
                else
                    cell += m_reader.text();
                break;
            case QXmlStreamReader::EndElement:
                return true;
            case QXmlStreamReader::StartElement:
                return Refuse(
                    ElementName(m_reader.qualifiedName()) + " stands inside a field, where Tabloom writes text only");
            default:
                return RefuseToken();
            }
        }
    }

    // Steps to the next start tag, end tag or end of the document, over the white space that
    // stands between elements.
    bool NextMarkup()
    {
        for (;;) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartDocument:
                break;
            case QXmlStreamReader::Characters:
                if (!m_reader.isWhitespace())
                    return Refuse("there is text between the elements, where Tabloom writes none");
                break;
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
                return true;
            default:
                return RefuseToken();
            }
        }
    }

    bool RefuseToken()
    {
        switch (m_reader.tokenType()) {
        case QXmlStreamReader::Comment:
            return Refuse("there is a comment, which Tabloom does not write");
        case QXmlStreamReader::DTD:
            return Refuse("there is a document type declaration, which Tabloom does not write");
        case QXmlStreamReader::ProcessingInstruction:
            return Refuse("there is a processing instruction, which Tabloom does not write");
        case QXmlStreamReader::EntityReference:
            return Refuse("the entity &" + m_reader.name().toString().toStdString() + "; is not one Tabloom writes");
        default:
            return RefuseMalformed();
        }
    }

    bool RefuseMalformed()
    {
        if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return Refuse("the file ends before its records do; it may have been cut short");
        QString detail = m_reader.errorString();
        // Qt finds badly encoded bytes when it decodes a piece of the file, not where they stand,
        // so its position would mislead.
        if (detail == QCoreApplication::translate("QXmlStream", "Encountered incorrectly encoded content.")) {
            m_failure = ReadFailure {m_path, std::nullopt, "it is not well-formed XML: its text is not valid UTF-8"};
            return false;
        }
        if (detail.endsWith(u'.'))
            detail.chop(1);
        return Refuse("it is not well-formed XML (" + detail.toStdString() + ')');
    }

    bool RefuseAttributes()
    {
        if (m_reader.attributes().isEmpty())
            return true;
        return Refuse(ElementName(m_reader.qualifiedName()) + " has attributes, which Tabloom does not write");
    }

    bool Refuse(std::string reason)
    {
        // Qt counts columns from 0; the count is then the column of the character read last.
        const FilePosition position {static_cast<std::uint64_t>(m_reader.lineNumber()),
            static_cast<std::uint64_t>(std::max<qint64>(m_reader.columnNumber(), 1))};
        m_failure = ReadFailure {m_path, position, std::move(reason)};
        return false;
    }

    QXmlStreamReader m_reader;
    std::filesystem::path m_path;
    std::vector<ListRow> m_rows;
    std::optional<ReadFailure> m_failure;
};

std::variant<std::vector<ListRow>, ReadFailure> ReadRecordData(const std::filesystem::path& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return ReadFailure {path, std::nullopt, "it is a folder, not a file"};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadFailure {path, std::nullopt, file.errorString().toStdString()};
    if (file.size() == 0)
        return ReadFailure {path, std::nullopt, "the file is empty"};
    auto records = RecordDataReader(file, path).Read();
    if (file.error() != QFileDevice::NoError)
        return ReadFailure {path, std::nullopt, file.errorString().toStdString()};
    return records;
}

std::string PageOnDisk(const std::array<QString, 4>& captions)
{
    std::array<std::string, 4> sortButtons;
    for (std::size_t index = 0; index < captions.size(); ++index)
        sortButtons[index] = BuildSortButton(static_cast<int>(index) + 1, captions[index].toStdString());
    return TextOnDisk(BuildViewerPage(sortButtons));
}

// The page's fixed text between the captions, as it stands on disk, taken from the page builder
// itself so that reading follows writing: the page built with a mark for each caption, cut at the
// marks. The mark is ASCII that escaping keeps and that no template holds.
std::array<std::string, 5> TextAroundCaptions()
{
    constexpr char kMark = '\x01';
    const QString mark {QChar(kMark)};
    const std::string page = PageOnDisk({mark, mark, mark, mark});
    std::array<std::string, 5> pieces;
    std::size_t start = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        const std::size_t end = page.find(kMark, start);
        pieces[index] = page.substr(start, end - start);
        start = end + 1;
    }
    pieces[4] = page.substr(start);
    return pieces;
}

// The reference at the start of text, as the page's escaping writes it: one of four entities or a
// decimal character reference. Returns its length, or 0 when text starts with none.
std::size_t ReadReference(std::string_view text, QString& caption)
{
    constexpr std::array<std::pair<std::string_view, char>, 4> kEntities {
        {{"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}}};
    for (const auto& [entity, character] : kEntities) {
        if (text.starts_with(entity)) {
            caption += QLatin1Char(character);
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
    caption += QChar::fromUcs4(codePoint);
    return length + 1;
}

// A caption as it stands in the page, turned back into the text typed. Anything the page's
// escaping would not have written is taken as it stands; the comparison with the page built
// anew then finds it.
QString DecodeCaption(std::string_view onDisk)
{
    QString caption;
    while (!onDisk.empty()) {
        if (onDisk.starts_with("\r\n")) {
            caption += u'\n';
            onDisk.remove_prefix(2);
        } else if (const std::size_t length = ReadReference(onDisk, caption)) {
            onDisk.remove_prefix(length);
        } else {
            caption += QLatin1Char(onDisk.front());
            onDisk.remove_prefix(1);
        }
    }
    return caption;
}

FilePosition PositionInText(std::string_view text, std::size_t offset)
{
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n') + 1; // npos + 1 is 0: the first line
    const auto line = static_cast<std::uint64_t>(std::ranges::count(before, '\n')) + 1;
    // Columns count characters: every byte but the continuation bytes of UTF-8.
    const auto column = static_cast<std::uint64_t>(std::ranges::count_if(before.substr(lineStart), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    })) + 1;
    return {line, column};
}

// The captions of db.htm, or why the page is not one Tabloom wrote. A page that cannot be read
// gives empty captions: there is nothing in it that Finish could overwrite.
std::variant<std::array<QString, 4>, ReadFailure> ReadCaptions(const std::filesystem::path& path)
{
    std::error_code error;
    QFile file(path);
    if (std::filesystem::is_directory(path, error) || !file.open(QIODevice::ReadOnly))
        return std::array<QString, 4> {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::array<QString, 4> {};
    const std::string_view page(bytes.constData(), static_cast<std::size_t>(bytes.size()));

    // Escaping leaves no double quote in a caption, and each one ends at the quote that closes
    // its attribute.
    static const std::array<std::string, 5> textAround = TextAroundCaptions();
    std::array<QString, 4> captions;
    std::size_t start = 0;
    for (std::size_t index = 0; index < captions.size(); ++index) {
        start = std::min(start + textAround[index].size(), page.size());
        const std::size_t end = std::min(page.find('"', start), page.size());
        captions[index] = DecodeCaption(page.substr(start, end - start));
        start = end;
    }

    const std::string expected = PageOnDisk(captions);
    if (expected == page)
        return captions;
    const auto difference = std::ranges::mismatch(expected, page).in2 - page.begin();
    return ReadFailure {path, PositionInText(page, static_cast<std::size_t>(difference)),
        "the page differs here from the one Tabloom writes; it was changed after publishing, "
        "and publishing again would overwrite the change"};
}

} // namespace

PublishedFolder ReadPublishedFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path recordData = folder / kRecordDataName;
    std::error_code error;
    if (std::filesystem::symlink_status(recordData, error).type() == std::filesystem::file_type::not_found)
        return NothingPublished {};

    auto rows = ReadRecordData(recordData);
    if (auto* failure = std::get_if<ReadFailure>(&rows))
        return std::move(*failure);
    auto captions = ReadCaptions(folder / kViewerPageName);
    if (auto* failure = std::get_if<ReadFailure>(&captions))
        return std::move(*failure);
    return PublishedRecords {
        std::move(std::get<std::vector<ListRow>>(rows)), std::move(std::get<std::array<QString, 4>>(captions))};
}

std::string DescribeReadFailure(const ReadFailure& failure)
{
    std::string message = "Tabloom cannot read " + failure.file.string();
    if (failure.position)
        message += " at line " + std::to_string(failure.position->line) + ", column "
            + std::to_string(failure.position->column);
    return message + ": " + failure.reason + '.';
}
