/*
 * Checks the scenario parser on mixed line endings and indentation, and the escape functions on
 * complete, malformed and binary input.
 */
#include <gtest/gtest.h>

#include "tests/hostgame/scenario.h"

namespace {

TEST(Scenario, SplitsCommandsWordsAndRawRest)
{
    auto lines = ParseScenario("# comment\r\n\r\n  window Ostrin ver 1.22\r\ntext 10 41  two  blanks\n\tpump 50");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].command, "window");
    EXPECT_EQ(RestAfterWords(lines[0], 0), "Ostrin ver 1.22");
    EXPECT_EQ(lines[1].command, "text");
    EXPECT_EQ(WordInt(lines[1], 0), 10);
    EXPECT_EQ(WordInt(lines[1], 1), 41);
    EXPECT_EQ(RestAfterWords(lines[1], 2), " two  blanks"); // only the one separating blank goes
    EXPECT_EQ(lines[2].command, "pump");
    EXPECT_EQ(WordInt(lines[2], 0), 50);
    EXPECT_EQ(WordInt(lines[2], 5, -7), -7);
}

TEST(Scenario, EscapesRoundTrip)
{
    struct Case {
        std::string written;
        // A std::string, because the last case starts with a NUL byte that would end a C string.
        std::string bytes;
    } cases[] = {
        {"plain", "plain"},
        {"\\x82\\xA0", "\x82\xA0"},
        {"a\\\\b", "a\\b"},
        {"\\x4", "\\x4"},  // too short: kept as written
        {"\\xZZ", "\\xZZ"}, // not hex: kept as written
        {"\\x00end", std::string("\0end", 4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeEscapes(c.written), c.bytes) << c.written;
    EXPECT_EQ(EscapeBytes(std::string("A\\\x82\n", 4)), "A\\x5C\\x82\\x0A");
}

} // namespace
