/*
 * Checks View in Browser in the record window, which publishes with Finish and then serves the
 * page over HTTP. BrowserStandIn registers itself as the http handler of QDesktopServices, so the
 * requested addresses are recorded and no browser starts. FetchPage then sends a raw GET while the
 * window's event loop serves the reply. The tests cover reusing one server and address, the
 * message when nothing is published, and the fallback message when no browser can start. They also
 * cover the question asked about unpublished changes and serving the folder the window was opened
 * on rather than the current one.
 */
#include "entry/record_dialog.h"
#include "publish/publish.h"
#include "record_session.h"
#include "res/resource.h"
#include "serve/emulated_page.h"
#include "tests/support/current_folder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"
#include "toolkit/string_resources.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

// Stands in for the default browser: it keeps the addresses it was asked to open.
class BrowserStandIn : public QObject
{
    Q_OBJECT

public:
    // QDesktopServices calls the slot named Open with the URL for every http address it is asked
    // to open. The destructor removes the handler, so later tests get the normal behaviour back.
    BrowserStandIn() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open"); }
    ~BrowserStandIn() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    QList<QUrl> openedUrls;

public slots:
    void Open(const QUrl& url) { openedUrls.append(url); }
};

namespace {

// Fetches the page while the window's event loop serves it, as a browser would.
QByteArray FetchPage(const QUrl& url)
{
    QTcpSocket socket;
    // The port comes from the served address, which always carries an explicit port, as the
    // address checks below require.
    socket.connectToHost(url.host(), static_cast<quint16>(url.port()));
    socket.write("GET " + url.path(QUrl::FullyEncoded).toLatin1() + " HTTP/1.1\r\nHost: " +
                 url.authority().toLatin1() + "\r\n\r\n");
    QByteArray received;
    // qWaitFor processes events between polls, which lets the window's server answer on the same
    // thread. Polling stops once the received bytes end with the page's closing tag, or after 10
    // seconds.
    const bool whole = QTest::qWaitFor([&] {
        received += socket.readAll();
        return received.endsWith("</HTML>");
    }, 10'000);
    EXPECT_TRUE(whole) << received.left(200).toStdString();
    return received;
}

void ChooseViewInBrowser(ModalDriver& driver, QWidget* window, const std::function<void(QWidget*)>& openMenu)
{
    // The menu handler is registered before openMenu runs, so the menu opened by the click or key
    // finds it.
    driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_V); });
    openMenu(window);
}

class ViewInBrowserTest : public testing::Test
{
protected:
    void Run(std::function<void(QWidget*)> steps)
    {
        // The session runs with the category names Name and Address, and the other two are empty.
        RunRecordSession(driver, dialog, {"Name", "Address", "", ""}, steps);
    }

    CTabloomDlg dialog;
    ModalDriver driver;
    TemporaryCurrentFolder folder;
};

TEST_F(ViewInBrowserTest, OpensThePageServedFromTheFolderFinishWroteToAndAgainFromTheSameServer)
{
    BrowserStandIn browser;
    QByteArray firstPage;
    QByteArray secondPage;
    Run([&](QWidget* window) {
        AddRecord(window, {"Ann", "Elm", "", ""});
        user::Click(window, IDC_FINISH);
        // Right-click, Shift+F10 and the Menu key are used in turn across the tests, so each way
        // of opening the menu reaches the same item.
        ChooseViewInBrowser(driver, window, [](QWidget* w) { user::RightClick(w); });
        ASSERT_EQ(browser.openedUrls.size(), 1);
        firstPage = FetchPage(browser.openedUrls.back());

        AddRecord(window, {"Bob", "Oak", "", ""});
        user::Click(window, IDC_FINISH);
        ChooseViewInBrowser(driver, window, [](QWidget* w) { user::Press(w, Qt::Key_F10, Qt::ShiftModifier); });
        ASSERT_EQ(browser.openedUrls.size(), 2);
        secondPage = FetchPage(browser.openedUrls.back());
    });
    ASSERT_EQ(browser.openedUrls.size(), 2);
    // The address is expected to use the loopback host, a port, a path segment of at least 22
    // URL-safe characters and db.htm.
    EXPECT_TRUE(QRegularExpression(R"(^http://127\.0\.0\.1:\d+/[A-Za-z0-9_-]{22,}/db\.htm$)")
                    .match(browser.openedUrls[0].toString())
                    .hasMatch())
        << browser.openedUrls[0].toString().toStdString();
    // The second View after another Finish must give the same address, served again by the same
    // server.
    EXPECT_EQ(browser.openedUrls[1], browser.openedUrls[0]);
    EXPECT_TRUE(firstPage.startsWith("HTTP/1.1 200")) << firstPage.left(100).toStdString();
    EXPECT_TRUE(firstPage.contains(kEmulationElement));
    EXPECT_TRUE(secondPage.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(driver.messages().empty());
}

TEST_F(ViewInBrowserTest, WithoutAPageSaysToPressFinishFirst)
{
    BrowserStandIn browser;
    Run([&](QWidget* window) {
        ChooseViewInBrowser(driver, window, [](QWidget* w) { user::Press(w, Qt::Key_F10, Qt::ShiftModifier); });
    });
    EXPECT_TRUE(browser.openedUrls.isEmpty());
    ASSERT_EQ(driver.messages().size(), 1u);
    EXPECT_EQ(driver.messages()[0].text,
              "There is no page to view yet. Press Finish first, then choose View in Browser again.");
    EXPECT_EQ(driver.messages()[0].caption, ApplicationTitle());
}

TEST_F(ViewInBrowserTest, BrowserThatCannotStartLeavesTheAddressToOpenByHand)
{
    // No handler, and no program to start a browser with.
    const QByteArray path = qgetenv("PATH");
    // PATH is set to the empty temporary folder, and no handler is installed, so no program can be
    // found to start a browser. The old PATH is restored after the session.
    qputenv("PATH", folder.Path().c_str());
    QByteArray page;
    Run([&](QWidget* window) {
        AddRecord(window, {"Ann", "Elm", "", ""});
        user::Click(window, IDC_FINISH);
        ChooseViewInBrowser(driver, window, [](QWidget* w) { user::Press(w, Qt::Key_Menu); });
        ASSERT_EQ(driver.messages().size(), 1u);
        // The message is the sentence, a newline, and then the address. section('\n', 1) keeps
        // everything after the first newline, which is the address.
        const QString address = driver.messages()[0].text.section('\n', 1);
        page = FetchPage(QUrl(address));
    });
    qputenv("PATH", path);
    ASSERT_EQ(driver.messages().size(), 1u);
    EXPECT_TRUE(QRegularExpression(
                    R"(^The browser could not be started\. Open this address in a browser:\nhttp://127\.0\.0\.1:\d+/[A-Za-z0-9_-]{22,}/db\.htm$)")
                    .match(driver.messages()[0].text)
                    .hasMatch())
        << driver.messages()[0].text.toStdString();
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(page.contains(kEmulationElement));
}

// With a record added after the last Finish, View in Browser asks which page to show.
struct UnpublishedViewCase
{
    const char* name;
    const char* answer;
    int pagesOpened;
    bool newRecordPublished;
};

void PrintTo(const UnpublishedViewCase& viewCase, std::ostream* out)
{
    *out << viewCase.name;
}

class UnpublishedViewTest : public ViewInBrowserTest, public testing::WithParamInterface<UnpublishedViewCase>
{
};

TEST_P(UnpublishedViewTest, AsksWhetherToFinishFirst)
{
    const UnpublishedViewCase& c = GetParam();
    BrowserStandIn browser;
    QByteArray page;
    // The preset answer is used for the question that View in Browser asks when the list has
    // unpublished changes.
    driver.OnQuestion(c.answer);
    Run([&](QWidget* window) {
        AddRecord(window, {"Ann", "Elm", "", ""});
        user::Click(window, IDC_FINISH);
        AddRecord(window, {"Bob", "Oak", "", ""});
        ChooseViewInBrowser(driver, window, [](QWidget* w) { user::Press(w, Qt::Key_F10, Qt::ShiftModifier); });
        if (!browser.openedUrls.isEmpty()) {
            // Resolving against ".../X/db.htm" gives ".../X/db.xml", the record file next to the
            // served page.
            const QUrl records = browser.openedUrls.back().resolved(QUrl(QStringLiteral("db.xml")));
            QTcpSocket socket;
            socket.connectToHost(records.host(), static_cast<quint16>(records.port()));
            socket.write("GET " + records.path().toLatin1() + " HTTP/1.1\r\nHost: " + records.authority().toLatin1() + "\r\n\r\n");
            EXPECT_TRUE(QTest::qWaitFor([&] {
                page += socket.readAll();
                return page.endsWith("</db>");
            }, 10'000));
        }
    });
    // A question about closing may follow; the first is this test's.
    ASSERT_FALSE(driver.questions().isEmpty());
    EXPECT_EQ(driver.questions()[0], "The list has changes that are not published yet; the browser shows the page of the last Finish.");
    EXPECT_EQ(browser.openedUrls.size(), c.pagesOpened);
    // Bob reaches the published db.xml only when the chosen answer finished before viewing.
    EXPECT_EQ(ReadFile(folder.Path() / "db.xml").find("Bob") != std::string::npos, c.newRecordPublished);
    // With Cancel nothing is opened, so no page was fetched to check.
    if (c.pagesOpened > 0)
        EXPECT_EQ(page.contains("<fld1>Bob</fld1>"), c.newRecordPublished);
}

INSTANTIATE_TEST_SUITE_P(Answers, UnpublishedViewTest,
                         testing::Values(UnpublishedViewCase{"FinishAndView", "&Finish and View", 1, true},
                                         UnpublishedViewCase{"ViewTheLastPublishedPage", "&View the Last Published Page", 1, false},
                                         UnpublishedViewCase{"Cancel", "Cancel", 0, false}),
                         [](const testing::TestParamInfo<UnpublishedViewCase>& info) { return info.param.name; });

// Opened on a folder, the window serves that folder, not the current one.
TEST(ViewInBrowserFolderTest, ServesTheFolderTheWindowWasOpenedOn)
{
    TemporaryCurrentFolder current;
    TemporaryFolder published;
    ASSERT_TRUE(Publish({{"Ann", "Elm", "", ""}}, {"Club", "Town", "", ""}, published.Path()).notWritten.empty());
    BrowserStandIn browser;
    ModalDriver driver;
    // The window opens on the published folder with its records and names already read, while the
    // current folder is a separate empty one.
    CTabloomDlg dialog(published.Path(), AlreadyRead({{{"Ann", "Elm", "", ""}}, {"Club", "Town", "", ""}}));
    QByteArray page;
    StartWithNames(driver, {"Club", "Town", "", ""});
    // The handler is keyed on the window title for that folder. Escape closes the window at the
    // end, which ends DoModal.
    driver.OnDialog(TitleOnFolder(published.Path()), [&](QWidget* window) {
        ChooseViewInBrowser(driver, window, [](QWidget* w) { user::RightClick(w); });
        if (!browser.openedUrls.isEmpty())
            page = FetchPage(browser.openedUrls.back());
        user::Press(window, Qt::Key_Escape);
    });
    dialog.DoModal();
    ASSERT_EQ(browser.openedUrls.size(), 1);
    // The page shows the category name Club from the published folder, so the folder served is the
    // one the window was opened on.
    EXPECT_TRUE(page.contains("VALUE=\"Club\"")) << page.left(200).toStdString();
    EXPECT_TRUE(driver.messages().empty());
    EXPECT_TRUE(std::filesystem::is_empty(current.Path()));
}

} // namespace

#include "view_in_browser_test.moc"
