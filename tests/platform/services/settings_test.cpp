/*
 * Checks how key = value text becomes a Settings, first through parseSettings on strings and then
 * through loadSettings on a real path. A field starts at its default and changes only when a line
 * gives it an acceptable value, so one bad line costs nothing but itself. The returned Settings
 * carries no sign of a refusal; that shows only in the log, which is why each case creates its
 * LogCapture before the call it watches.
 */
#include "platform/services/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/services/log.h"

namespace ls {
namespace {

TEST(Settings, DefaultsAreValidValues) {
    const Settings d;
    // Feeding the defaults back as a file must not be refused.
    const std::string text = "analytics_game_id = " + d.analyticsGameId +
                             "\nanalytics_game_key = " + d.analyticsGameKey +
                             "\nanalytics_api_key = " + d.analyticsApiKey +
                             "\nlink_site = " + d.linkSite + "\nlink_twitter = " + d.linkTwitter +
                             "\nlink_facebook = " + d.linkFacebook +
                             "\nframe_rate = " + std::to_string(d.frameRate) + "\n";
    LogCapture log;
    const Settings s = parseSettings(text, "settings.ini");
    // GoogleTest evaluates the streamed part only when the check fails, so lines[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    EXPECT_EQ(s.frameRate, 30);
    EXPECT_EQ(s.analyticsApiKey, d.analyticsApiKey);
    EXPECT_TRUE(s.saveDir.empty());
    EXPECT_TRUE(s.fontPath.empty());
}

TEST(Settings, OverridesCommentsAndBlankLines) {
    LogCapture log;
    // Covers the lenient side of the syntax: spaces around key and value are trimmed, a carriage
    // return before the newline is dropped, and a # starts a comment only at the head of a line.
    // In link_site the value keeps its own = and #, so the split is at the first = alone.
    const Settings s = parseSettings(
        "# the studio's own values\n"
        "\n"
        "   analytics_game_id=123456   \n"
        "analytics_game_key = 00ff00ff00ff00ff\r\n"
        "analytics_api_key = 0123456789abcdef0123456789abcd\n"
        "link_site = https://studio.example/path?a=1#top\n"
        "  # an indented comment\n"
        "frame_rate = 60\n"
        "save_dir = /srv/saves with spaces\n"
        "font_path = /usr/share/fonts/x.ttf\n",
        "s.ini");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(s.analyticsGameId, "123456");
    EXPECT_EQ(s.analyticsGameKey, "00ff00ff00ff00ff");
    EXPECT_EQ(s.analyticsApiKey, "0123456789abcdef0123456789abcd");
    EXPECT_EQ(s.linkSite, "https://studio.example/path?a=1#top");
    EXPECT_EQ(s.linkTwitter, Settings{}.linkTwitter);
    EXPECT_EQ(s.frameRate, 60);
    EXPECT_EQ(s.saveDir, "/srv/saves with spaces");
    EXPECT_EQ(s.fontPath, "/usr/share/fonts/x.ttf");
}

// Each bad line: one message naming file and line; the default stays.
TEST(Settings, BadLinesKeepTheDefaults) {
    // A null message means the wording is not compared; the count of lines and the file-and-line
    // prefix are still checked.
    struct Case {
        const char* line;
        const char* message;
    };
    // Several rows sit just outside a limit: 241 is one above the highest frame rate, and the
    // refused identifiers are one character short, one too long, or hold a letter of the wrong
    // kind or case.
    const Case cases[] = {
        {"just words", "settings: /cfg/settings.ini:2: expected key = value"},
        {"= 30", "settings: /cfg/settings.ini:2: expected key = value"},
        {"frame_rat = 30", "settings: /cfg/settings.ini:2: unknown setting \"frame_rat\""},
        {"frame_rate = 0", "settings: /cfg/settings.ini:2: frame_rate: expected a whole number of "
                           "ticks per second from 1 to 240; the default is kept"},
        {"frame_rate = 241", nullptr},
        {"frame_rate = 30fps", nullptr},
        {"frame_rate =", nullptr},
        {"analytics_game_id = 12345", "settings: /cfg/settings.ini:2: analytics_game_id: expected "
                                      "6 decimal digits; the default is kept"},
        {"analytics_game_id = 12a456", nullptr},
        {"analytics_game_key = 00FF00FF00FF00FF", nullptr},
        {"analytics_game_key = 00ff00ff00ff00f", nullptr},
        {"analytics_api_key = 0123456789abcdef0123456789abc", nullptr},
        {"analytics_api_key = 0123456789abcdef0123456789abcdg", nullptr},
        {"link_site = javascript:alert(1)", "settings: /cfg/settings.ini:2: link_site: expected an "
                                            "http:// or https:// address; the default is kept"},
        {"link_twitter = file:///etc/passwd", nullptr},
        {"link_facebook = https://a b.example/", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        const Settings s = parseSettings(std::string("# first\n") + c.line + "\nframe_rate = 50\n",
                                         "/cfg/settings.ini");
        ASSERT_EQ(log.lines.size(), 1u);
        if (c.message) {
            EXPECT_EQ(log.lines[0], c.message);
        }
        EXPECT_EQ(log.lines[0].rfind("settings: /cfg/settings.ini:2: ", 0), 0u) << log.lines[0];
        EXPECT_EQ(s.frameRate, 50);  // the lines after a bad one still count
        const Settings d;
        EXPECT_EQ(s.analyticsGameId, d.analyticsGameId);
        EXPECT_EQ(s.analyticsGameKey, d.analyticsGameKey);
        EXPECT_EQ(s.analyticsApiKey, d.analyticsApiKey);
        EXPECT_EQ(s.linkSite, d.linkSite);
        EXPECT_EQ(s.linkTwitter, d.linkTwitter);
        EXPECT_EQ(s.linkFacebook, d.linkFacebook);
    }
}

TEST(Settings, LoadsFromAFile) {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array, not
    // a pointer to a literal.
    char tmpl[] = "/tmp/ls_settings_XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    const std::string path = (dir / "settings.ini").string();
    {
        LogCapture log;
        EXPECT_EQ(loadSettings(path).frameRate, 30);  // missing: defaults, silently
        EXPECT_TRUE(log.lines.empty());
        // Unlike a missing file, a path that exists but cannot be read as a file is reported, with
        // the defaults still returned.
        EXPECT_EQ(loadSettings(dir.string()).frameRate, 30);  // a directory
        EXPECT_EQ(log.lines.size(), 1u);
    }
    std::ofstream(path) << "frame_rate = 24\nnonsense\n";
    LogCapture log;
    EXPECT_EQ(loadSettings(path).frameRate, 24);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "settings: " + path + ":2: expected key = value");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ls
