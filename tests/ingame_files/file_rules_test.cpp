// What the file detours decide, as values: watched names, the config.txt patch, the music-list
// cursor, the error suffix and the save folder of a path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ingame/files/file_rules.h"

// Two questions are kept apart. IsWatchedName compares the whole last part of the path in any
// case; TrackKindFor then decides, by exact case, access and the music setting, whether the open
// file is followed. A name can therefore be watched and still give kTrackNone, as CONFIG.TXT does.
TEST(WatchedNames, LastPartInAnyCaseThenTheCaseSensitiveTracking)
{
    struct Case {
        const wchar_t* name;
        bool watched;
        TrackKind kindRead;      // opened for reading, music list replaced
        TrackKind kindNoReplace; // opened for reading, music list not replaced
    };
    const Case cases[] = {
        {L"config.txt", true, kTrackConfig, kTrackConfig},
        {L".\\config.txt", true, kTrackConfig, kTrackConfig},
        {L"C:\\Game\\CONFIG.TXT", true, kTrackNone, kTrackNone}, // watched, but not the game's exact name
        {L"Config.txt", true, kTrackNone, kTrackNone},
        {L"user_config.txt", false, kTrackNone, kTrackNone},
        {L"x\\user_config.txt\\config.txt", true, kTrackNone, kTrackNone},
        {L"musiclist.txt", true, kTrackMusicList, kTrackNone},
        {L"data\\MusicList.txt", true, kTrackNone, kTrackNone},
        {L"Qvt_musiclist.txt", false, kTrackNone, kTrackNone},
        {L"save\\sav_Foo\\adata.s1", true, kTrackNone, kTrackNone},
        {L"save\\sav_Foo\\ADATA.S1", true, kTrackNone, kTrackNone},
        {L"error.txt", true, kTrackNone, kTrackNone},
        {L"config.txt.bak", false, kTrackNone, kTrackNone},
        {L"", false, kTrackNone, kTrackNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(std::wcslen(c.name)) << " chars, case " << (&c - cases));
        EXPECT_EQ(IsWatchedName(c.name), c.watched);
        // TrackKindFor is asked only about watched names, so the kinds given in the unwatched rows
        // are never compared.
        if (!c.watched)
            continue;
        EXPECT_EQ(TrackKindFor(c.name, kAccessRead, true), c.kindRead);
        EXPECT_EQ(TrackKindFor(c.name, kAccessRead, false), c.kindNoReplace);
    }
    // config.txt is followed for writing too, since the user's digit has to be put back then. The
    // music list is followed only when read.
    EXPECT_EQ(TrackKindFor(L"config.txt", kAccessWrite, true), kTrackConfig);
    EXPECT_EQ(TrackKindFor(L"config.txt", 0, true), kTrackNone) << "neither read nor write";
    EXPECT_EQ(TrackKindFor(L"musiclist.txt", kAccessWrite, true), kTrackNone);
    EXPECT_TRUE(IsErrorFileOpen(L"C:\\Game\\Error.TXT", kAccessWrite));
    EXPECT_FALSE(IsErrorFileOpen(L"error.txt", kAccessRead));
}

namespace {
// The patch as the detour applies it, on a copy of `text` of `bytes` bytes.
struct Patched {
    int language;
    bool found;
    long digit;
};
// The text is first cut at its first zero byte, and both lookups get that shorter length, so
// neither can match anything behind the zero.
Patched Inspect(const std::string& text)
{
    Patched p{};
    size_t length = TextLength(text.data(), text.size());
    p.language = ConfigGameLanguage(text.data(), length, p.found);
    p.digit = AutoNumlockDigitOffset(text.data(), length);
    return p;
}
} // namespace

// The key may be in any case, but its quoted value must stand on the same line. The file's "1"
// gives language 0 and "0" gives 1.
TEST(ConfigText, LanguageAndAutoNumlockOnTheirOwnLine)
{
    struct Case {
        std::string text;
        bool found;
        int language; // -1: none named
        long digit;   // offset of the autoNumlock digit, -1 none
    };
    // Offsets count from the start of the text. In the first row "language.", a tab, "1" in quotes
    // and the line end take 9 + 1 + 3 + 2 = 15 bytes; "autoNumlock.", a tab and a quote take 14
    // more, so the digit is at 29. In the row with "x" and "3" the quoted letter is passed over
    // and the digit is at 18. The row with a zero byte gives its length, 15, because a plain
    // literal would end at that zero.
    const Case cases[] = {
        {"language.\t\"1\"\r\nautoNumlock.\t\"1\"\r\n", true, 0, 29},
        {"language.\t\"0\"\r\n", true, 1, -1},
        {"LANGUAGE.  \"0\"\n", true, 1, -1},
        {"language.\t\"2\" \"1\"\n", true, 0, -1},               // the first of "0" or "1"
        {"language.\t\r\n\"0\"\n", true, -1, -1},                // the value must be on its line
        {"language.\t1\n", true, -1, -1},                         // not quoted
        {"language.\t\"1", true, -1, -1},                         // cut short
        {"langauge.\t\"1\"\n", false, -1, -1},
        {std::string("language.\t\"1\0\"\n", 15), true, -1, -1}, // text ends at the first zero
        {"autonumlock.\t\"7\"\n", false, -1, 14},
        {"autoNumlock.\t\"x\" \"3\"\r\n", false, -1, 18},
        {"autoNumlock.\r\n\"1\"\r\n", false, -1, -1},
        {"\x82\x61utoNumlock.\t\"1\"\n", false, -1, -1}, // "aut..." after a Shift-JIS lead byte is no match
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Patched p = Inspect(c.text);
        EXPECT_EQ(p.found, c.found);
        EXPECT_EQ(p.language, c.language);
        EXPECT_EQ(p.digit, c.digit);
    }
}

// The text is 16 bytes long: "xx " 3, "language." 9, the tab 1 and the quoted digit 3. Each length
// cuts it at a different place: 11 loses the key's dot, 15 loses the closing quote, and 16 is
// complete.
TEST(ConfigText, TheBufferIsBoundedByTheBytesRead)
{
    const char text[] = "xx language.\t\"0\"";
    bool found = false;
    EXPECT_EQ(ConfigGameLanguage(text, TextLength(text, 11), found), -1);
    EXPECT_FALSE(found) << "\"language.\" itself runs past the bytes read";
    EXPECT_EQ(ConfigGameLanguage(text, TextLength(text, 15), found), -1) << "the closing quote is past the end";
    EXPECT_TRUE(found);
    EXPECT_EQ(ConfigGameLanguage(text, TextLength(text, 16), found), 1);
    // The text searched is shorter than the words looked for, so the search must give up and not
    // read past the 3 bytes.
    EXPECT_EQ(FindNoCase(text, 3, "xx language."), -1);
    EXPECT_EQ(FindNoCase(nullptr, 0, "a"), -1);
    EXPECT_EQ(TextLength(nullptr, 5), 0u);
}

// The cursor moves by the bytes handed out, not by those asked for: 4 of 10, then 6 for a request
// of 16, then none. Staying at 10 is what makes every later read report the end of the file.
TEST(MusicListCursor, ReadsGetWhatIsLeftAndNoMore)
{
    const char data[] = "0123456789";
    size_t cursor = 0;
    char out[16] = {};
    EXPECT_EQ(TakeFromCursor(data, 10, cursor, out, 4), 4u);
    EXPECT_EQ(std::string(out, 4), "0123");
    EXPECT_EQ(TakeFromCursor(data, 10, cursor, out, 16), 6u);
    EXPECT_EQ(std::string(out, 6), "456789");
    EXPECT_EQ(cursor, 10u);
    EXPECT_EQ(TakeFromCursor(data, 10, cursor, out, 16), 0u);
    EXPECT_EQ(TakeFromCursor(nullptr, 10, cursor, out, 16), 0u);
}

// The returned length leaves out the closing zero, so a buffer of 256 bytes holds at most 255 of
// text.
TEST(ErrorSuffix, BothLanguagesAndCappedAt255Bytes)
{
    char out[256];
    size_t n = FormatErrorSuffix(0, "[Apr 20, 2024]", out);
    EXPECT_EQ(std::string(out, n), "\r\n\r\nThis error occurred during running Ostrin Dazurivo [Apr 20, 2024].");
    n = FormatErrorSuffix(1, "[2024/04/20]", out);
    // このエラーはOstrin Dazurivo [2024/04/20]を実行中に発生しました。
    EXPECT_EQ(std::string(out, n), "\r\n\r\n\x82\xB1\x82\xCC\x83\x47\x83\x89\x81\x5B\x82\xCD"
                                   "Ostrin Dazurivo [2024/04/20]"
                                   "\x82\xF0\x8E\xC0\x8D\x73\x92\x86\x82\xC9\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5"
                                   "\x82\xBD\x81\x42");
    // The label alone is longer than the buffer, so the text has to be cut inside it. Checking
    // strlen as well shows that the cut text still ends in a zero.
    std::string label(400, 'L');
    n = FormatErrorSuffix(0, label.c_str(), out);
    EXPECT_EQ(n, 255u);
    EXPECT_EQ(std::strlen(out), 255u);
}

// The last part must be exactly adata.s1 in any case, so xadata.s1 and sav_adata.s1 do not count.
// The name returned is the folder directly above the file, even when "sav_" stands further up:
// sav_old\Foo gives Foo.
TEST(SaveFolders, TheFirstFileOfASaveFolderNamesIt)
{
    struct Case {
        const wchar_t* path;
        bool save;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {L"C:\\Game\\save\\sav_Foo\\adata.s1", true, L"sav_Foo"},
        {L"C:\\Game\\save\\SAV_Foo\\ADATA.S1", true, L"SAV_Foo"},
        {L"C:\\Game\\sav_old\\Foo\\adata.s1", true, L"Foo"}, // "sav_" anywhere in the folder's path
        {L"C:\\Game\\save\\Foo\\adata.s1", false, L""},
        {L"C:\\Game\\save\\sav_Foo\\cdata.s1", false, L""},
        {L"C:\\Game\\save\\sav_Foo\\xadata.s1", false, L""},
        {L"C:\\sav_adata.s1", false, L""},
        {L"adata.s1", false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        std::wstring_view folder;
        EXPECT_EQ(SaveFolderNameOf(c.path, folder), c.save);
        // For a path that is no save only the false result is promised, so the folder is not
        // looked at.
        if (c.save) {
            EXPECT_EQ(std::wstring(folder), c.folder);
        }
    }
}
