/*
 * Sends message boxes to an installed sink or, without one, to Windows. The two formatting
 * functions build their text first and then take the same route, so a sink sees them too. The sink
 * is one plain global without a lock, shared by all threads.
 */
#include "common/message_box.h"

#include <string>

#include "common/format.h"
#include "common/text_convert.h"
#include "common/texts.h"

namespace {
MessageBoxSink g_sink = nullptr;
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink)
{
    MessageBoxSink previous = g_sink;
    g_sink = sink;
    return previous;
}

int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    if (g_sink)
        return g_sink(owner, text, caption, type);
    return MessageBoxW(owner, text, caption, type);
}

int ShowMessageBoxA(HWND owner, const char* text, const char* caption, UINT type)
{
    if (g_sink) {
        std::wstring wideText = AnsiToWide(text ? text : "");
        std::wstring wideCaption = AnsiToWide(caption ? caption : "");
        // A null caption is passed on as null, because MessageBoxW gives it a meaning of its own
        // (the default title); a null text becomes an empty one.
        return g_sink(owner, wideText.c_str(), caption ? wideCaption.c_str() : nullptr, type);
    }
    return MessageBoxA(owner, text, caption, type);
}

namespace {
constexpr size_t kMessageChars = 1023;
}

void ShowWarning(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = FormatWV(kMessageChars, format, args);
    va_end(args);
    ShowMessageBox(nullptr, text.c_str(), texts::ErrorCaption.Current().c_str(), MB_OK | MB_ICONWARNING);
}

void ShowFatalError(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = FormatWV(kMessageChars, format, args);
    va_end(args);
    ShowMessageBox(nullptr, text.c_str(), texts::ErrorCaption.Current().c_str(), MB_OK | MB_ICONERROR);
    // Runs even when a sink answered the box, so a sink that returns does not keep the process
    // alive.
    ExitProcess(0);
}
