#include "common/settings_store.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "common/format.h"
#include "common/message_box.h"
#include "common/texts.h"

CSettingsStore Settings;

namespace {

constexpr size_t kLocationChars = 259;
const TextPair kCannotReloadUnknownItem{L"Cannot reload unknown item", L"未知の項目をリロードしようとしました。"};

// Under Wine a profile read leaves a parsed copy of the file on the process heap (some 160 small
// blocks for a full settings file), and in the game that heap is the game's own: its allocations
// measured slower beside the copy. The copy is dropped after each read (the next read parses the few
// kilobytes again); on Windows the same call only flushes the system's own cache.
void DropCachedProfile(const std::wstring& path)
{
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
}

std::wstring ReadProfileText(const std::wstring& section, const wchar_t* key, const std::wstring& path)
{
    wchar_t buffer[kSettingTextChars + 1] = {};
    GetPrivateProfileStringW(section.c_str(), key, L"", buffer, static_cast<DWORD>(kSettingTextChars + 1),
                             path.c_str());
    DropCachedProfile(path);
    buffer[kSettingTextChars] = L'\0';
    return buffer;
}

// Profile integer: a missing key or an empty value gives the default.
int ProfileIntegerFromText(const std::wstring& key, const std::wstring& text, int defaultValue)
{
    if (text.empty())
        return defaultValue;
    return KindOfSettingKey(key) == SettingKind::Unsigned ? ParseProfileUnsigned(text) : ParseProfileInteger(text);
}

int ReadProfileInteger(const std::wstring& section, const std::wstring& key, int defaultValue,
                       const std::wstring& path)
{
    return ProfileIntegerFromText(key, ReadProfileText(section, key.c_str(), path), defaultValue);
}

bool IsProfileBlank(wchar_t c) { return std::iswspace(c) != 0; }

std::wstring TrimProfileBlanks(const wchar_t* begin, const wchar_t* end)
{
    while (begin < end && IsProfileBlank(*begin))
        ++begin;
    while (end > begin && IsProfileBlank(end[-1]))
        --end;
    return std::wstring(begin, end);
}

struct ProfileEntry {
    std::wstring key;
    std::wstring value;
};

// The whole section in one read: every profile read opens and checks the file anew, and 79 of them
// cost the launcher, the game's library and the configuration program tens of milliseconds at each
// start. Values come out as a single read gives them: blanks around key and value dropped, one pair
// of matching quotes taken off, cut to the text limit; the first of repeated keys counts.
std::vector<ProfileEntry> ReadProfileSection(const std::wstring& section, const std::wstring& path)
{
    constexpr DWORD kMaxSectionChars = 1u << 24;
    std::vector<wchar_t> buffer(16384);
    DWORD got = 0;
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        got = GetPrivateProfileSectionW(section.c_str(), buffer.data(), size, path.c_str());
        // A full buffer is reported as its size less two; anything shorter is the whole section.
        if (got + 2 < size || size >= kMaxSectionChars)
            break;
        buffer.assign(static_cast<size_t>(size) * 4, L'\0');
    }
    DropCachedProfile(path);
    got = std::min<DWORD>(got, static_cast<DWORD>(buffer.size()) - 1);
    buffer[got] = L'\0';

    std::vector<ProfileEntry> entries;
    for (const wchar_t* line = buffer.data(); line < buffer.data() + got && *line; line += wcslen(line) + 1) {
        const wchar_t* end = line + wcslen(line);
        const wchar_t* equals = std::find(line, end, L'=');
        ProfileEntry entry{TrimProfileBlanks(line, equals), {}};
        if (equals != end) {
            entry.value = TrimProfileBlanks(equals + 1, end);
            const std::wstring& v = entry.value;
            if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front())
                entry.value = v.substr(1, v.size() - 2);
        }
        entry.value.resize(std::min(entry.value.size(), kSettingTextChars));
        entries.push_back(std::move(entry));
    }
    return entries;
}

const ProfileEntry* FindProfileEntry(const std::vector<ProfileEntry>& entries, const std::wstring& key)
{
    for (const ProfileEntry& entry : entries) {
        if (_wcsicmp(entry.key.c_str(), key.c_str()) == 0)
            return &entry;
    }
    return nullptr;
}

} // namespace

SettingKind KindOfSettingKey(const std::wstring& key)
{
    switch (key.empty() ? L'\0' : key[0]) {
    case L's':
    case L'w':
    case L't':
    case L'r':
        return SettingKind::Text;
    case L'e':
    case L'n':
        return SettingKind::Switch;
    case L'i':
        return SettingKind::Integer;
    case L'u':
        return SettingKind::Unsigned;
    default:
        return SettingKind::None;
    }
}

namespace {
// Sign and magnitude of the number at the start of the text, the magnitude stopped at `limit`.
long long ParseSignedMagnitude(const std::wstring& text, long long limit)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
        negative = text[i] == L'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > limit)
            value = limit;
    }
    return negative ? -value : value;
}
} // namespace

int ParseProfileInteger(const std::wstring& text)
{
    long long value = ParseSignedMagnitude(text, static_cast<long long>(INT_MAX) + 1);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int ParseProfileUnsigned(const std::wstring& text)
{
    long long value = ParseSignedMagnitude(text, UINT_MAX);
    // Stored as the 32-bit pattern, as "%u" wrote it.
    return static_cast<int>(static_cast<unsigned>(value));
}

CSettingsStore::CSettingsStore()
{
    bindings.reserve(kSettingsKeyCount);
    Register(SettingKey::iLanguage, &iLanguage);
    Register(SettingKey::wstrOstrin, &wstrOstrin);
#define QVT_SETTING_REGISTER(name) Register(SettingKey::name, &name);
    QVT_SETTING_NUMBERS(QVT_SETTING_REGISTER)
#undef QVT_SETTING_REGISTER
}

void CSettingsStore::Register(const wchar_t* key, int* value) { bindings.push_back({key, value, nullptr}); }

void CSettingsStore::Register(const wchar_t* key, std::wstring* value) { bindings.push_back({key, nullptr, value}); }

void CSettingsStore::SetLocation(const std::wstring& sectionName, const std::wstring& path)
{
    section = sectionName.substr(0, kLocationChars);
    // The path is kept whole: cut, it would name another file, which Save would then write.
    iniPath = path;
}

void CSettingsStore::Load()
{
    const std::vector<ProfileEntry> entries = ReadProfileSection(section, iniPath);
    for (const SettingBinding& binding : bindings) {
        const ProfileEntry* entry = FindProfileEntry(entries, binding.key);
        const std::wstring text = entry ? entry->value : std::wstring();
        switch (KindOfSettingKey(binding.key)) {
        case SettingKind::Text:
            if (binding.text)
                *binding.text = text;
            break;
        case SettingKind::Switch:
        case SettingKind::Integer:
        case SettingKind::Unsigned:
            if (binding.number)
                *binding.number = ProfileIntegerFromText(binding.key, text, *binding.number);
            break;
        case SettingKind::None:
            break;
        }
    }
}

std::wstring FormatSettingValue(const SettingBinding& binding)
{
    SettingKind kind = KindOfSettingKey(binding.key);
    if (kind == SettingKind::Text && binding.text)
        return *binding.text;
    if (kind == SettingKind::Switch && binding.number)
        return *binding.number != 0 ? L"1" : L"0";
    if (kind == SettingKind::Integer && binding.number)
        return FormatW(16, L"%d", *binding.number);
    if (kind == SettingKind::Unsigned && binding.number)
        return FormatW(16, L"%u", static_cast<unsigned>(*binding.number));
    return {};
}

void CSettingsStore::Save() const
{
    for (const SettingBinding& binding : bindings) {
        WritePrivateProfileStringW(section.c_str(), binding.key.c_str(), FormatSettingValue(binding).c_str(),
                                   iniPath.c_str());
    }
}

const SettingBinding* CSettingsStore::Find(const wchar_t* key) const
{
    for (const SettingBinding& binding : bindings) {
        if (key && binding.key == key)
            return &binding;
    }
    return nullptr;
}

int CSettingsStore::Reload(const wchar_t* key) const
{
    const SettingBinding* binding = Find(key);
    if (!binding || !binding->number)
        ShowFatalError(L"%ls", kCannotReloadUnknownItem.Current().c_str());
    return ReadProfileInteger(section, binding->key, *binding->number, iniPath);
}

std::wstring CSettingsStore::ReloadText(const wchar_t* key) const
{
    const SettingBinding* binding = Find(key);
    if (!binding || !binding->text)
        ShowFatalError(L"%ls", kCannotReloadUnknownItem.Current().c_str());
    return ReadProfileText(section, binding->key.c_str(), iniPath);
}

void CSettingsStore::ReloadMembers(std::span<int* const> members)
{
    const std::vector<ProfileEntry> entries = ReadProfileSection(section, iniPath);
    for (int* member : members) {
        auto binding = std::find_if(bindings.begin(), bindings.end(),
                                    [member](const SettingBinding& b) { return member && b.number == member; });
        if (binding == bindings.end())
            ShowFatalError(L"%ls", kCannotReloadUnknownItem.Current().c_str());
        const ProfileEntry* entry = FindProfileEntry(entries, binding->key);
        *member = ProfileIntegerFromText(binding->key, entry ? entry->value : std::wstring(), *member);
    }
}

void ApplyPresetsBeforeLoad(CSettingsStore& store, ProgramKind kind)
{
    store.iLanguage = -1;
    if (kind == ProgramKind::Launcher)
        return;
    store.iWeightGraphColor_Gain = -1;
    store.iWeightGraphColor_Current = -1;
    store.iWeightGraphColor_Lose = -1;
    if (kind == ProgramKind::Config)
        store.iInterval = -1;
}

namespace {
void ReplaceMinusOne(int& value, int defaultValue)
{
    if (value == -1)
        value = defaultValue;
}
} // namespace

void ApplyPresetsAfterLoad(CSettingsStore& store, ProgramKind kind, bool japaneseLocale)
{
    ReplaceMinusOne(store.iLanguage, japaneseLocale ? 1 : 0);
    if (kind == ProgramKind::Launcher)
        return;
    ReplaceMinusOne(store.iWeightGraphColor_Gain, kDefaultWeightGraphColorGain);
    ReplaceMinusOne(store.iWeightGraphColor_Current, kDefaultWeightGraphColorCurrent);
    ReplaceMinusOne(store.iWeightGraphColor_Lose, kDefaultWeightGraphColorLose);
    if (kind == ProgramKind::Config)
        ReplaceMinusOne(store.iInterval, kDefaultBackupInterval);
}

void LoadProgramSettings(CSettingsStore& store, ProgramKind kind, const std::wstring& iniPath)
{
    store.SetLocation(kSettingsSection, iniPath);
    ApplyPresetsBeforeLoad(store, kind);
    store.Load();
    ApplyPresetsAfterLoad(store, kind, IsJapaneseUserLocale());
    SetLanguageIndex(store.iLanguage);
}
