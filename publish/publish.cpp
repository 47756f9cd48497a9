/*
 * Writes the eight published files, either from all records at once through Publish or from
 * records handed over one at a time through StreamedPublication. Both paths share Publication,
 * which gathers each file's write failure into a PublishResult instead of stopping. They also
 * share WriteAfterRecordData, which writes the four sort stylesheets, db.htm, findT.js and db.css
 * once db.xml is done. A std::bad_alloc while a text is built ends the run with outOfMemory set,
 * keeping the failures gathered so far.
 */
#include "publish/publish.h"

#include "publish/record_data.h"
#include "publish/sort_stylesheet.h"
#include "text/template_fill.h"
#include "res/published_files.h"
#include "res/resource.h"
#include "res/strings.h"
#include "viewer/search_script.h"
#include "viewer/viewer_page.h"
#include "viewer/viewer_style_sheet.h"

#include <new>

namespace {

// Holds the folder by reference, so the path passed in must outlive it; Publish and Finish create
// it locally.
class Publication
{
public:
    explicit Publication(const std::filesystem::path& folder)
        : m_folder(folder)
    {
        // Room for one failure per published file, so appending a failure does not grow the
        // vector.
        m_result.notWritten.reserve(res::kPublishedFiles.size());
    }

    void Write(const char* fileName, std::string text)
    {
        AddFailure(WriteTextFile(m_folder / fileName, text));
    }

    void AddFailure(std::optional<FileFailure> failure)
    {
        if (failure)
            m_result.notWritten.push_back(std::move(*failure));
    }

    PublishResult& Result() { return m_result; }

private:
    const std::filesystem::path& m_folder;
    PublishResult m_result;
};

// Writes the files that follow db.xml, as Publish writes them.
void WriteAfterRecordData(Publication& publication, const Captions& captions)
{
    // All four stylesheets are built before the first is written, so running out of memory while
    // building them leaves none written in this run.
    std::array<std::string, 4> stylesheets;
    for (int position = 1; position <= 4; ++position)
        stylesheets[position - 1] = BuildSortStylesheet(position);

    std::array<std::string, 4> sortButtons;
    for (int position = 1; position <= 4; ++position) {
        sortButtons[position - 1] = BuildSortButton(position, captions[position - 1]);
        publication.Write(res::kSortStylesheetFiles[position - 1], std::move(stylesheets[position - 1]));
    }

    publication.Write(res::kViewerPageFile, BuildViewerPage(sortButtons));
    publication.Write(res::kSearchScriptFile, BuildSearchScript());
    publication.Write(res::kViewerStyleSheetFile, BuildViewerStyleSheet());
}

} // namespace

// db.xml's whole text is built before it is written; running out of memory there means no file is
// written.
PublishResult Publish(const std::vector<Record>& rows, const Captions& captions, const std::filesystem::path& folder)
{
    Publication publication(folder);
    try {
        publication.Write(res::kRecordDataFile, BuildRecordData(rows));
        WriteAfterRecordData(publication, captions);
    } catch (const std::bad_alloc&) {
        publication.Result().outOfMemory = true;
    }
    return std::move(publication.Result());
}

// The start of db.xml is written at once; records follow through Add.
StreamedPublication::StreamedPublication(const std::filesystem::path& folder)
    : m_folder(folder)
    , m_recordData(folder / res::kRecordDataFile)
{
    m_recordData.Write(RecordDataStart());
}

void StreamedPublication::Add(const Record& row)
{
    // Clearing keeps the buffer's capacity, so the text of each record reuses it.
    m_record.clear();
    AppendRecordElement(m_record, row);
    m_recordData.Write(m_record);
}

PublishResult StreamedPublication::Finish(const Captions& captions)
{
    Publication publication(m_folder);
    try {
        // The end of the document goes in before Commit puts db.xml in its place; a failed Commit
        // is gathered, and the seven other files are still written.
        m_recordData.Write(RecordDataEnd());
        publication.AddFailure(m_recordData.Commit());
        WriteAfterRecordData(publication, captions);
    } catch (const std::bad_alloc&) {
        publication.Result().outOfMemory = true;
    }
    return std::move(publication.Result());
}

// Builds the sort buttons as WriteAfterRecordData does, so the text matches the written db.htm.
std::string BuildPublishedPage(const Captions& captions)
{
    std::array<std::string, 4> sortButtons;
    for (int position = 1; position <= 4; ++position)
        sortButtons[position - 1] = BuildSortButton(position, captions[position - 1]);
    return BuildViewerPage(sortButtons);
}

// A heading line, then one line per failed file filled with its name and the reason.
std::string DescribeNotWritten(const PublishResult& result)
{
    if (result.notWritten.empty())
        return {};
    std::string message(res::LoadResourceString(IDS_NOT_WRITTEN));
    for (const auto& failure : result.notWritten) {
        message += '\n';
        AppendFilled(message, res::LoadResourceString(IDS_NOT_WRITTEN_FILE), {failure.fileName, failure.reason});
    }
    return message;
}
