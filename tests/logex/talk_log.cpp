/*
 * Turns a tab-separated log, one record per line, into records, and polls it until enough have
 * arrived. Each poll parses the whole file afresh, so nothing is kept between calls. Lines are
 * split on raw tabs before fields are unescaped, so an escaped tab or newline cannot break a
 * record apart.
 */
#include "talk_log.h"

#include <windows.h>

#include <cstdlib>

#include "common/text_convert.h"
#include "tests/support/test_support.h"

namespace {

std::wstring Unescape(const std::string& field)
{
    std::wstring text = Utf8ToWide(field);
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Consuming the escaped character here makes an escaped backslash followed by t yield
        // those two characters, not a tab.
        wchar_t next = text[++i];
        out += next == L't' ? L'\t' : next == L'n' ? L'\n' : next == L'r' ? L'\r' : next;
    }
    return out;
}

} // namespace

std::vector<TalkRecord> ReadTalkLog(const std::wstring& path)
{
    std::vector<TalkRecord> records;
    std::string bytes;
    if (!qvt_test::ReadFileBytes(path, bytes))
        return records;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            break; // a record still being written
        std::vector<std::string> fields;
        size_t pos = start;
        for (;;) {
            size_t tab = bytes.find('\t', pos);
            // A tab past this line's end belongs to a later record.
            if (tab == std::string::npos || tab > end) {
                fields.push_back(bytes.substr(pos, end - pos));
                break;
            }
            fields.push_back(bytes.substr(pos, tab - pos));
            pos = tab + 1;
        }
        TalkRecord record;
        size_t i = 0;
        auto next = [&]() { return i < fields.size() ? fields[i++] : std::string(); };
        if (next() == "cmd") {
            record.commandLine = Unescape(next());
            // Each list is a count followed by its items: 2, a, b, 1, a gives shellArgs {a, b} and
            // crtArgs {a}.
            for (std::vector<std::wstring>* list : {&record.shellArgs, &record.crtArgs}) {
                int count = std::atoi(next().c_str());
                for (int k = 0; k < count; ++k)
                    list->push_back(Unescape(next()));
            }
        }
        records.push_back(std::move(record));
        start = end + 1;
    }
    return records;
}

std::vector<TalkRecord> WaitForTalkRecords(const std::wstring& path, size_t count, unsigned timeoutMs)
{
    DWORD begin = GetTickCount();
    for (;;) {
        std::vector<TalkRecord> records = ReadTalkLog(path);
        // Unsigned subtraction survives a tick count wrap; after a timeout the result may hold
        // fewer than count records.
        if (records.size() >= count || GetTickCount() - begin > timeoutMs)
            return records;
        Sleep(20);
    }
}
