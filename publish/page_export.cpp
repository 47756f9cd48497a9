/*
 * Builds one self-contained page for today's browsers from the published files. ExportPage reads
 * them from a folder, while BuildPublishedFiles makes the same bytes in memory; both lead to
 * SavePage, which calls BuildTodayPage and writes the result through ReplaceFile. BuildTodayPage
 * checks that db.htm has the expected head, style sheet link and script element. It refuses any
 * script or style text that could end its inline element early, then places the charset, security
 * policy, emulation and escaped data blocks ahead of the rest of the page. Refusals come back as
 * messages for a person.
 */
#include "publish/page_export.h"

#include "publish/record_data.h"
#include "publish/sort_stylesheet.h"
#include "publish/text_file.h"
#include "viewer/search_script.h"
#include "viewer/viewer_style_sheet.h"
#include "res/resource.h"
#include "res/strings.h"
#include "text/template_fill.h"

#include <cctype>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The page must begin with exactly these bytes; they are cut off and written again ahead of the
// inserted head elements.
constexpr std::string_view kHeadStart = "<HTML>\r\n<HEAD>\r\n";
constexpr std::string_view kStyleSheetLink = "<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"db.css\" />";
constexpr std::string_view kSearchScriptElement = "<SCRIPT language=\"JavaScript\" src='findT.js'></SCRIPT>";

// The data blocks carry UTF-8 text, which a browser would otherwise read in a legacy encoding.
constexpr std::string_view kCharacterSet = "<meta charset=\"UTF-8\">\r\n";

// Inline scripts and styles are the page's own; nothing may be fetched, framed or submitted.
// Links in cells still navigate, which a content security policy does not govern.
constexpr std::string_view kSecurityPolicy =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data:; "
    "form-action 'none'; base-uri 'none'\">\r\n";

// Compares text at position with prefix, which must be lowercase, ignoring case; position must be
// at most text.size() or the subtraction wraps. Callers pass only positions of a found "<".
bool StartsWithIgnoringCase(std::string_view text, std::size_t position, std::string_view prefix)
{
    if (text.size() - position < prefix.size())
        return false;
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        const auto character = static_cast<unsigned char>(text[position + index]);
        if (std::tolower(character) != prefix[index])
            return false;
    }
    return true;
}

// True where the "<" at position would, inside a script element, end it or begin an escaped
// stretch in which its end tag no longer counts.
bool OpensMarkupInScript(std::string_view text, std::size_t position)
{
    return StartsWithIgnoringCase(text, position, "</script") || StartsWithIgnoringCase(text, position, "<script")
        || StartsWithIgnoringCase(text, position, "<!--");
}

// True when no "<" in text begins endTag or "<!--", in any case; only then can text be placed
// inside that element.
bool CanStandInline(std::string_view text, std::string_view endTag)
{
    for (std::size_t position = text.find('<'); position != std::string_view::npos; position = text.find('<', position + 1)) {
        if (StartsWithIgnoringCase(text, position, endTag) || StartsWithIgnoringCase(text, position, "<!--"))
            return false;
    }
    return true;
}

// Replaces the first occurrence of element, which the caller has found in page.
void ReplaceElement(std::string& page, std::string_view element, std::string_view replacement)
{
    // find must succeed: BuildTodayPage has checked that the page holds both elements, and the
    // cut-off kHeadStart holds neither.
    page.replace(page.find(element), element.size(), replacement);
}

// The whole of a file into bytes, or the system's reason why not.
std::optional<std::string> ReadWhole(const std::filesystem::path& path, std::string& bytes)
{
    // The error_code overload reports failure without throwing; its message is the reason handed
    // back.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return error.message();
    std::ifstream file(path, std::ios::binary);
    bytes.resize(size);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size)))
        return std::generic_category().message(errno ? errno : EIO);
    return std::nullopt;
}

} // namespace

// copied is how much of document is already in block. For example "a<!--b" becomes "a<\!--b" and
// "<\x" becomes "<\\x", so dropping one backslash after each "<" restores both.
void AppendDataBlockText(std::string& block, std::string_view document)
{
    std::size_t copied = 0;
    for (std::size_t position = document.find('<'); position != std::string_view::npos;
         position = document.find('<', position + 1)) {
        const bool backslashFollows = position + 1 < document.size() && document[position + 1] == '\\';
        if (backslashFollows || OpensMarkupInScript(document, position)) {
            // Copies up to and including the "<", then adds the backslash after it.
            block.append(document.substr(copied, position + 1 - copied));
            block.push_back('\\');
            copied = position + 1;
        }
    }
    block.append(document.substr(copied));
}

PageExport BuildTodayPage(const PublishedFiles& files, std::string_view emulation)
{
    if (!files.page.starts_with(kHeadStart) || files.page.find(kStyleSheetLink) == std::string::npos
        || files.page.find(kSearchScriptElement) == std::string::npos)
        return {{}, std::string(res::LoadResourceString(IDS_EXPORT_NOT_TABLOOMS_PAGE))};
    // Each inline text is checked against its own end tag, and the message names which text was
    // refused.
    if (!CanStandInline(emulation, "</script"))
        return {{}, FillTemplate(res::LoadResourceString(IDS_EXPORT_END_TAG), {"The emulation"})};
    if (!CanStandInline(files.searchScript, "</script"))
        return {{}, FillTemplate(res::LoadResourceString(IDS_EXPORT_END_TAG), {res::kSearchScriptFile})};
    if (!CanStandInline(files.styleSheet, "</style"))
        return {{}, FillTemplate(res::LoadResourceString(IDS_EXPORT_END_TAG), {res::kViewerStyleSheetFile})};

    // body is everything after the head start, with the link and script element replaced by inline
    // copies of their files.
    std::string body = files.page.substr(kHeadStart.size());
    ReplaceElement(body, kStyleSheetLink, "<STYLE>\r\n" + files.styleSheet + "\r\n</STYLE>");
    ReplaceElement(body, kSearchScriptElement, "<SCRIPT language=\"JavaScript\">\r\n" + files.searchScript + "\r\n</SCRIPT>");

    // 512 bytes over the known parts allow for the fixed tags, names and backslashes; reserve only
    // sizes the first allocation, and longer text still appends.
    std::size_t size = kHeadStart.size() + kCharacterSet.size() + kSecurityPolicy.size() + emulation.size() + body.size() + 512;
    for (const std::string& document : files.documents)
        size += document.size();

    PageExport result;
    std::string& text = result.text;
    text.reserve(size);
    // The emulation stands ahead of the data blocks and the body, so it is parsed before any of
    // the page's own scripts.
    text.append(kHeadStart).append(kCharacterSet).append(kSecurityPolicy);
    text.append("<script>\r\n").append(emulation).append("\r\n</script>\r\n");
    for (std::size_t index = 0; index < files.documents.size(); ++index) {
        // The text/xml type keeps the browser from running the block; the attribute names the file
        // it holds.
        text.append("<script type=\"text/xml\" data-tabloom-document=\"").append(kEmbeddedDocumentNames[index]).append("\">");
        AppendDataBlockText(text, files.documents[index]);
        text.append("</script>\r\n");
    }
    text.append(body);
    return result;
}

// Reads the eight files in turn; the first that cannot be read ends the export with its path and
// the reason, and nothing is saved.
std::optional<std::string> ExportPage(const std::filesystem::path& folder, const std::filesystem::path& file,
                                      std::string_view emulation)
{
    PublishedFiles files;
    std::vector<std::pair<const char*, std::string*>> reads {
        {res::kViewerPageFile, &files.page}, {res::kSearchScriptFile, &files.searchScript}, {res::kViewerStyleSheetFile, &files.styleSheet}};
    // Documents pair with kEmbeddedDocumentNames by index, so they keep the order BuildTodayPage
    // embeds them in.
    for (std::size_t index = 0; index < files.documents.size(); ++index)
        reads.emplace_back(kEmbeddedDocumentNames[index], &files.documents[index]);
    for (const auto& [name, bytes] : reads) {
        if (auto reason = ReadWhole(folder / name, *bytes))
            return FillTemplate(res::LoadResourceString(IDS_EXPORT_CANNOT_READ), {(folder / name).string(), *reason});
    }

    return SavePage(files, file, emulation);
}

// Each text goes through TextOnDisk, so the page can be exported without reading the folder.
PublishedFiles BuildPublishedFiles(const std::vector<Record>& rows, const Captions& captions)
{
    PublishedFiles files;
    files.page = TextOnDisk(BuildPublishedPage(captions));
    files.searchScript = TextOnDisk(BuildSearchScript());
    files.styleSheet = TextOnDisk(BuildViewerStyleSheet());
    files.documents[0] = TextOnDisk(BuildRecordData(rows));
    for (int position = 1; position <= 4; ++position)
        files.documents[position] = TextOnDisk(BuildSortStylesheet(position));
    return files;
}

// A build problem is returned as it stands; a write failure is returned with the file's path and
// the reason.
std::optional<std::string> SavePage(const PublishedFiles& files, const std::filesystem::path& file, std::string_view emulation)
{
    const PageExport page = BuildTodayPage(files, emulation);
    if (!page.problem.empty())
        return page.problem;
    if (auto failure = ReplaceFile(file, page.text))
        return FillTemplate(res::LoadResourceString(IDS_EXPORT_NOT_SAVED), {file.string(), failure->reason});
    return std::nullopt;
}
