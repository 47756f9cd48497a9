// The real tabloom binary on an X server of its own (Xvfb) with no window manager, driven by keys
// that xdotool sends from outside the process, as a person's keyboard sends them. Off screen, no
// key can come from outside; only here do keys arrive at the pace a person or a held key sends
// them, and does a window that closes or opens move the keyboard the way X moves it.
//
// Without a window manager nothing gives a new window the keyboard, so the test finds each window
// by its caption once it is shown and gives it the keyboard, as a person clicks into it.
#include "publish/publish.h"
#include "reopen/published_folder.h"
#include "res/dialog_templates.h"
#include "res/resource.h"
#include "tests/support/test_folder.h"

#include <QDeadlineTimer>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <variant>

namespace {

constexpr int kWait = 30'000;
constexpr int kPollMilliseconds = 50;

// The caption of a window built from the dialog template id, as a pattern that matches it whole.
QString CaptionPattern(int dialogId)
{
    const std::string_view caption = res::FindDialogTemplate(dialogId)->caption;
    return QLatin1Char('^') + QRegularExpression::escape(QString::fromUtf8(caption.data(), qsizetype(caption.size())))
        + QLatin1Char('$');
}

// Where a control of the record-entry window lies, as fractions of the window's width and height:
// its centre. The window opens at its template's size, so the fractions hold in pixels too.
QPointF ControlCentre(int controlId)
{
    const res::DialogTemplate* dialog = res::FindDialogTemplate(IDD_TABLOOM_DIALOG);
    const auto control = std::ranges::find(dialog->controls, controlId, &res::ControlTemplate::id);
    return {(control->x + control->width / 2.0) / dialog->width, (control->y + control->height / 2.0) / dialog->height};
}

// An X server of its own: Xvfb picks a free display number and writes it on its standard output.
// An X server resets when its last client leaves, and drops a client that connects meanwhile; each
// xdotool run is such a client, so the server is told never to reset, as a desktop's never does.
class VirtualScreen
{
public:
    VirtualScreen()
    {
        m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "1024x768x24"});
        const QDeadlineTimer deadline(kWait);
        while (!m_server.canReadLine() && m_server.waitForReadyRead(int(deadline.remainingTime()))) {
        }
        const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
        if (!number.isEmpty())
            m_display = QLatin1Char(':') + number;
    }
    ~VirtualScreen()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(kWait)) {
            m_server.kill();
            m_server.waitForFinished(kWait);
        }
    }

    // Empty when the server did not start.
    const QString& Display() const { return m_display; }
    QString Failure() { return m_server.errorString() + QLatin1Char('\n') + QString::fromLocal8Bit(m_server.readAllStandardError()); }

private:
    QProcess m_server;
    QString m_display;
};

class WindowKeysTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_screen = std::make_unique<VirtualScreen>(); }
    static void TearDownTestSuite() { s_screen.reset(); }

    void SetUp() override
    {
        ASSERT_FALSE(s_screen->Display().isEmpty()) << "Xvfb did not start: " << s_screen->Failure().toStdString();
    }

    void TearDown() override
    {
        if (m_tabloom.state() != QProcess::NotRunning) {
            m_tabloom.kill();
            m_tabloom.waitForFinished(kWait);
        }
    }

    // Starts tabloom with the arguments (none: as a person starts it from a menu) in the folder,
    // on the test's display only.
    void Start(const QStringList& arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        environment.insert(QStringLiteral("DISPLAY"), s_screen->Display());
        m_tabloom.setProcessEnvironment(environment);
        m_tabloom.setWorkingDirectory(QString::fromStdString(m_folder.Path().string()));
        m_tabloom.start(TABLOOM_BINARY, arguments);
        ASSERT_TRUE(m_tabloom.waitForStarted(kWait)) << m_tabloom.errorString().toStdString();
    }

    // Runs xdotool on the test's display; its standard output, or nothing when it failed.
    QString Xdotool(const QStringList& arguments)
    {
        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), s_screen->Display());
        xdotool.setProcessEnvironment(environment);
        xdotool.start(QStringLiteral("xdotool"), arguments);
        if (!xdotool.waitForFinished(kWait)) {
            ADD_FAILURE() << "xdotool " << arguments.join(' ').toStdString() << ": " << xdotool.errorString().toStdString();
            xdotool.kill();
            xdotool.waitForFinished(kWait);
            return {};
        }
        return QString::fromLocal8Bit(xdotool.readAllStandardOutput());
    }

    // The first shown window whose caption matches the pattern and that is none of the windows
    // named in others; empty when none came in time or the program ended first.
    QString WaitForWindow(const QString& pattern, const QStringList& others = {})
    {
        const QDeadlineTimer deadline(kWait);
        while (!deadline.hasExpired()) {
            const QStringList windows = Xdotool({"search", "--onlyvisible", "--name", pattern}).split('\n', Qt::SkipEmptyParts);
            for (const QString& window : windows) {
                if (!others.contains(window))
                    return window;
            }
            if (Ended())
                break;
        }
        return {};
    }

    // Whether the window is no longer shown; false when it stays.
    bool WaitUntilGone(const QString& window)
    {
        const QDeadlineTimer deadline(kWait);
        while (!deadline.hasExpired()) {
            const QStringList shown = Xdotool({"search", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts);
            if (!shown.contains(window))
                return true;
            QThread::msleep(kPollMilliseconds);
        }
        return false;
    }

    // Whether the file is in the folder, waiting for it while the program runs.
    bool WaitForFile(const char* name)
    {
        const QDeadlineTimer deadline(kWait);
        while (!std::filesystem::exists(m_folder / name)) {
            if (deadline.hasExpired() || Ended())
                return std::filesystem::exists(m_folder / name);
        }
        return true;
    }

    // Whether the program has ended, after waiting a moment for it. Without an event loop the
    // process learns of its end only while it waits.
    bool Ended() { return m_tabloom.state() == QProcess::NotRunning || m_tabloom.waitForFinished(kPollMilliseconds); }

    void Focus(const QString& window) { Xdotool({"windowfocus", "--sync", window}); }
    void Type(const QString& text) { Xdotool({"type", "--delay", "20", text}); }
    void Press(const QStringList& keys) { Xdotool(QStringList {"key", "--delay", "20"} + keys); }

    // Clicks the middle of a control of the record-entry window, as a person gives it the keyboard.
    void Click(int controlId)
    {
        const QString geometry = Xdotool({"getwindowgeometry", "--shell", m_window});
        const QRegularExpressionMatch width = QRegularExpression(QStringLiteral("WIDTH=(\\d+)")).match(geometry);
        const QRegularExpressionMatch height = QRegularExpression(QStringLiteral("HEIGHT=(\\d+)")).match(geometry);
        ASSERT_TRUE(width.hasMatch() && height.hasMatch()) << geometry.toStdString();
        const QPointF centre = ControlCentre(controlId);
        const int x = int(centre.x() * width.captured(1).toInt());
        const int y = int(centre.y() * height.captured(1).toInt());
        Xdotool({"mousemove", "--window", m_window, QString::number(x), QString::number(y), "click", "1"});
    }

    // "Title", Tab, "Author", Enter in the category dialog, then the record-entry window takes the
    // keyboard.
    void NameCategories()
    {
        const QString categoryDialog = WaitForWindow(CaptionPattern(IDD_CATEGORYNAME));
        ASSERT_FALSE(categoryDialog.isEmpty()) << "no category dialog on " << s_screen->Display().toStdString()
                                               << "; the program ended with " << ExitCode() << ": "
                                               << m_tabloom.readAllStandardError().toStdString();
        Focus(categoryDialog);
        Type(QStringLiteral("Title"));
        Press({"Tab"});
        Type(QStringLiteral("Author"));
        Press({"Return"});
        m_window = WaitForWindow(CaptionPattern(IDD_TABLOOM_DIALOG));
        ASSERT_FALSE(m_window.isEmpty()) << "Enter in the category dialog opened no record-entry window; the program ended with "
                                         << ExitCode();
        Focus(m_window);
    }

    // Types a record into the data-entry fields, which start with the keyboard in field 1.
    void TypeRecord(const QString& title, const QString& author)
    {
        Press({"ctrl+a"});
        Type(title);
        Press({"Tab", "ctrl+a"});
        Type(author);
        Press({"shift+Tab"});
    }

    // Escape in the record-entry window, then the question about what is not published takes the
    // keyboard; its window, or empty when none came.
    QString AskToClose()
    {
        Press({"Escape"});
        const QString question = WaitForWindow(QStringLiteral("^tabloom$"), {m_window});
        if (!question.isEmpty()) {
            EXPECT_EQ(Xdotool({"getwindowname", question}).trimmed(), "tabloom");
            Focus(question);
        }
        return question;
    }

    // Waits for the program's end: its exit code, or -1 when it did not end by itself.
    int ExitCode()
    {
        if (m_tabloom.state() != QProcess::NotRunning && !m_tabloom.waitForFinished(kWait))
            return -1;
        if (m_tabloom.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_tabloom.exitCode();
    }

    // The records db.xml holds as title and author, or a note that it could not be read.
    std::vector<std::pair<std::string, std::string>> PublishedRecords()
    {
        const PublishedFolder folder = ReadPublishedFolder(m_folder.Path());
        const auto* published = std::get_if<::PublishedRecords>(&folder);
        if (!published) {
            ADD_FAILURE() << "db.xml was not published or cannot be read";
            return {};
        }
        std::vector<std::pair<std::string, std::string>> records;
        for (const ListRow& row : published->rows)
            records.emplace_back(row[0].toStdString(), row[1].toStdString());
        return records;
    }

    static std::unique_ptr<VirtualScreen> s_screen;
    TemporaryFolder m_folder;
    QProcess m_tabloom;
    QString m_window;
};

std::unique_ptr<VirtualScreen> WindowKeysTest::s_screen;

// Qt's own button counted a second press of its access key within a tenth of a second as part of
// the first, so every other fast press was lost.
TEST_F(WindowKeysTest, EveryOneOfFiftyFastAddPressesAddsARecord)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameCategories());
    TypeRecord(QStringLiteral("Dune"), QStringLiteral("Herbert"));
    Press(QStringList(50, QStringLiteral("alt+a")));
    Press({"alt+f"});
    ASSERT_TRUE(WaitForFile("db.xml")) << "Finish wrote no db.xml";
    Press({"Escape"});

    ASSERT_EQ(ExitCode(), 0) << m_tabloom.readAllStandardError().toStdString();
    const auto records = PublishedRecords();
    EXPECT_EQ(records.size(), 50U);
    EXPECT_TRUE(std::ranges::all_of(records, [](const auto& record) { return record == std::pair<std::string, std::string>("Dune", "Herbert"); }));
}

TEST_F(WindowKeysTest, EscapeWithNothingUnpublishedEndsAtOnceAndWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameCategories());
    Press({"Escape"});

    EXPECT_EQ(ExitCode(), 0) << m_tabloom.readAllStandardError().toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path())) << "the program wrote a file";
}

// Escape in the question keeps the window as it was; Close Without Publishing then ends the
// program and leaves the folder empty.
TEST_F(WindowKeysTest, EscapeWithAnUnpublishedRecordAsksAndCloseWithoutPublishingWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameCategories());
    TypeRecord(QStringLiteral("Dune"), QStringLiteral("Herbert"));
    Press({"alt+a"});

    const QString first = AskToClose();
    ASSERT_FALSE(first.isEmpty()) << "Escape asked nothing; the program ended with " << ExitCode();
    Press({"Escape"});
    ASSERT_TRUE(WaitUntilGone(first)) << "Escape left the question open";
    Focus(m_window);

    const QString second = AskToClose();
    ASSERT_FALSE(second.isEmpty()) << "Escape in the question did not keep the window; the program ended with " << ExitCode();
    Press({"alt+w"});

    EXPECT_EQ(ExitCode(), 0) << m_tabloom.readAllStandardError().toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path())) << "the program wrote a file";
}

TEST_F(WindowKeysTest, EscapeWithAnUnpublishedRecordThenPublishAndClosePublishesIt)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameCategories());
    TypeRecord(QStringLiteral("Dune"), QStringLiteral("Herbert"));
    Press({"alt+a"});

    ASSERT_FALSE(AskToClose().isEmpty()) << "Escape asked nothing; the program ended with " << ExitCode();
    Press({"alt+p"});

    EXPECT_EQ(ExitCode(), 0) << m_tabloom.readAllStandardError().toStdString();
    EXPECT_EQ(PublishedRecords(), (std::vector<std::pair<std::string, std::string>> {{"Dune", "Herbert"}}));
}

// Clear All then Finish used to wipe the published table with no way back.
TEST_F(WindowKeysTest, UndoInTheListAfterClearAllBringsTheRecordsBackForFinish)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameCategories());
    TypeRecord(QStringLiteral("Dune"), QStringLiteral("Herbert"));
    Press({"alt+a"});
    TypeRecord(QStringLiteral("Emma"), QStringLiteral("Austen"));
    Press({"alt+a", "alt+c"});
    ASSERT_NO_FATAL_FAILURE(Click(IDC_RECORD_LIST));
    Press({"ctrl+z", "alt+f"});
    ASSERT_TRUE(WaitForFile("db.xml")) << "Finish wrote no db.xml";
    Press({"Escape"});

    EXPECT_EQ(ExitCode(), 0) << m_tabloom.readAllStandardError().toStdString();
    EXPECT_EQ(PublishedRecords(), (std::vector<std::pair<std::string, std::string>> {{"Dune", "Herbert"}, {"Emma", "Austen"}}));
}

// A million records take a second or more to read: the names are asked at once meanwhile, Enter
// waits for the records, and Escape there ends the program with the table as it was.
TEST_F(WindowKeysTest, OnAMillionRecordsTheNamesComeAtOnceAndEscapeWhileTheRecordsAreReadLeavesTheTable)
{
    std::vector<Record> records(1'000'000, Record {"Dune", "Herbert", "", ""});
    ASSERT_TRUE(Publish(records, {"Title", "Author", "", ""}, m_folder.Path()).notWritten.empty());
    records = {};
    const auto recordDataTime = std::filesystem::last_write_time(m_folder / "db.xml");
    const auto recordDataSize = std::filesystem::file_size(m_folder / "db.xml");

    ASSERT_NO_FATAL_FAILURE(Start({QString::fromStdString(m_folder.Path().string())}));
    const QString categoryDialog = WaitForWindow(CaptionPattern(IDD_CATEGORYNAME));
    ASSERT_FALSE(categoryDialog.isEmpty()) << "no category dialog; the program ended with " << ExitCode();
    Focus(categoryDialog);
    Press({"Return"});
    const QString wait = WaitForWindow(QStringLiteral("^Opening the Table$"));
    ASSERT_FALSE(wait.isEmpty()) << "Next did not wait for the records; the program ended with " << ExitCode();
    Focus(wait);
    Press({"Escape"});

    EXPECT_EQ(ExitCode(), 0) << m_tabloom.readAllStandardError().toStdString();
    EXPECT_EQ(std::filesystem::last_write_time(m_folder / "db.xml"), recordDataTime);
    EXPECT_EQ(std::filesystem::file_size(m_folder / "db.xml"), recordDataSize);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), std::filesystem::directory_iterator()), 8)
        << "nothing was written beside the eight files";
}

} // namespace
