// The window opened on a folder as main() opens it, in this process: the table published there
// comes back into the two dialogs, a db.xml that cannot be read ends the start with a message
// box, and --choose-folder asks for the folder first.
#include "app/command_line.h"
#include "app/record_command.h"
#include "reopen/published_folder.h"
#include "publish/publish.h"
#include "res/resource.h"
#include "tests/entry/record_session.h"
#include "tests/support/current_folder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"

#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The chooser's caption; the driver answers windows by caption, so this must match the program's
// text exactly.
constexpr char kChooserCaption[] = "Choose the Folder for Your Table";

// Converts a four-cell Record into the Row type the dialog is read back as. QString::fromStdString
// reads each cell as UTF-8, so non-ASCII cells compare as text.
Row ToRow(const Record& record)
{
    return {QString::fromStdString(record[0]), QString::fromStdString(record[1]), QString::fromStdString(record[2]),
            QString::fromStdString(record[3])};
}

// Captions are accepted where ToRow takes a Record; an empty caption becomes an empty QString.
Names ToNames(const Captions& captions)
{
    return ToRow(captions);
}

// Only folder is filled, as a FOLDER argument alone would give, before the options go to
// RunRecordDialog.
StartOptions OpenFolder(const fs::path& folder)
{
    StartOptions options;
    options.folder = QString::fromStdString(folder.string());
    return options;
}

// A table published before, as Finish wrote it.
struct PublishedCase
{
    const char* name;
    // An empty caption marks a field without a category name. The reopen test expects its column
    // hidden but its cells kept.
    Captions captions;
    std::vector<Record> records;
};

void PrintTo(const PublishedCase& publishedCase, std::ostream* out)
{
    *out << publishedCase.name;
}

// Members are built in order: published, written, current, driver. SetUp runs after all of them,
// so the working folder has already moved before Publish.
class ReopenTest : public testing::TestWithParam<PublishedCase>
{
protected:
    void SetUp() override
    {
        // notWritten lists the published files that failed. ASSERT stops the test before a
        // half-written folder is reopened.
        const PublishResult result = Publish(GetParam().records, GetParam().captions, published.Path());
        ASSERT_TRUE(result.notWritten.empty());
        // Every file in the folder with its bytes, taken before the window runs. Equality with it
        // later means Finish rewrote identical files or nothing changed.
        written = FolderContents(published.Path());
    }

    TemporaryFolder published;
    std::map<fs::path, std::string> written;
    // Nothing may land in the folder the test runs in.
    TemporaryCurrentFolder current;
    // Handlers registered with OnDialog run when a window with that caption shows. The driver also
    // collects the message boxes, questions and captions it saw.
    ModalDriver driver;
};

TEST_P(ReopenTest, OpensWithTheCaptionsAndRecordsAndFinishWritesTheSameFiles)
{
    const PublishedCase& c = GetParam();
    Names namesShown;
    RecordDialogState window;
    // The category dialog opens first. Its fields are recorded and Next is pressed without typing,
    // so the names pass on unchanged.
    driver.OnDialog("Category name", [&](QWidget* w) {
        namesShown = CategoryEditTexts(w);
        user::Click(w, IDC_NEXT);
    });
    // The record window's caption carries the folder, so this handler answers only a window opened
    // on the published folder.
    driver.OnDialog(TitleOnFolder(published.Path()), [&](QWidget* w) {
        window = ReadRecordDialog(w);
        user::Click(w, IDC_FINISH);
        // Finish writes the files; Escape then closes the window so RunRecordDialog returns.
        user::Press(w, Qt::Key_Escape);
    });
    EXPECT_EQ(RunRecordDialog(OpenFolder(published.Path())), 0);

    EXPECT_EQ(namesShown, ToNames(c.captions));
    std::vector<Row> rows;
    for (const Record& record : c.records)
        rows.push_back(ToRow(record));
    EXPECT_EQ(window.rows, rows) << "every cell is kept, also those of a field whose category has no name";
    // A column shows, headed by its caption, only where the caption is not empty. For example,
    // ThirdNameOnly hides position 2 and shows Notes at position 3, while the cell "hidden" still
    // appears in rows.
    for (std::size_t position = 0; position < 4; ++position) {
        const bool named = !c.captions[position].empty();
        EXPECT_EQ(window.columnShown[position], named) << position;
        EXPECT_EQ(window.headings[position], named ? ToNames(c.captions)[position] : QString()) << position;
    }
    // The category fields keep all four names, empty ones included.
    EXPECT_EQ(window.categoryFields, ToNames(c.captions));
    EXPECT_TRUE(driver.messages().empty());
    // Finish on an unchanged table must reproduce every published file byte for byte.
    EXPECT_EQ(FolderContents(published.Path()), written);
    EXPECT_TRUE(fs::is_empty(current.Path()));
}

TEST_P(ReopenTest, EscapeInTheCategoryDialogEndsWithNothingWritten)
{
    driver.OnDialog("Category name", [](QWidget* w) { user::Press(w, Qt::Key_Escape); });
    // db.xml's time is set an hour back, so any rewrite, even with identical content, shows as a
    // changed time below.
    fs::last_write_time(published / "db.xml", fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto writeTime = fs::last_write_time(published / "db.xml");

    EXPECT_EQ(RunRecordDialog(OpenFolder(published.Path())), 0);
    // Escape in the category dialog must end the start without a window captioned "Tabloom".
    EXPECT_FALSE(driver.shownCaptions().contains("Tabloom"));
    EXPECT_EQ(FolderContents(published.Path()), written);
    EXPECT_EQ(fs::last_write_time(published / "db.xml"), writeTime);
}

// FourNamedColumns puts markup characters, CR LF and LF line breaks, a tab, an entity-like
// "&amp;", a printf-like "%s", the CDATA end "]]>", an all-empty record and non-ASCII bytes into
// captions and cells. Each must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    PublishedTables, ReopenTest,
    testing::Values(
        PublishedCase{"FourNamedColumns",
                      {"Name", "Street & No.", "<Town>", "Gr\xC3\xB6\xC3\x9F" "e \"m\xC2\xB2\""},
                      {{"Ann", "Elm 1", "Leeds", "40"},
                       {"Zo\xC3\xAB & Co", "<Main>\r\nSt", "line\none\ttab", ""},
                       {"", "", "", ""},
                       {"\xE6\x9D\xB1\xE4\xBA\xAC", "&amp; %s", "a]]>b", "\xF0\x9F\x8D\x8E"}}},
        PublishedCase{"UnnamedFieldsKeepTheirCells",
                      {"Name", "Town", "", ""},
                      {{"Ann", "Leeds", "typed before the name was cleared", "4"}, {"Bob", "York", "", "kept"}}},
        PublishedCase{"ThirdNameOnly", {"Name", "Town", "", "Notes"}, {{"Ann", "Leeds", "hidden", "shown"}}},
        PublishedCase{"NoRecords", {"Name", "Town", "Notes", ""}, {}}),
    [](const testing::TestParamInfo<PublishedCase>& info) { return info.param.name; });

// "tabloom" alone writes into the current folder as it always did and reads nothing there.
TEST(NoFolderTest, OpensEmptyReadsNothingAndWritesIntoTheCurrentFolder)
{
    // The working folder becomes a temporary folder for the test's life; a start without a FOLDER
    // writes here.
    TemporaryCurrentFolder current;
    // A table already published in the working folder. The start with no folder must not read it,
    // so names and rows come up empty.
    const PublishResult result = Publish({{"Ann", "Leeds", "", ""}}, {"Name", "Town", "", ""}, current.Path());
    ASSERT_TRUE(result.notWritten.empty());
    ModalDriver driver;
    Names namesShown;
    RecordDialogState window;
    driver.OnDialog("Category name", [&](QWidget* w) {
        namesShown = CategoryEditTexts(w);
        TypeCategoryNames(w, {"Fruit", "Colour", "", ""});
        user::Click(w, IDC_NEXT);
    });
    // Without a folder the record window is captioned just "Tabloom".
    driver.OnDialog("Tabloom", [&](QWidget* w) {
        window = ReadRecordDialog(w);
        AddRecord(w, {"Apple", "Red", "", ""});
        user::Click(w, IDC_FINISH);
        user::Press(w, Qt::Key_Escape);
    });
    // The table there is not the window's own: Finish asks before it overwrites it.
    driver.OnQuestion("&Overwrite");

    // Empty StartOptions are what the parser gives for no arguments.
    EXPECT_EQ(RunRecordDialog(StartOptions{}), 0);
    EXPECT_EQ(namesShown, Names{});
    EXPECT_TRUE(window.rows.empty());
    EXPECT_TRUE(driver.messages().empty());
    // The question names the working folder in full before Finish overwrites a table it did not
    // open.
    EXPECT_EQ(driver.questions(), QStringList{QString::fromStdString(current.Path().string())
                                              + " already holds a table that this window did not open. Finish would "
                                                "overwrite it with the records of this window."});
    // The expected files come from publishing only the new table, so the old Ann row must be gone
    // from every published file.
    TemporaryFolder expected;
    ASSERT_TRUE(Publish({{"Apple", "Red", "", ""}}, {"Fruit", "Colour", "", ""}, expected.Path()).notWritten.empty());
    // Each entry pairs a published file name with a content type; only the name is used here.
    for (const auto& [name, contentType] : res::kPublishedFiles)
        EXPECT_EQ(ReadFile(current.Path() / name), ReadFile(expected / name)) << name;
}

// A db.xml or db.htm that cannot be read, and what is in the folder besides.
struct UnreadableCase
{
    const char* name;
    // Damages the freshly published folder in one way before the start.
    std::function<void(const fs::path& folder)> spoil;
    // A piece of the message, after the file's name.
    const char* reasonPart;
};

void PrintTo(const UnreadableCase& unreadableCase, std::ostream* out)
{
    *out << unreadableCase.name;
}

// current keeps the working folder empty and separate from folder, so a stray write there is
// caught.
class UnreadableTest : public testing::TestWithParam<UnreadableCase>
{
protected:
    TemporaryFolder folder;
    TemporaryCurrentFolder current;
    ModalDriver driver;
};

TEST_P(UnreadableTest, NamesTheFileInAMessageBoxThenEndsWithOneAndWritesNothing)
{
    const PublishResult result = Publish({{"Ann", "Leeds", "", ""}}, {"Name", "Town", "", ""}, folder.Path());
    ASSERT_TRUE(result.notWritten.empty());
    GetParam().spoil(folder.Path());
    // Taken after the damage, so the check is that the start adds or changes nothing.
    const auto before = FolderContents(folder.Path());

    // A folder that cannot be read ends the start with 1, unlike Escape or Cancel, which end with
    // 0.
    EXPECT_EQ(RunRecordDialog(OpenFolder(folder.Path())), 1);

    ASSERT_EQ(driver.messages().size(), 1u);
    const ObservedMessage& message = driver.messages().front();
    const std::string text = message.text.toStdString();
    // The folder is read again here. The box's text must equal DescribeReadFailure for the same
    // failure, so both use one description.
    const PublishedFolder read = ReadPublishedFolder(folder.Path());
    const auto* failure = std::get_if<ReadFailure>(&read);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(text, DescribeReadFailure(*failure)) << "the reader's one text";
    // The text starts with the full path of the damaged file inside the folder.
    EXPECT_TRUE(text.starts_with("Tabloom cannot read " + folder.Path().string() + "/")) << text;
    EXPECT_NE(text.find(GetParam().reasonPart), std::string::npos) << text;
    EXPECT_EQ(message.icon, QMessageBox::Warning);
    // The category dialog may show while db.xml is still read on its worker; it closes when the
    // reading fails.
    QStringList captions = driver.shownCaptions();
    // removeAll drops the category dialog whether or not it showed.
    captions.removeAll(QStringLiteral("Category name"));
    // The result must be exactly one caption, the message box's.
    EXPECT_EQ(captions, QStringList{message.caption}) << "no window but the message box";
    EXPECT_EQ(FolderContents(folder.Path()), before);
    EXPECT_TRUE(fs::is_empty(current.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableTest,
    testing::Values(
        UnreadableCase{"CutShort",
                       [](const fs::path& f) {
                           const std::string data = ReadFile(f / "db.xml");
                           // Keeping half the bytes ends db.xml mid-document, and the reader
                           // reports a line position.
                           WriteFile(f / "db.xml", data.substr(0, data.size() / 2));
                       },
                       " at line "},
        UnreadableCase{"ElementTabloomDoesNotWrite",
                       [](const fs::path& f) {
                           std::string data = ReadFile(f / "db.xml");
                           // Puts an element inside the first fld1 that Tabloom does not write;
                           // the message names it.
                           data.replace(data.find("<fld1>"), 6, "<fld1><b>bold</b>");
                           WriteFile(f / "db.xml", data);
                       },
                       "<b>"},
        UnreadableCase{"FolderNamedDbXml",
                       [](const fs::path& f) {
                           fs::remove(f / "db.xml");
                           // The published file is removed first, then a folder is created under
                           // its name.
                           fs::create_directory(f / "db.xml");
                       },
                       "db.xml: it is a folder, not a file."},
        UnreadableCase{"FolderNamedDbHtm",
                       [](const fs::path& f) {
                           fs::remove(f / "db.htm");
                           fs::create_directory(f / "db.htm");
                       },
                       "db.htm: it is a folder, not a file."},
        UnreadableCase{"DanglingLinkNamedDbHtm",
                       [](const fs::path& f) {
                           fs::remove(f / "db.htm");
                           // The link's target does not exist, so it dangles.
                           fs::create_symlink("gone.htm", f / "db.htm");
                       },
                       "db.htm: it is a symbolic link, which Tabloom does not follow."},
        UnreadableCase{"InvalidUtf8InDbXml",
                       [](const fs::path& f) {
                           std::string data = ReadFile(f / "db.xml");
                           // Replaces "Leeds" with five bytes, the third being 0xE9 on its own.
                           // The literal is split because "\xE9ds" would take the hex digit d into
                           // the escape.
                           data.replace(data.find("Leeds"), 5, "Le\xE9" "ds");
                           WriteFile(f / "db.xml", data);
                       },
                       "db.xml at line 6, column 9: byte 0xE9 is not UTF-8."},
        UnreadableCase{"NulByteInDbHtm",
                       [](const fs::path& f) {
                           std::string data = ReadFile(f / "db.htm");
                           // Overwrites the first character of "Please update!" with a NUL.
                           // std::string(1, '\0') is needed because a "\0" literal would act as an
                           // empty C string.
                           data.replace(data.find("Please update!"), 1, std::string(1, '\0'));
                           WriteFile(f / "db.htm", data);
                       },
                       "db.htm at line 8, column 42: NUL byte."}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

// The real program on a folder whose db.xml or db.htm is a named pipe: it says why at once rather
// than waiting for a writer that never comes. Its message box then waits for a person, so the
// test ends it.
class NamedPipeTest : public testing::TestWithParam<const char*>
{
};

TEST_P(NamedPipeTest, TheProgramSaysWhyAtOnceInsteadOfWaiting)
{
    TemporaryFolder folder;
    // Publish first so everything but the pipe is a normal published table.
    ASSERT_TRUE(Publish({{"Ann", "Leeds", "", ""}}, {"Name", "Town", "", ""}, folder.Path()).notWritten.empty());
    fs::remove(folder / GetParam());
    // A FIFO in place of the file: opening it for reading blocks until a writer opens it, which
    // never happens here.
    ASSERT_EQ(::mkfifo((folder / GetParam()).c_str(), 0600), 0);
    const auto before = FolderContents(folder.Path());

    QProcess tabloom;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the message box open without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    tabloom.setProcessEnvironment(environment);
    // Makes waitForReadyRead wake on standard error, where the message comes.
    tabloom.setReadChannel(QProcess::StandardError);
    tabloom.start(TABLOOM_BINARY, {QString::fromStdString(folder.Path().string())});
    ASSERT_TRUE(tabloom.waitForStarted());
    // Qt may say things of its own on standard error first.
    QByteArray error;
    // True once a line starting "tabloom: " has its newline.
    const auto said = [&error] {
        const qsizetype start = error.indexOf("tabloom: ");
        return start >= 0 && error.indexOf('\n', start) >= 0;
    };
    // Polls for up to ten seconds in 100 ms steps, appending whatever standard error has
    // delivered.
    const QDeadlineTimer deadline(10'000);
    while (!said() && !deadline.hasExpired()) {
        tabloom.waitForReadyRead(100);
        error += tabloom.readAllStandardError();
    }
    // The message box waits for a person, so the process is ended here.
    tabloom.kill();
    tabloom.waitForFinished();

    // Compares from the first "tabloom: " onward, dropping Qt's earlier lines; if it never came,
    // the whole standard error appears in the failure.
    EXPECT_EQ(said() ? error.mid(error.indexOf("tabloom: ")).toStdString() : error.toStdString(),
              "tabloom: Tabloom cannot read " + (folder / GetParam()).string() + ": it is a named pipe, not a file.\n")
        << "nothing within ten seconds means the program waits on the pipe";
    EXPECT_EQ(FolderContents(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, NamedPipeTest, testing::Values("db.xml", "db.htm"), [](const auto& info) {
    std::string file = info.param;
    return file.erase(file.find('.'), 1);
});

// The person's home and XDG folders, for the life of the object: a fresh home, and a Documents
// folder named in user-dirs.dirs only when asked for. The configuration, where Qt's file dialog
// keeps the places it visited, is a folder of its own.
class TemporaryHome
{
public:
    // Saves HOME and XDG_CONFIG_HOME and points them at fresh folders. It always writes
    // user-dirs.dirs naming $HOME/Papers as the documents folder, but Papers exists only when
    // withDocuments is true.
    explicit TemporaryHome(bool withDocuments)
        : m_previousHome(qgetenv("HOME"))
        , m_previousConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QByteArray::fromStdString(m_home.Path().string()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_configuration.Path().string()));
        WriteFile(m_configuration / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
        if (withDocuments)
            fs::create_directory(m_home / "Papers");
    }
    // Puts both variables back; the member folders are removed after this body runs.
    ~TemporaryHome()
    {
        qputenv("HOME", m_previousHome);
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
    }

    const fs::path& Path() const { return m_home.Path(); }
    fs::path operator/(const char* name) const { return m_home / name; }

private:
    QByteArray m_previousHome;
    QByteArray m_previousConfig;
    TemporaryFolder m_home;
    TemporaryFolder m_configuration;
};

// Options as the parser gives for --choose-folder alone: no folder, chooseFolder set.
StartOptions ChooseFolder()
{
    StartOptions options;
    options.chooseFolder = true;
    return options;
}

// The folder the chooser shows; nothing when the window is not Qt's own file dialog.
std::optional<fs::path> ShownFolder(QWidget* window)
{
    // qobject_cast gives null for any window that is not a QFileDialog.
    const auto* chooser = qobject_cast<QFileDialog*>(window);
    if (!chooser)
        return std::nullopt;
    return fs::path(chooser->directory().absolutePath().toStdString());
}

struct ChooserStartCase
{
    const char* name;
    bool withDocuments;
    // Relative to the temporary home; empty means the home itself.
    const char* startFolder;
};

void PrintTo(const ChooserStartCase& startCase, std::ostream* out)
{
    *out << startCase.name;
}

class FolderChooserTest : public testing::TestWithParam<ChooserStartCase>
{
protected:
    // Built before current and driver, so the environment is in place before any dialog can open.
    TemporaryHome home{GetParam().withDocuments};
    TemporaryCurrentFolder current;
    ModalDriver driver;
};

TEST_P(FolderChooserTest, CancelEndsWithZeroAndWritesNothing)
{
    std::optional<fs::path> shown;
    driver.OnDialog(kChooserCaption, [&](QWidget* w) {
        shown = ShownFolder(w);
        user::Press(w, Qt::Key_Escape);
    });
    const auto before = FolderContents(home.Path());

    EXPECT_EQ(RunRecordDialog(ChooseFolder()), 0);
    const std::string_view startFolder = GetParam().startFolder;
    // With Papers present the chooser starts there; without it, in the home.
    EXPECT_EQ(shown, startFolder.empty() ? home.Path() : home / GetParam().startFolder);
    // Cancel opens nothing after the chooser: no category dialog and no record window.
    EXPECT_EQ(driver.shownCaptions(), QStringList{kChooserCaption});
    EXPECT_EQ(FolderContents(home.Path()), before);
    EXPECT_TRUE(fs::is_empty(current.Path()));
}

INSTANTIATE_TEST_SUITE_P(Homes, FolderChooserTest,
                         testing::Values(ChooserStartCase{"StartsInDocuments", true, "Papers"},
                                         ChooserStartCase{"StartsInHomeWithoutDocuments", false, ""}),
                         [](const testing::TestParamInfo<ChooserStartCase>& info) { return info.param.name; });

// The chosen folder works as one named on the command line: its table comes back, and Finish
// writes there.
TEST(ChosenFolderTest, OpensThePublishedTableThereAndFinishWritesThere)
{
    TemporaryHome home(true);
    TemporaryCurrentFolder current;
    // A folder inside the documents folder, away from the working folder.
    const fs::path chosen = home / "Papers/Club";
    fs::create_directory(chosen);
    const PublishResult result = Publish({{"Ann", "Leeds", "", ""}}, {"Name", "Town", "", ""}, chosen);
    ASSERT_TRUE(result.notWritten.empty());

    ModalDriver driver;
    driver.OnDialog(kChooserCaption, [&](QWidget* w) {
        // The chooser's name field, found by its object name. Typing the full path and pressing
        // Return accepts that folder.
        auto* name = w->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QString::fromStdString(chosen.string()));
        QTest::keyClick(name, Qt::Key_Return);
    });
    Names namesShown;
    driver.OnDialog("Category name", [&](QWidget* w) {
        namesShown = CategoryEditTexts(w);
        user::Click(w, IDC_NEXT);
    });
    driver.OnDialog(TitleOnFolder(chosen), [&](QWidget* w) {
        AddRecord(w, {"Bob", "York", "", ""});
        user::Click(w, IDC_FINISH);
        user::Press(w, Qt::Key_Escape);
    });
    EXPECT_EQ(RunRecordDialog(ChooseFolder()), 0);

    // The chosen folder's captions come back, as they would for a FOLDER argument.
    EXPECT_EQ(namesShown, (Names{"Name", "Town", "", ""}));
    TemporaryFolder expected;
    // The expected table is Ann then Bob: the added record follows the reopened one.
    ASSERT_TRUE(Publish({{"Ann", "Leeds", "", ""}, {"Bob", "York", "", ""}}, {"Name", "Town", "", ""}, expected.Path())
                    .notWritten.empty());
    EXPECT_EQ(ReadFile(chosen / "db.xml"), ReadFile(expected / "db.xml"));
    // Finish wrote into the chosen folder, not the working folder.
    EXPECT_TRUE(fs::is_empty(current.Path()));
}

} // namespace
