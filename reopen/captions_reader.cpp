#include "reopen/captions_reader.h"

#include "reopen/published_file.h"
#include "res/resource.h"
#include "res/strings.h"
#include "text/line_ends.h"
#include "viewer/viewer_page.h"

#include <algorithm>

namespace {

std::string PageOnDisk(const std::array<std::string, 4>& captions)
{
    std::array<std::string, 4> sortButtons;
    for (std::size_t index = 0; index < captions.size(); ++index)
        sortButtons[index] = BuildSortButton(static_cast<int>(index) + 1, captions[index]);
    return TextOnDisk(BuildViewerPage(sortButtons));
}

// The page's fixed text between the captions, as it stands on disk, taken from the page builder
// itself so that reading follows writing: the page built with a mark for each caption, cut at the
// marks. The mark is ASCII that escaping keeps and that no template holds.
std::array<std::string, 5> TextAroundCaptions()
{
    constexpr char kMark = '\x01';
    const std::string mark(1, kMark);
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

// A caption as it stands in the page turned back into the text typed: first the line ends the
// file was written with, then the escaping of the attribute it stands in.
std::string DecodeCaption(std::string_view onDisk)
{
    std::string withLineFeeds;
    withLineFeeds.reserve(onDisk.size());
    for (std::size_t index = 0; index < onDisk.size(); ++index) {
        if (onDisk.substr(index, 2) != "\r\n")
            withLineFeeds += onDisk[index];
    }
    return UnescapeAttributeValue(withLineFeeds);
}

FilePosition PositionInText(std::string_view text, std::size_t offset)
{
    FilePosition position;
    CheckText(text.substr(0, offset), position, false);
    return position;
}

} // namespace

std::variant<std::array<QString, 4>, ReadFailure> ReadCaptions(const std::filesystem::path& path)
{
    auto opened = OpenPublishedFile(path);
    if (auto* failure = std::get_if<ReadFailure>(&opened))
        return std::move(*failure);
    QFile& file = *std::get<std::unique_ptr<QFile>>(opened);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadFailure {path, std::nullopt, file.errorString().toStdString()};
    const std::string_view page(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (auto failure = CheckBytesText(page, path))
        return std::move(*failure);

    // Escaping leaves no double quote in a caption, and each one ends at the quote that closes
    // its attribute.
    static const std::array<std::string, 5> textAround = TextAroundCaptions();
    std::array<std::string, 4> captions;
    std::size_t start = 0;
    for (std::size_t index = 0; index < captions.size(); ++index) {
        start = std::min(start + textAround[index].size(), page.size());
        const std::size_t end = std::min(page.find('"', start), page.size());
        captions[index] = DecodeCaption(page.substr(start, end - start));
        start = end;
    }

    const std::string expected = PageOnDisk(captions);
    if (expected != page) {
        const auto difference = std::ranges::mismatch(expected, page).in2 - page.begin();
        return ReadFailure {path, PositionInText(page, static_cast<std::size_t>(difference)),
            std::string(res::LoadResourceString(IDS_REASON_PAGE_CHANGED))};
    }
    std::array<QString, 4> typed;
    for (std::size_t index = 0; index < captions.size(); ++index)
        typed[index] = QString::fromStdString(captions[index]);
    return typed;
}
