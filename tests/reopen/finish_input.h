#pragma once

#include "reopen/published_folder.h"
#include "publish/publish.h"

#include <vector>

// The records and captions as Finish hands them to Publish: every cell and caption of the window
// taken as UTF-8.
inline std::vector<Record> RecordsOf(const std::vector<ListRow>& rows)
{
    std::vector<Record> records;
    records.reserve(rows.size());
    for (const ListRow& row : rows) {
        Record& record = records.emplace_back();
        for (std::size_t cell = 0; cell < row.size(); ++cell)
            record[cell] = row[cell].toStdString();
    }
    return records;
}

inline Captions CaptionsOf(const std::array<QString, 4>& captions)
{
    return {captions[0].toStdString(), captions[1].toStdString(), captions[2].toStdString(), captions[3].toStdString()};
}
