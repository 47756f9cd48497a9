#include "reopen/record_data_reader.h"

#include "reopen/published_file.h"
#include "res/resource.h"
#include "res/strings.h"
#include "text/template_fill.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace {

constexpr std::array<const char*, 4> kFieldNames {"fld1", "fld2", "fld3", "fld4"};

// Progress is told after this many records, often enough for a progress bar and for Cancel.
constexpr std::size_t kRecordsBetweenProgress = 4096;

std::string ElementName(QStringView name)
{
    return '<' + name.toString().toStdString() + '>';
}

std::string Reason(unsigned id, std::initializer_list<std::string_view> arguments = {})
{
    return FillTemplate(res::LoadResourceString(id), arguments);
}

// Reads db.xml element by element and accepts only the structure Tabloom writes, so that nothing
// in the file is dropped by the next Finish without a word.
class RecordDataReader
{
public:
    RecordDataReader(QFile& file, std::filesystem::path path, const ReadProgress& progress)
        : m_file(file)
        , m_reader(&file)
        , m_path(std::move(path))
        , m_progress(progress)
    {
        // Tabloom writes no namespaces; a declaration is an attribute like any other, and refused.
        m_reader.setNamespaceProcessing(false);
    }

    std::optional<RecordDataReading> Read()
    {
        if (ReadDocument())
            return std::move(m_rows);
        if (m_stopped)
            return std::nullopt;
        return std::move(*m_failure);
    }

private:
    bool ReadDocument()
    {
        if (!NextMarkup())
            return false;
        if (m_reader.qualifiedName() != u"db")
            return Refuse(Reason(IDS_REASON_ROOT_ELEMENT, {ElementName(m_reader.qualifiedName())}));
        if (!RefuseAttributes())
            return false;
        for (;;) {
            if (!NextMarkup())
                return false;
            if (m_reader.isEndElement())
                break;
            if (m_reader.qualifiedName() != u"dbparent")
                return Refuse(Reason(IDS_REASON_NOT_A_RECORD, {ElementName(m_reader.qualifiedName())}));
            if (!RefuseAttributes() || !ReadRecord() || !TellProgress())
                return false;
        }
        if (!NextMarkup())
            return false;
        return m_reader.tokenType() == QXmlStreamReader::EndDocument || Refuse(Reason(IDS_REASON_MORE_AFTER_END));
    }

    bool ReadRecord()
    {
        ListRow& row = m_rows.emplace_back();
        for (std::size_t position = 0; position < kFieldNames.size(); ++position) {
            if (!NextMarkup())
                return false;
            const std::string expected = std::string("<") + kFieldNames[position] + '>';
            if (m_reader.isEndElement())
                return Refuse(Reason(IDS_REASON_RECORD_ENDS_EARLY, {expected}));
            if (m_reader.qualifiedName() != QLatin1StringView(kFieldNames[position]))
                return Refuse(Reason(IDS_REASON_WRONG_FIELD, {ElementName(m_reader.qualifiedName()), expected}));
            if (!RefuseAttributes() || !ReadFieldText(row[position]))
                return false;
        }
        if (!NextMarkup())
            return false;
        return m_reader.isEndElement()
            || Refuse(Reason(IDS_REASON_AFTER_LAST_FIELD, {ElementName(m_reader.qualifiedName())}));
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
                return Refuse(Reason(IDS_REASON_ELEMENT_IN_FIELD, {ElementName(m_reader.qualifiedName())}));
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
                if (!RefuseOtherEncoding())
                    return false;
                break;
            case QXmlStreamReader::Characters:
                if (!m_reader.isWhitespace())
                    return Refuse(Reason(IDS_REASON_TEXT_BETWEEN));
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

    // The bytes are known to be UTF-8; a file that declares another encoding would be read as that
    // one, which is a guess.
    bool RefuseOtherEncoding()
    {
        const QStringView encoding = m_reader.documentEncoding();
        if (encoding.isEmpty() || encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0)
            return true;
        return Refuse(Reason(IDS_REASON_ENCODING, {encoding.toString().toStdString()}));
    }

    bool RefuseToken()
    {
        switch (m_reader.tokenType()) {
        case QXmlStreamReader::Comment:
            return Refuse(Reason(IDS_REASON_COMMENT));
        case QXmlStreamReader::DTD:
            return Refuse(Reason(IDS_REASON_DOCUMENT_TYPE));
        case QXmlStreamReader::ProcessingInstruction:
            return Refuse(Reason(IDS_REASON_PROCESSING_INSTRUCTION));
        case QXmlStreamReader::EntityReference:
            return Refuse(Reason(IDS_REASON_ENTITY, {m_reader.name().toString().toStdString()}));
        default:
            return RefuseMalformed();
        }
    }

    bool RefuseMalformed()
    {
        if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return Refuse(Reason(IDS_REASON_CUT_SHORT));
        QString detail = m_reader.errorString();
        if (detail.endsWith(u'.'))
            detail.chop(1);
        return Refuse(Reason(IDS_REASON_NOT_WELL_FORMED, {detail.toStdString()}));
    }

    bool TellProgress()
    {
        if (!m_progress || m_rows.size() % kRecordsBetweenProgress != 0)
            return true;
        m_stopped = !m_progress(static_cast<std::uint64_t>(m_file.pos()), static_cast<std::uint64_t>(m_file.size()));
        return !m_stopped;
    }

    bool RefuseAttributes()
    {
        if (m_reader.attributes().isEmpty())
            return true;
        return Refuse(Reason(IDS_REASON_ATTRIBUTES, {ElementName(m_reader.qualifiedName())}));
    }

    bool Refuse(std::string reason)
    {
        // Qt counts columns from 0; the count is then the column of the character read last.
        const FilePosition position {static_cast<std::uint64_t>(m_reader.lineNumber()),
            static_cast<std::uint64_t>(std::max<qint64>(m_reader.columnNumber(), 1))};
        m_failure = ReadFailure {m_path, position, std::move(reason)};
        return false;
    }

    QFile& m_file;
    QXmlStreamReader m_reader;
    std::filesystem::path m_path;
    const ReadProgress& m_progress;
    std::vector<ListRow> m_rows;
    std::optional<ReadFailure> m_failure;
    bool m_stopped = false;
};

} // namespace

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
    if (file.size() == 0)
        return ReadFailure {path, std::nullopt, Reason(IDS_REASON_EMPTY)};
    // Qt finds badly encoded bytes when it decodes a piece of the file, not where they stand, and
    // takes a NUL byte for an unnamed character; the bytes are checked first so that a person
    // learns which byte stands where.
    if (auto failure = CheckFileText(file, path))
        return std::move(*failure);
    auto records = RecordDataReader(file, path, progress).Read();
    if (file.error() != QFileDevice::NoError)
        return ReadFailure {path, std::nullopt, file.errorString().toStdString()};
    return records;
}
