#include "common/settings_store.h"

#include <windows.h>

#include <climits>
#include <cwctype>

#include "common/format.h"
#include "common/message_box.h"
#include "common/texts.h"

CSettingsStore Settings;

namespace {

constexpr size_t kLocationChars = 259;
const TextPair kCannotReloadUnknownItem{L"Cannot reload unknown item", L"未知の項目をリロードしようとしました。"};

std::wstring ReadProfileText(const std::wstring& section, const wchar_t* key, const std::wstring& path)
{
    wchar_t buffer[kSettingTextChars + 1] = {};
    GetPrivateProfileStringW(section.c_str(), key, L"", buffer, static_cast<DWORD>(kSettingTextChars + 1),
                             path.c_str());
    buffer[kSettingTextChars] = L'\0';
    return buffer;
}

// Profile integer: a missing key or an empty value gives the default.
int ReadProfileInteger(const std::wstring& section, const std::wstring& key, int defaultValue,
                       const std::wstring& path)
{
    std::wstring text = ReadProfileText(section, key.c_str(), path);
    if (text.empty())
        return defaultValue;
    return KindOfSettingKey(key) == SettingKind::Unsigned ? ParseProfileUnsigned(text) : ParseProfileInteger(text);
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
    for (const SettingBinding& binding : bindings) {
        switch (KindOfSettingKey(binding.key)) {
        case SettingKind::Text:
            if (binding.text)
                *binding.text = ReadProfileText(section, binding.key.c_str(), iniPath);
            break;
        case SettingKind::Switch:
        case SettingKind::Integer:
        case SettingKind::Unsigned:
            if (binding.number)
                *binding.number = ReadProfileInteger(section, binding.key, *binding.number, iniPath);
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
