#include "emulated_page.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

// Where a start tag of the name begins at or after from, matching the name without regard to
// case and only when the name ends there, so that "<scripture>" is no SCRIPT tag.
qsizetype FindStartTag(const QByteArray& page, std::string_view name)
{
    const QByteArray opening = QByteArray("<") + QByteArray(name.data(), static_cast<qsizetype>(name.size()));
    for (qsizetype at = page.indexOf('<'); at >= 0; at = page.indexOf('<', at + 1)) {
        const qsizetype end = at + opening.size();
        if (end > page.size() || page.mid(at, opening.size()).compare(opening, Qt::CaseInsensitive) != 0)
            continue;
        if (end == page.size())
            return at;
        const unsigned char next = static_cast<unsigned char>(page[end]);
        if (std::isspace(next) || next == '>' || next == '/')
            return at;
    }
    return -1;
}

} // namespace

QByteArray InsertEmulationElement(const QByteArray& page)
{
    qsizetype position = page.size();
    for (const std::string_view name : std::array<std::string_view, 2>{"script", "body"}) {
        const qsizetype found = FindStartTag(page, name);
        if (found >= 0)
            position = std::min(position, found);
    }
    if (position == page.size())
        position = 0;
    QByteArray result = page;
    return result.insert(position, kEmulationElement);
}

QByteArray EmulationScript()
{
    QFile emulation(QStringLiteral(":/serve/legacy-emulation.js"));
    emulation.open(QIODevice::ReadOnly);
    return emulation.readAll();
}
