#pragma once

#include <array>

namespace res {

// A file that Finish writes, and the content type it is served with.
struct PublishedFile
{
    const char* name;
    const char* contentType;
};

// The eight files Finish writes, in the order it writes them. The names are fixed: db.htm refers
// to the others by them.
inline constexpr std::array<PublishedFile, 8> kPublishedFiles {{
    {"db.xml", "application/xml"},
    {"by1.xsl", "application/xml"},
    {"by2.xsl", "application/xml"},
    {"by3.xsl", "application/xml"},
    {"by4.xsl", "application/xml"},
    {"db.htm", "text/html; charset=utf-8"},
    {"findT.js", "text/javascript; charset=utf-8"},
    {"db.css", "text/css; charset=utf-8"},
}};

inline constexpr const char* kRecordDataFile = kPublishedFiles[0].name;
inline constexpr std::array<const char*, 4> kSortStylesheetFiles {
    kPublishedFiles[1].name, kPublishedFiles[2].name, kPublishedFiles[3].name, kPublishedFiles[4].name};
inline constexpr const char* kViewerPageFile = kPublishedFiles[5].name;
inline constexpr const char* kSearchScriptFile = kPublishedFiles[6].name;
inline constexpr const char* kViewerStyleSheetFile = kPublishedFiles[7].name;

} // namespace res
