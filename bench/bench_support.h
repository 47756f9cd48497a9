#pragma once

// What the publishing and the re-opening benchmarks share: the records they time, a folder of
// their own, and the peak memory of work done in a child process.

#include "publish/publish.h"
#include "res/published_files.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {


inline const Captions kCaptions {"Fruit", "Colour", "Weight", "Price"};

inline std::vector<Record> ShortRecords(std::size_t count)
{
    constexpr const char* kColours[] = {"Red", "Yellow", "Green", "Orange", "Purple"};
    std::vector<Record> rows;
    rows.reserve(count);
    for (std::size_t index = 0; index < count; ++index)
        rows.push_back({"Fruit " + std::to_string(index), kColours[index % 5], std::to_string(index % 997) + " g",
                        std::to_string(index % 89) + ".50"});
    return rows;
}

class BenchmarkFolder
{
public:
    BenchmarkFolder()
    {
        std::string pattern = "/tmp/tabloom-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~BenchmarkFolder() { std::filesystem::remove_all(m_path); }
    BenchmarkFolder(const BenchmarkFolder&) = delete;
    BenchmarkFolder& operator=(const BenchmarkFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

using Clock = std::chrono::steady_clock;

// Publishing into a folder beside other work on the same files, timed so that each starts from
// files already on disk and neither waits for the other's write-back.
class PublishingBeside
{
public:
    explicit PublishingBeside(const std::filesystem::path& folder)
        : m_folder(folder)
        , m_handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~PublishingBeside() { ::close(m_handle); }
    PublishingBeside(const PublishingBeside&) = delete;
    PublishingBeside& operator=(const PublishingBeside&) = delete;

    // Publishes rows and gives how long it took; the files are on disk again when it returns.
    Clock::duration Publish(const std::vector<Record>& rows)
    {
        ::syncfs(m_handle);
        const auto start = Clock::now();
        ::Publish(rows, kCaptions, m_folder);
        const auto end = Clock::now();
        ::syncfs(m_handle);
        return end - start;
    }

private:
    std::filesystem::path m_folder;
    int m_handle;
};

inline std::size_t StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field))
            return std::stoul(line.substr(std::string_view(field).size()));
    return 0;
}

// The resident memory that work adds at its peak, in bytes, measured in a child: prepare runs
// first and is not counted. 0 when it cannot be measured.
inline std::size_t PeakMemoryInChild(const std::function<void()>& prepare, const std::function<void()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return 0;
    const pid_t child = ::fork();
    if (child == 0) {
        prepare();
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::size_t before = StatusKilobytes("VmRSS:");
        work();
        const std::size_t growth = (StatusKilobytes("VmHWM:") - before) * 1024;
        [[maybe_unused]] const auto written = ::write(channel[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::size_t growth = 0;
    if (::read(channel[0], &growth, sizeof growth) != sizeof growth)
        growth = 0;
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return growth;
}

} // namespace bench
