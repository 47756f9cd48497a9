#pragma once

#include "publish/publish.h"
#include "res/published_files.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The published files, as they stand in the folder, that a page for today's browsers is built
// from.
struct PublishedFiles
{
    std::string page;         // db.htm
    std::string searchScript; // findT.js
    std::string styleSheet;   // db.css
    // db.xml, by1.xsl to by4.xsl, in the order of kEmbeddedDocumentNames.
    std::array<std::string, 5> documents;
};

inline constexpr std::array<const char*, 5> kEmbeddedDocumentNames {res::kRecordDataFile, res::kSortStylesheetFiles[0],
    res::kSortStylesheetFiles[1], res::kSortStylesheetFiles[2], res::kSortStylesheetFiles[3]};

struct PageExport
{
    std::string text;
    // Why no page could be built, in words a person understands; empty when text is the page.
    std::string problem;
};

// One self-contained page: db.htm declared UTF-8, with a content security policy that allows nothing from
// outside the page, the emulation and the search script as inline scripts, the style sheet
// inline, and the XML documents as inert data blocks that the emulation reads instead of
// asking a server. Every other byte of db.htm stays as it is.
PageExport BuildTodayPage(const PublishedFiles& files, std::string_view emulation);

// A data block's text, with every "<" that would end or escape the block followed by a
// backslash; a "<" already followed by one gets another, so the emulation restores the document
// by dropping the backslash after each "<". Text without such sequences is unchanged.
void AppendDataBlockText(std::string& block, std::string_view document);

// The files Publish would write for the records and captions, byte for byte as they would stand
// on disk, without writing them.
PublishedFiles BuildPublishedFiles(const std::vector<Record>& rows, const Captions& captions);

// Saves the page built from files as file, through the writer, which leaves no half-written file
// behind. Returns why the page was not saved, in words a person understands, or nothing.
std::optional<std::string> SavePage(const PublishedFiles& files, const std::filesystem::path& file, std::string_view emulation);

// Reads the published files of folder and saves the page built from them as file, through the
// writer, which leaves no half-written file behind. Returns why the page was not saved, in words
// a person understands, or nothing.
std::optional<std::string> ExportPage(const std::filesystem::path& folder, const std::filesystem::path& file,
                                      std::string_view emulation);
