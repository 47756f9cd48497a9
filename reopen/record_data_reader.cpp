#include "reopen/record_data_reader.h"

#include "reopen/published_file.h"
#include "res/resource.h"
#include "res/strings.h"
#include "text/template_fill.h"

#include <expat.h>

#include <exception>
#include <memory>
#include <new>
#include <string>

#include <strings.h>

namespace {

constexpr std::array<std::string_view, 4> kFieldNames {"fld1", "fld2", "fld3", "fld4"};

// Progress is told after this many records, often enough for a progress bar and for Cancel.
constexpr std::size_t kRecordsBetweenProgress = 4096;

// The file goes to the parser this much at a time, straight into the parser's own buffer.
constexpr int kPieceLength = 256 * 1024;

std::string ElementName(std::string_view name)
{
    return '<' + std::string(name) + '>';
}

std::string Reason(unsigned id, std::initializer_list<std::string_view> arguments = {})
{
    return FillTemplate(res::LoadResourceString(id), arguments);
}

// expat's own words for what is wrong, without the "not well-formed" that the reason says already.
std::string ParserReason(XML_Error error)
{
    std::string_view detail = XML_ErrorString(error);
    constexpr std::string_view kWrapped = "not well-formed (";
    if (detail.starts_with(kWrapped) && detail.ends_with(')'))
        detail = detail.substr(kWrapped.size(), detail.size() - kWrapped.size() - 1);
    return std::string(detail);
}

struct ParserFree
{
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// How reading the records ended: every record handed over, refused with a reason, or stopped by
// progress.
struct CellsReading
{
    std::optional<ReadFailure> failure;
    bool stopped = false;
};

// Reads db.xml through expat and accepts only the structure Tabloom writes, so that nothing in the
// file is dropped by the next Finish without a word. expat is told the file is UTF-8, whatever it
// declares, so that a declaration of another encoding is refused rather than followed; a document
// type is refused as soon as expat meets it, before any of its declarations are read, so that no
// entity it declares is ever expanded or fetched.
class RecordDataReader
{
public:
    RecordDataReader(QFile& file, std::filesystem::path path, const RecordSink& sink, const ReadProgress& progress)
        : m_parser(XML_ParserCreate("UTF-8"))
        , m_file(file)
        , m_path(std::move(path))
        , m_sink(sink)
        , m_progress(progress)
    {
        if (!m_parser)
            throw std::bad_alloc();
        XML_Parser parser = m_parser.get();
        XML_SetUserData(parser, this);
        XML_SetXmlDeclHandler(parser, &OnDeclaration);
        XML_SetStartDoctypeDeclHandler(parser, &OnDocumentType);
        XML_SetElementHandler(parser, &OnStartTag, &OnEndTag);
        XML_SetCharacterDataHandler(parser, &OnText);
        XML_SetCommentHandler(parser, &OnComment);
        XML_SetProcessingInstructionHandler(parser, &OnProcessingInstruction);
    }

    CellsReading Read()
    {
        for (;;) {
            void* piece = XML_GetBuffer(m_parser.get(), kPieceLength);
            if (piece == nullptr)
                throw std::bad_alloc();
            const qint64 count = m_file.read(static_cast<char*>(piece), kPieceLength);
            if (count < 0)
                return {ReadFailure {m_path, std::nullopt, m_file.errorString().toStdString()}};
            const bool last = count == 0;
            const XML_Status status = XML_ParseBuffer(m_parser.get(), static_cast<int>(count), last);
            if (m_exception)
                std::rethrow_exception(m_exception);
            if (status != XML_STATUS_OK) {
                if (!m_failure && !m_stopped)
                    RefuseMalformed();
                return {std::move(m_failure), m_stopped};
            }
            if (last)
                return {};
        }
    }

private:
    // Where the reading stands: outside <db>, between records, in a record between fields, in a field.
    enum class Place { Outside, Records, Record, Field };

    // Each handler runs through here: an exception (out of memory, or thrown by the sink) must not
    // unwind through expat's C code, so it is kept, the parser stopped, and it is thrown again once
    // expat has returned.
    template <typename Body>
    static void Handle(void* reader, Body body)
    {
        auto& self = *static_cast<RecordDataReader*>(reader);
        if (!self.Going())
            return;
        try {
            body(self);
        } catch (...) {
            self.m_exception = std::current_exception();
            XML_StopParser(self.m_parser.get(), XML_FALSE);
        }
    }

    static void XMLCALL OnDeclaration(void* reader, const XML_Char*, const XML_Char* encoding, int)
    {
        // The bytes are known to be UTF-8; a file that declares another encoding was meant to be
        // read as that one.
        if (encoding != nullptr && ::strcasecmp(encoding, "UTF-8") != 0)
            Handle(reader, [encoding](RecordDataReader& self) { self.Refuse(Reason(IDS_REASON_ENCODING, {encoding})); });
    }

    static void XMLCALL OnDocumentType(void* reader, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        Handle(reader, [](RecordDataReader& self) { self.Refuse(Reason(IDS_REASON_DOCUMENT_TYPE)); });
    }

    static void XMLCALL OnComment(void* reader, const XML_Char*)
    {
        Handle(reader, [](RecordDataReader& self) { self.Refuse(Reason(IDS_REASON_COMMENT)); });
    }

    static void XMLCALL OnProcessingInstruction(void* reader, const XML_Char*, const XML_Char*)
    {
        Handle(reader, [](RecordDataReader& self) { self.Refuse(Reason(IDS_REASON_PROCESSING_INSTRUCTION)); });
    }

    static void XMLCALL OnStartTag(void* reader, const XML_Char* name, const XML_Char** attributes)
    {
        Handle(reader, [name, attributes](RecordDataReader& self) { self.StartTag(name, attributes); });
    }

    static void XMLCALL OnEndTag(void* reader, const XML_Char*)
    {
        Handle(reader, [](RecordDataReader& self) { self.EndTag(); });
    }

    static void XMLCALL OnText(void* reader, const XML_Char* text, int length)
    {
        Handle(reader, [text, length](RecordDataReader& self) {
            self.Text(std::string_view(text, static_cast<std::size_t>(length)));
        });
    }

    void StartTag(std::string_view name, const XML_Char** attributes)
    {
        switch (m_place) {
        case Place::Outside:
            if (name != "db")
                return Refuse(Reason(IDS_REASON_ROOT_ELEMENT, {ElementName(name)}));
            m_place = Place::Records;
            break;
        case Place::Records:
            if (name != "dbparent")
                return Refuse(Reason(IDS_REASON_NOT_A_RECORD, {ElementName(name)}));
            m_place = Place::Record;
            m_field = 0;
            break;
        case Place::Record:
            if (m_field == kFieldNames.size())
                return Refuse(Reason(IDS_REASON_AFTER_LAST_FIELD, {ElementName(name)}));
            if (name != kFieldNames[m_field])
                return Refuse(Reason(IDS_REASON_WRONG_FIELD, {ElementName(name), ElementName(kFieldNames[m_field])}));
            m_place = Place::Field;
            m_cells[m_field].clear();
            break;
        case Place::Field:
            return Refuse(Reason(IDS_REASON_ELEMENT_IN_FIELD, {ElementName(name)}));
        }
        // Tabloom writes no namespaces either: a declaration is an attribute like any other.
        if (attributes[0] != nullptr)
            Refuse(Reason(IDS_REASON_ATTRIBUTES, {ElementName(name)}));
    }

    // expat has checked that the end tag closes the element open.
    void EndTag()
    {
        switch (m_place) {
        case Place::Field:
            m_place = Place::Record;
            ++m_field;
            break;
        case Place::Record:
            if (m_field < kFieldNames.size())
                return Refuse(Reason(IDS_REASON_RECORD_ENDS_EARLY, {ElementName(kFieldNames[m_field])}));
            m_place = Place::Records;
            HandOverRecord();
            break;
        case Place::Records:
        case Place::Outside:
            m_place = Place::Outside;
            break;
        }
    }

    // expat hands text over in pieces, a line or a reference at a time.
    void Text(std::string_view text)
    {
        if (m_place == Place::Field)
            m_cells[m_field].append(text);
        else if (text.find_first_not_of(" \t\r\n") != std::string_view::npos)
            Refuse(Reason(IDS_REASON_TEXT_BETWEEN));
    }

    void HandOverRecord()
    {
        m_sink({m_cells[0], m_cells[1], m_cells[2], m_cells[3]});
        ++m_records;
        if (!m_progress || m_records % kRecordsBetweenProgress != 0)
            return;
        if (!m_progress(static_cast<std::uint64_t>(m_file.pos()), static_cast<std::uint64_t>(m_file.size()))) {
            m_stopped = true;
            XML_StopParser(m_parser.get(), XML_FALSE);
        }
    }

    void RefuseMalformed()
    {
        switch (const XML_Error error = XML_GetErrorCode(m_parser.get())) {
        case XML_ERROR_NO_MEMORY:
            throw std::bad_alloc();
        case XML_ERROR_NO_ELEMENTS:
        case XML_ERROR_UNCLOSED_TOKEN:
        case XML_ERROR_UNCLOSED_CDATA_SECTION:
            return Refuse(Reason(IDS_REASON_CUT_SHORT));
        case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
            return Refuse(Reason(IDS_REASON_MORE_AFTER_END));
        case XML_ERROR_UNDEFINED_ENTITY:
            if (const auto name = EntityName())
                return Refuse(Reason(IDS_REASON_ENTITY, {*name}));
            [[fallthrough]];
        default:
            return Refuse(Reason(IDS_REASON_NOT_WELL_FORMED, {ParserReason(error)}));
        }
    }

    // The name in the reference where expat stopped, read from the text it keeps around that place.
    std::optional<std::string> EntityName() const
    {
        int offset = 0;
        int size = 0;
        const char* context = XML_GetInputContext(m_parser.get(), &offset, &size);
        if (context == nullptr || offset >= size || context[offset] != '&')
            return std::nullopt;
        const std::string_view reference(context + offset + 1, static_cast<std::size_t>(size - offset - 1));
        const std::size_t end = reference.find(';');
        if (end == std::string_view::npos)
            return std::nullopt;
        return std::string(reference.substr(0, end));
    }

    bool Going() const { return !m_failure && !m_stopped && !m_exception; }

    // expat counts lines from 1 and columns from 0, in characters; both name where the markup or
    // text at fault begins, or where expat found the fault.
    void Refuse(std::string reason)
    {
        const FilePosition position {static_cast<std::uint64_t>(XML_GetCurrentLineNumber(m_parser.get())),
            static_cast<std::uint64_t>(XML_GetCurrentColumnNumber(m_parser.get())) + 1};
        m_failure = ReadFailure {m_path, position, std::move(reason)};
        XML_StopParser(m_parser.get(), XML_FALSE);
    }

    std::unique_ptr<XML_ParserStruct, ParserFree> m_parser;
    QFile& m_file;
    std::filesystem::path m_path;
    const RecordSink& m_sink;
    const ReadProgress& m_progress;
    Place m_place = Place::Outside;
    std::size_t m_field = 0;
    std::array<std::string, 4> m_cells;
    std::size_t m_records = 0;
    std::optional<ReadFailure> m_failure;
    bool m_stopped = false;
    std::exception_ptr m_exception;
};

CellsReading ReadCells(QFile& file, const std::filesystem::path& path, const RecordSink& sink,
                       const ReadProgress& progress)
{
    if (file.size() == 0)
        return {ReadFailure {path, std::nullopt, Reason(IDS_REASON_EMPTY)}};
    // expat stops at a badly encoded byte without naming it and takes a NUL byte for an invalid
    // token; the bytes are checked first so that a person learns which byte stands where.
    if (auto failure = CheckFileText(file, path))
        return {std::move(failure)};
    return RecordDataReader(file, path, sink, progress).Read();
}

} // namespace

ListRow ListRowOf(const RecordCells& cells)
{
    ListRow row;
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        row[cell] = QString::fromUtf8(cells[cell].data(), static_cast<qsizetype>(cells[cell].size()));
    return row;
}

RecordDataReading ReadRecordData(const std::filesystem::path& path)
{
    auto opened = OpenPublishedFile(path);
    if (auto* failure = std::get_if<ReadFailure>(&opened))
        return std::move(*failure);
    return *ReadRecordData(*std::get<std::unique_ptr<QFile>>(opened), path, {});
}

std::optional<RecordDataReading> ReadRecordData(QFile& file, const std::filesystem::path& path,
                                                const ReadProgress& progress)
{
    std::vector<ListRow> rows;
    const RecordSink sink = [&rows](const RecordCells& cells) { rows.push_back(ListRowOf(cells)); };
    CellsReading reading = ReadCells(file, path, sink, progress);
    if (reading.stopped)
        return std::nullopt;
    if (reading.failure)
        return std::move(*reading.failure);
    return rows;
}

std::optional<ReadFailure> ReadRecordCells(const std::filesystem::path& path, const RecordSink& sink)
{
    auto opened = OpenPublishedFile(path);
    if (auto* failure = std::get_if<ReadFailure>(&opened))
        return std::move(*failure);
    return ReadCells(*std::get<std::unique_ptr<QFile>>(opened), path, sink, {}).failure;
}
