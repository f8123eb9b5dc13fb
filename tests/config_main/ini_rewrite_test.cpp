// The settings file is rewritten as the profile writes would leave it, keeping every other byte.
#include <gtest/gtest.h>

#include "config/ini_rewrite.h"

namespace {

// Bytes 0-255 as the characters 0-255: enough to see which bytes are kept.
const AnsiCodec kLatin1{
    [](std::string_view bytes) {
        std::wstring text;
        // The step through unsigned char matters where char is signed: byte E9 would otherwise
        // widen to FFE9 instead of 00E9, and the byte could not be written back.
        for (char c : bytes)
            text += static_cast<wchar_t>(static_cast<unsigned char>(c));
        return text;
    },
    [](std::wstring_view text) {
        std::string bytes;
        // Characters from 256 up have no byte here and turn into "?", so text that wrongly went
        // through this codec shows up in a comparison.
        for (wchar_t c : text)
            bytes += static_cast<char>(c < 256 ? c : '?');
        return bytes;
    },
};

const std::wstring kSection = L"OstrinVadavuvu_v5";

std::string Rewrite(const std::string& bytes, const std::vector<IniKeyValue>& values)
{
    return RewriteIniBytes(bytes, kSection, values, kLatin1);
}

// Writes each character's low byte first, as UTF-16 little endian does. It adds no byte order
// mark; the caller puts FF FE in front.
std::string Utf16(const std::wstring& text)
{
    std::string bytes;
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

TEST(IniRewrite, ReplacesInPlaceAppendsAtTheSectionEndAndKeepsEverythingElse)
{
    // In the third case the section is found although its case differs, and only the first
    // matching key in it is rewritten: "  EnLabel =9" becomes "EnLabel=1", with the file's
    // spelling kept and the spaces dropped. The later enLabel=8 and the enLabel=7 in [Other] stay.
    // New keys go in after the section's last key, so the blank line before the next header keeps
    // its place.
    struct Case {
        const char* name;
        std::string before;
        std::vector<IniKeyValue> values;
        std::string after;
    } cases[] = {
        {"no file yet", "", {{L"iLanguage", L"0"}, {L"wstrOstrin", L"a.exe"}},
         "[OstrinVadavuvu_v5]\r\niLanguage=0\r\nwstrOstrin=a.exe\r\n"},
        {"replaced where they stand, new keys after the last key, in the order given",
         "[OstrinVadavuvu_v5]\r\nenLabel=0\r\niLanguage=1\r\n\r\n[Other]\r\nx=1\r\n",
         {{L"iLanguage", L"0"}, {L"enPetInfo", L"1"}, {L"enLabel", L"1"}, {L"enNoZip", L"0"}},
         "[OstrinVadavuvu_v5]\r\nenLabel=1\r\niLanguage=0\r\nenPetInfo=1\r\nenNoZip=0\r\n\r\n[Other]\r\nx=1\r\n"},
        {"other sections, the library's font keys, unknown keys, comments and odd bytes kept",
         "; note \xE9\r\n[Other]\nenLabel=7\n[ostrinvadavuvu_V5]\r\nlfFaceName=MS \x82\xA0\r\nunknown = 3 \r\n"
         "  EnLabel =9\r\nenLabel=8\r\n",
         {{L"enLabel", L"1"}},
         "; note \xE9\r\n[Other]\nenLabel=7\n[ostrinvadavuvu_V5]\r\nlfFaceName=MS \x82\xA0\r\nunknown = 3 \r\n"
         "EnLabel=1\r\nenLabel=8\r\n"},
        {"missing section appended after a last line without a line end", "[Other]\r\nx=1",
         {{L"enLabel", L"0"}}, "[Other]\r\nx=1\r\n[OstrinVadavuvu_v5]\r\nenLabel=0\r\n"},
        {"a key written twice keeps the last value", "[OstrinVadavuvu_v5]\r\n",
         {{L"iStockMK", L"1"}, {L"iStockMK", L"3"}}, "[OstrinVadavuvu_v5]\r\niStockMK=3\r\n"},
        {"empty value; an empty section gets its keys right after its header",
         "[OstrinVadavuvu_v5]\r\n\r\n[B]\r\n", {{L"wstrOstrin", L""}},
         "[OstrinVadavuvu_v5]\r\nwstrOstrin=\r\n\r\n[B]\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rewrite(c.before, c.values), c.after);
    }
}

TEST(IniRewrite, Utf16FileStaysUtf16WithItsMark)
{
    // The mark marks the file as UTF-16. The Japanese value and the font name would become "?"
    // through kLatin1, so an exact match shows that neither was passed through the single-byte
    // codec.
    std::string before = "\xFF\xFE" + Utf16(L"[OstrinVadavuvu_v5]\r\nwstrOstrin=old.exe\r\n[X]\r\nlfFaceName=メイリオ\r\n");
    std::string after = Rewrite(before, {{L"wstrOstrin", L"オストリン.exe"}, {L"iLanguage", L"1"}});
    EXPECT_EQ(after, "\xFF\xFE" + Utf16(L"[OstrinVadavuvu_v5]\r\nwstrOstrin=オストリン.exe\r\niLanguage=1\r\n"
                                        L"[X]\r\nlfFaceName=メイリオ\r\n"));
}

TEST(IniRewrite, PlanMarksOnlyTheLinesItChanges)
{
    // Five lines go in and six come out, the extra one being the new enNoZip key.
    std::vector<IniOutputLine> plan =
        PlanIniRewrite({L"[a]", L"k=1", L"[OstrinVadavuvu_v5]", L"enLabel=0", L"[b]"}, kSection,
                       {{L"enLabel", L"0"}, {L"enNoZip", L"1"}});
    // Fatal on purpose, because the checks below index into the plan and would read past its end
    // if it were shorter.
    ASSERT_EQ(plan.size(), 6u);
    EXPECT_FALSE(plan[0].changed);
    EXPECT_FALSE(plan[1].changed);
    // enLabel is set to the value it already had and is still marked: a line counts as changed
    // because it was written, not because its text differs.
    EXPECT_TRUE(plan[3].changed);
    EXPECT_EQ(plan[3].source, 3);
    // A source of -1 marks an added line with no original. The lines after it keep their old
    // index, so "[b]" is at 5 in the plan but has source 4.
    EXPECT_EQ(plan[4].source, -1);
    EXPECT_EQ(plan[4].text, L"enNoZip=1");
    EXPECT_EQ(plan[5].source, 4);
}

} // namespace
