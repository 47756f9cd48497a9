// The server as `tabloom --view` runs it, at its real limits and deadlines, under clients that
// mean harm: its memory, its descriptors and its processor stay bounded, and it serves on.
#include "serve/page_server.h"

#include "publish/publish.h"
#include "raw_http_client.h"
#include "serve/emulated_page.h"
#include "tests/support/test_folder.h"
#include "view_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include <sys/resource.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr qint64 kMegabyte = 1 << 20;
constexpr qint64 kMemoryBound = 64 * kMegabyte;
constexpr qint64 kLargeRecordsSize = 31 * kMegabyte;

QByteArray Request(const QByteArray& target, const QByteArray& host, const QByteArray& moreHeaders = {})
{
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + moreHeaders + "\r\n";
}

// A client with sockets by the thousand must be allowed that many descriptors itself.
void AllowAllDescriptorsTheSystemGives()
{
    rlimit descriptors{};
    ::getrlimit(RLIMIT_NOFILE, &descriptors);
    descriptors.rlim_cur = descriptors.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &descriptors);
}

// The n-th of twenty loopback addresses other than 127.0.0.1, so that many connections can come
// from more than one address.
QByteArray OtherLoopbackAddress(int n)
{
    return "127.0.0." + QByteArray::number(2 + n % 20);
}

class ServerBoundsTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { AllowAllDescriptorsTheSystemGives(); }

    void SetUp() override
    {
        const PublishResult result = Publish({{"Ann", "Elm Street", "", ""}}, {"Name", "Address", "", ""}, m_folder.Path());
        ASSERT_TRUE(result.notWritten.empty());
        m_view = std::make_unique<ViewProcess>(QString::fromStdString(m_folder.Path().string()));
        ASSERT_TRUE(m_view->IsServing());
    }

    QByteArray Target(const char* name) const { return '/' + m_view->Token() + '/' + name; }

    // Whether a GET from the address is answered with 200 within a second.
    bool IsAnswered(const QByteArray& fromAddress = "127.0.0.1")
    {
        RawSocket client(m_view->Port(), fromAddress);
        if (!client.IsConnected() || client.SendSome(Request(Target("db.css"), m_view->Host())) <= 0)
            return false;
        return client.Receive(1s).startsWith("HTTP/1.1 200 OK");
    }

    // Retries a GET until it is answered, for at most the time given; how long that took.
    std::optional<Clock::duration> TimeUntilAnswered(Clock::duration longest)
    {
        const Clock::time_point start = Clock::now();
        while (Clock::now() - start < longest) {
            if (IsAnswered())
                return Clock::now() - start;
            std::this_thread::sleep_for(250ms);
        }
        return std::nullopt;
    }

    TemporaryFolder m_folder;
    std::unique_ptr<ViewProcess> m_view;
};

// One way of attacking the server, running until it has done all it means to or is told to stop.
struct Attack
{
    const char* name;
    std::function<void(const ViewProcess& view, std::stop_token stop)> run;
};

void PrintTo(const Attack& attack, std::ostream* out)
{
    *out << attack.name;
}

// Sends the bytes as fast as the server takes them, until all are sent, the connection ends or
// the attack is told to stop; whether all were sent.
bool SendAll(RawSocket& socket, const QByteArray& bytes, const std::stop_token& stop)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        if (stop.stop_requested())
            return false;
        const qint64 taken = socket.SendSome(bytes.mid(sent, 1 << 20));
        if (taken < 0)
            return false;
        if (taken == 0)
            std::this_thread::sleep_for(5ms);
        sent += taken;
    }
    return true;
}

// Sends the same piece again and again, up to the total.
void SendRepeated(RawSocket& socket, const QByteArray& piece, qint64 total, const std::stop_token& stop)
{
    for (qint64 sent = 0; sent < total; sent += piece.size()) {
        if (!SendAll(socket, piece, stop))
            return;
    }
}

class MemoryBoundTest : public ServerBoundsTest, public testing::WithParamInterface<Attack>
{
};

TEST_P(MemoryBoundTest, ResidentMemoryStaysUnder64MegabytesAboveIdleAndOthersAreServedMeanwhile)
{
    std::mt19937 generator(7);
    std::string records;
    while (static_cast<qint64>(records.size()) < kLargeRecordsSize)
        records += "<dbparent><fld1>" + std::to_string(generator()) + "</fld1></dbparent>\r\n";
    WriteFile(m_folder / "db.xml", records);
    ASSERT_TRUE(IsAnswered());

    const qint64 idle = m_view->ResidentBytes();
    std::atomic<bool> done = false;
    std::jthread attacker([&](std::stop_token stop) {
        GetParam().run(*m_view, stop);
        done = true;
    });
    qint64 peak = idle;
    bool answeredDuringAttack = false;
    for (const Clock::time_point end = Clock::now() + 6s; Clock::now() < end && !done;) {
        peak = std::max(peak, m_view->ResidentBytes());
        if (!answeredDuringAttack && Clock::now() > end - 3s)
            answeredDuringAttack = IsAnswered(OtherLoopbackAddress(0));
        std::this_thread::sleep_for(20ms);
    }
    attacker.request_stop();
    attacker.join();
    peak = std::max(peak, m_view->ResidentBytes());

    RecordProperty("idle_megabytes", static_cast<int>(idle / kMegabyte));
    RecordProperty("peak_megabytes", static_cast<int>(peak / kMegabyte));
    EXPECT_LT(peak - idle, kMemoryBound) << "idle " << idle / kMegabyte << " MB, peak " << peak / kMegabyte << " MB";
    EXPECT_TRUE(answeredDuringAttack || done);
    EXPECT_TRUE(IsAnswered());
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, MemoryBoundTest,
    testing::Values(
        Attack{"FortyThousandPipelinedRequestsNotRead",
               [](const ViewProcess& view, std::stop_token stop) {
                   RawSocket client(view.Port());
                   const QByteArray request = Request('/' + view.Token() + '/' + kEmulationScriptName, view.Host());
                   SendAll(client, request.repeated(40'000), stop);
                   while (!stop.stop_requested())
                       std::this_thread::sleep_for(20ms);
               }},
        Attack{"FortyClientsOfTheLargestFileNotReading",
               [](const ViewProcess& view, std::stop_token stop) {
                   std::vector<std::unique_ptr<RawSocket>> clients;
                   for (int i = 0; i < 40; ++i) {
                       clients.push_back(std::make_unique<RawSocket>(view.Port(), OtherLoopbackAddress(i + 1)));
                       clients.back()->SendSome(Request('/' + view.Token() + "/db.xml", view.Host()));
                   }
                   while (!stop.stop_requested())
                       std::this_thread::sleep_for(20ms);
               }},
        Attack{"HeaderLineThatNeverEnds",
               [](const ViewProcess& view, std::stop_token stop) {
                   RawSocket client(view.Port());
                   if (SendAll(client, "GET /" + view.Token() + "/db.css HTTP/1.1\r\nX-Filler: ", stop))
                       SendRepeated(client, QByteArray(1 << 16, 'b'), 400 * kMegabyte, stop);
               }},
        Attack{"BodyOfTwoHundredMegabytesOnGet",
               [](const ViewProcess& view, std::stop_token stop) {
                   RawSocket client(view.Port());
                   const QByteArray head = Request('/' + view.Token() + "/db.css", view.Host(),
                                                   "Content-Length: " + QByteArray::number(200 * kMegabyte) + "\r\n");
                   if (SendAll(client, head, stop))
                       SendRepeated(client, QByteArray(1 << 16, 'c'), 200 * kMegabyte, stop);
               }}),
    [](const testing::TestParamInfo<Attack>& info) { return info.param.name; });

// Under `ulimit -n 1024`, connections that send a byte now and then, each in time for the idle
// limit, fill the server from many addresses; those beyond the limit are refused at once, the
// others are closed at the head deadline, and a new request then gets its answer.
TEST_F(ServerBoundsTest, AfterElevenHundredTricklingConnectionsANewRequestIsAnsweredWithinFifteenSecondsWithoutSpinning)
{
    std::vector<std::unique_ptr<RawSocket>> tricklers;
    for (int i = 0; i < 1'100; ++i) {
        tricklers.push_back(std::make_unique<RawSocket>(m_view->Port(), OtherLoopbackAddress(i)));
        ASSERT_TRUE(tricklers.back()->IsConnected()) << i;
        tricklers.back()->SendSome("G");
    }
    const double processorBefore = m_view->ProcessorSeconds();
    const Clock::time_point start = Clock::now();
    std::jthread trickle([&](std::stop_token stop) {
        for (const QByteArray byte : {"E", "T", " ", "/", "x", "y", "z"}) {
            for (int second = 0; second < 2 && !stop.stop_requested(); ++second)
                std::this_thread::sleep_for(1s);
            for (auto& trickler : tricklers)
                trickler->SendSome(byte);
        }
    });
    const std::optional<Clock::duration> waited = TimeUntilAnswered(15s);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double processor = m_view->ProcessorSeconds() - processorBefore;
    trickle.request_stop();
    trickle.join();

    ASSERT_TRUE(waited.has_value()) << "no answer within 15 s";
    const auto answeredAfter = std::chrono::duration_cast<std::chrono::milliseconds>(*waited);
    RecordProperty("answered_after_milliseconds", static_cast<int>(answeredAfter.count()));
    RecordProperty("processor_milliseconds", static_cast<int>(processor * 1000));
    EXPECT_LT(processor, seconds / 4) << processor << " s of processor time in " << seconds << " s";
    int stillOpen = 0;
    for (auto& trickler : tricklers)
        stillOpen += trickler->WaitForClose(1ms) ? 0 : 1;
    EXPECT_EQ(stillOpen, 0) << "connections left open past the head deadline";
}

TEST_F(ServerBoundsTest, ClosedClientsAtTheConnectionLimitMakeRoomAtOnce)
{
    std::vector<std::unique_ptr<RawSocket>> silent;
    for (int i = 0; i < 400; ++i)
        silent.push_back(std::make_unique<RawSocket>(m_view->Port(), OtherLoopbackAddress(i)));
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(IsAnswered()) << "the limit was not reached";
    silent.clear();
    const std::optional<Clock::duration> waited = TimeUntilAnswered(5s);
    ASSERT_TRUE(waited.has_value());
    EXPECT_LT(*waited, 2s) << "room was made only by the head deadline";
}

TEST_F(ServerBoundsTest, OneAddressGetsAQuarterOfTheConnectionsAndTheRestAreRefusedAtOnce)
{
    const int share = PageServer::kConnectionLimit / 4;
    std::vector<std::unique_ptr<RawSocket>> clients;
    for (int i = 0; i < share + 20; ++i)
        clients.push_back(std::make_unique<RawSocket>(m_view->Port()));
    std::this_thread::sleep_for(500ms);
    int refused = 0;
    for (auto& client : clients)
        refused += client->WaitForClose(1ms) ? 1 : 0;
    EXPECT_EQ(refused, 20);
    EXPECT_FALSE(IsAnswered());
    EXPECT_TRUE(IsAnswered(OtherLoopbackAddress(0)));
}

} // namespace
