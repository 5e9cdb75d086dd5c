/*
 * Checks that web addresses are told apart from other strings, that the first exit request sticks,
 * and that a recorded view is logged without its key. Recording doubles keep what they were asked
 * to do and a LogCapture keeps the log lines, so a test can compare the action with what was
 * written.
 */
#include "platform/services/system.h"

#include <gtest/gtest.h>

#include "platform/services/log.h"

namespace ls {
namespace {

TEST(Links, OnlyWebAddressesOpen) {
    struct Case { const char* url; bool web; };
    // The scheme matches in either case, something must follow the slashes, and a space or line
    // break refuses even an otherwise good address.
    const Case cases[] = {
        {"https://longshot.example/", true}, {"http://a.example/x?y=1#z", true},
        {"HTTPS://A.EXAMPLE/", true},        {"https://", false},
        {"file:///etc/passwd", false},       {"javascript:alert(1)", false},
        {"-e https://x.example", false},     {"https://x.example/ --flag", false},
        {"https://x.example/\n", false},     {"", false},
        {"ftp://x.example/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWebAddress(c.url), c.web) << c.url;

    RecordingLinks links;
    LogCapture log;
    EXPECT_TRUE(links.open("https://longshot.example/"));
    EXPECT_FALSE(links.open("file:///etc/passwd"));
    EXPECT_EQ(links.opened, (std::vector<std::string>{"https://longshot.example/"}));
    // Two opens leave one line between them; the capture has to exist before both for this count
    // to hold.
    ASSERT_EQ(log.lines.size(), 1u);

    SystemLinks system;  // refuses before starting anything
    EXPECT_FALSE(system.open("file:///etc/passwd"));
}

TEST(Exit, FirstRequestWins) {
    ExitFlag exit;
    EXPECT_FALSE(exit.requested);
    exit.requestExit(0);
    exit.requestExit(3);
    EXPECT_TRUE(exit.requested);
    EXPECT_EQ(exit.code, 0);
}

TEST(Analytics, RecordsTheViewAndNeverLogsTheKey) {
    RecordingAnalytics analytics;
    LogCapture log;
    const std::string key = "0123456789abcdef0123456789abcd";
    analytics.recordView("418302", "5f2736f2f11f6abf", key, "longshot headless");
    ASSERT_EQ(analytics.views.size(), 1u);
    EXPECT_EQ(analytics.views[0].apiKey, key);
    EXPECT_EQ(analytics.views[0].loaderInfo, "longshot headless");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].find(key), std::string::npos);
    EXPECT_NE(log.lines[0].find("418302"), std::string::npos);
}

}  // namespace
}  // namespace ls
