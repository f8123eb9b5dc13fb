#pragma once
// A line log shared by the probe and the watchdog: UTF-8 lines, flushed at once, so a test reads
// everything written up to the moment it looks.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>

class LineLog {
public:
    explicit LineLog(const wchar_t* path) : file_(_wfopen(path, L"wb")) {}
    ~LineLog()
    {
        if (file_)
            fclose(file_);
    }
    LineLog(const LineLog&) = delete;
    LineLog& operator=(const LineLog&) = delete;

    void Line(const char* format, ...)
    {
        if (!file_)
            return;
        va_list args;
        va_start(args, format);
        vfprintf(file_, format, args);
        va_end(args);
        fputc('\n', file_);
        fflush(file_);
    }

private:
    FILE* file_;
};

inline std::string ToUtf8(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

inline std::string HexBytes(const void* data, size_t size)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    auto bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// Signals a named event that the starter waits on (nothing when the name is empty).
inline void SignalReady(const std::wstring& eventName)
{
    if (eventName.empty())
        return;
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName.c_str());
    if (event) {
        SetEvent(event);
        CloseHandle(event);
    }
}
