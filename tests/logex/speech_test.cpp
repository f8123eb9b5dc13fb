// The speech program's command line: the text stays one argument whatever it holds, the line is
// bounded, and the program started is always the one named by its path.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "launcher/speech.h"
#include "talk_log.h"
#include "tests/support/test_support.h"

namespace {

// Splits by CommandLineToArgvW, the shell's own rules. A failed split gives an empty list; the
// arguments lie in one block, so a single LocalFree, which accepts null, releases them all.
std::vector<std::wstring> ShellSplit(const std::wstring& commandLine)
{
    int count = 0;
    wchar_t** args = CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::wstring> result;
    for (int i = 0; args && i < count; ++i)
        result.push_back(args[i]);
    LocalFree(args);
    return result;
}

// Backslashes count as escapes only before a quote, so the texts place them inside, at the end and
// before quotes. A text ending in one backslash is the telling case: unless it is doubled, it
// escapes the closing quote and the argument does not end there.
const std::vector<std::wstring>& HostileTexts()
{
    static const std::vector<std::wstring> texts = {
        L"The door opens.",
        L"",
        L"say \"hi\"",
        L"\"",
        L"\"\"\"",
        L"back\\slash",
        L"ends with backslash\\",
        L"ends with two\\\\",
        L"\\\"",
        L"\\\\\"x",
        L"a & b | c % d %PATH% ^ < > ( )",
        L"\" & calc.exe & \"",
        L"\\\" & calc.exe & \\\"",
        L"line1\nline2\r\nline3",
        L"tab\there",
        L"  leading and trailing  ",
        L"[12] 東の扉が開いた。「こんにちは」",
        L"C:\\Windows\\System32\\",
    };
    return texts;
}

TEST(SpeechCommandLine, TextStaysOneArgument)
{
    for (const std::wstring& text : HostileTexts()) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::wstring line = BuildSpeechCommandLine(text);
        // rfind from position 0 tests only the start. The leading space lets the line be put
        // straight after a program name; the quote is there for an empty text too, which must
        // still arrive as a third argument.
        EXPECT_EQ(line.rfind(L" /Talk \"", 0), 0u);
        std::vector<std::wstring> args = ShellSplit(L"RemoteTalk.exe" + line);
        ASSERT_EQ(args.size(), 3u);
        EXPECT_EQ(args[1], L"/Talk");
        EXPECT_EQ(args[2], text);
    }
}

TEST(SpeechCommandLine, BoundedAndNeverCutInsideAnEscape)
{
    // Escaping lengthens quotes and, before a quote, backslashes: 2045 quotes take 4090
    // characters, so the cut falls in the middle of text made up of escapes.
    std::vector<std::wstring> texts = {
        std::wstring(2045, L'x'),
        std::wstring(2045, L'"'),
        std::wstring(2045, L'\\'),
        std::wstring(2030, L'x') + std::wstring(40, L'\\') + L"\"",
    };
    std::wstring mixed;
    while (mixed.size() < 2045)
        mixed += L"a\\\"b\\\\";
    texts.push_back(mixed);
    for (const std::wstring& text : texts) {
        std::wstring line = BuildSpeechCommandLine(text);
        // One place of the limit is kept for the terminator.
        EXPECT_LE(line.size(), kSpeechCommandLineChars - 1);
        EXPECT_GE(line.size(), kSpeechCommandLineChars - 1 - 60); // cut near the limit, not far before it
        std::vector<std::wstring> args = ShellSplit(L"RemoteTalk.exe" + line);
        ASSERT_EQ(args.size(), 3u);
        // What is spoken is the start of the text, unchanged.
        EXPECT_EQ(text.compare(0, args[2].size(), args[2]), 0);
        // An empty argument would pass the comparison above as well, so it is ruled out here.
        EXPECT_FALSE(args[2].empty());
    }
    // An embedded terminator ends the text.
    std::wstring withNul = std::wstring(L"before") + L'\0' + L"after";
    EXPECT_EQ(ShellSplit(L"p" + BuildSpeechCommandLine(withNul))[2], L"before");
}

class SpeechProgramTest : public testing::Test {
protected:
    qvt_test::TempDir dir{L"speech"};
    // Uses dir, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::wstring program = dir / L"RemoteTalk.exe";
    void SetUp() override
    {
        ASSERT_TRUE(CopyFileW((qvt_test::BuildDir() + L"\\tests\\logex\\fakes\\RemoteTalk.exe").c_str(),
                              program.c_str(), FALSE));
    }
};

TEST_F(SpeechProgramTest, HostileTextsReachTheProgramAsOneArgumentAndStartNothingElse)
{
    const std::vector<std::wstring>& texts = HostileTexts();
    for (const std::wstring& text : texts)
        ASSERT_TRUE(StartSpeechProgram(program, text));
    std::vector<TalkRecord> records = WaitForTalkRecords(dir / L"RemoteTalk.log", texts.size());
    ASSERT_EQ(records.size(), texts.size());
    // The copies run side by side; compare without order.
    std::vector<std::wstring> spokenByShell, spokenByRuntime;
    for (const TalkRecord& record : records) {
        EXPECT_EQ(record.commandLine.rfind(L" /Talk \"", 0), 0u) << testing::PrintToString(record.commandLine);
        // Checked first because size() - 2 would wrap around for a shorter list. Counting from the
        // end makes the checks independent of the program name in front.
        ASSERT_GE(record.shellArgs.size(), 2u);
        ASSERT_GE(record.crtArgs.size(), 2u);
        EXPECT_EQ(record.shellArgs[record.shellArgs.size() - 2], L"/Talk");
        EXPECT_EQ(record.crtArgs[record.crtArgs.size() - 2], L"/Talk");
        spokenByShell.push_back(record.shellArgs.back());
        spokenByRuntime.push_back(record.crtArgs.back());
    }
    std::vector<std::wstring> expected = texts;
    // Sorting both sides compares the texts with their counts, so a text spoken twice or lost
    // shows up.
    std::sort(expected.begin(), expected.end());
    std::sort(spokenByShell.begin(), spokenByShell.end());
    std::sort(spokenByRuntime.begin(), spokenByRuntime.end());
    EXPECT_EQ(spokenByShell, expected);
    EXPECT_EQ(spokenByRuntime, expected);
    // "calc.exe" and the like stayed words of the text: no other file appeared in the folder.
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW((dir / L"*").c_str(), &found);
    std::vector<std::wstring> names;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (found.cFileName[0] != L'.')
                names.push_back(found.cFileName);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    std::sort(names.begin(), names.end());
    // The program and the log it writes are all the folder may hold; a shell acting on the > in
    // one of the texts could have left a further file.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"RemoteTalk.exe", L"RemoteTalk.log"}));
}

TEST_F(SpeechProgramTest, MissingProgramIsAFailureNotACrash)
{
    EXPECT_FALSE(StartSpeechProgram(dir / L"Missing.exe", L"hello"));
}

} // namespace
