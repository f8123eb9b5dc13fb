/*
 * Holds the interface wording as pairs of English and Japanese text, with the language choice that
 * decides between two texts. LanguageIndex is the shared state: PickLanguageText and
 * PickLanguageTextA read it at each call, so a pointer fetched before SetLanguageIndex stays in
 * the earlier language. The MakeTitle overloads put a text in front of the product title. The
 * remaining functions work on labels: ScreenshotShortName strips menu markup, while TimeOfDayIndex
 * and TimeOfDayName go between a time of day and its place in kTimeOfDay.
 */
#include "common/texts.h"

#include <windows.h>

// Zero selects English and any other value Japanese, so English applies until something sets it.
int LanguageIndex = 0;

// Folds each non-zero value to 1: 0 stays 0, while -1 or 7 gives 1.
void SetLanguageIndex(int language) { LanguageIndex = language != 0 ? 1 : 0; }

const TextPair kProductTitle{L"Ostrin Dazurivo", L"Ostrin Dazurivo"};
const TextPair kHubWindowTitle{L"Ostrin Dazurivo", L"Ostrin Dazurivo"};
const wchar_t kTitleSeparator[] = L" - ";

const wchar_t* PickLanguageText(const wchar_t* english, const wchar_t* japanese)
{
    return LanguageIndex != 0 ? japanese : english;
}

const char* PickLanguageTextA(const char* english, const char* japanese)
{
    return LanguageIndex != 0 ? japanese : english;
}

// 0x411 is the Windows identifier of Japanese (Japan) with the default sort order. The whole
// identifier is compared, not just its language part.
bool IsJapaneseUserLocale() { return GetUserDefaultLCID() == 0x411; }

void MakeTitle(std::wstring& out, const wchar_t* text)
{
    // A null text counts as empty. The separator still follows, so the title is then " - Ostrin
    // Dazurivo".
    out = text ? text : L"";
    out += kTitleSeparator;
    out += kProductTitle.Current();
}

// The pointer is needed only during the call, so it stays valid even if Current() returns a
// temporary.
void MakeTitle(std::wstring& out, const TextPair& text) { MakeTitle(out, text.Current().c_str()); }

const wchar_t* MakeTitle(const wchar_t* text)
{
    // The returned pointer leads into this one string, which the next call of this overload
    // replaces; a caller that needs the title longer must copy it.
    static std::wstring title;
    // Built apart first, because text may itself be a pointer from an earlier call and so lie
    // inside title.
    std::wstring built;
    MakeTitle(built, text);
    title = std::move(built);
    return title.c_str();
}
namespace texts {

const TextPair AddComment{L"Add Comment", L"コメント追加"};
const TextPair AddItem{L"Add Item", L"項目追加"};
const TextPair Edit{L"Edit", L"編集"};
const TextPair Delete{L"Delete", L"削除"};
const TextPair Cancel{L"Cancel", L"キャンセル"};
const TextPair Config{L"Config", L"設定"};
const TextPair Select{L"Select...", L"選択..."};
const TextPair CurrentSetting{L"Current setting", L"現在の設定"};
const TextPair Custom{L"Custom", L"カスタム"};
const TextPair ShowNothing{L"Show nothing", L"表示しない"};
const TextPair BkColor{L"BkColor", L"背景色"};
const TextPair Font{L"Font", L"フォント"};
const TextPair MasterVolume{L"MasterVolume", L"マスターボリューム"};
const TextPair UseRemoteTalk{L"Use RemoteTalk", L"RemoteTalkで読み上げ"};
const TextPair CannotOpenFile{L"Cannot open file", L"ファイルを開くことができません"};
const TextPair FileName{L"File name", L"ファイル名"};
const TextPair EquipSet{L"Equip Set", L"装備セット"};
// A font face name rather than wording; the face changes with the language.
const TextPair DialogFont{L"Arial", L"Meiryo UI"};
const TextPair ConfigProgramCaption{L"Ostrin Dazurivo Config", L"Ostrin Dazurivo 設定"};
const TextPair ErrorCaption{L"Ostrin Dazurivo Error", L"Ostrin Dazurivo エラー"};
const TextPair AboutCaption{L"About Ostrin Dazurivo", L"Ostrin Vadavuvuのバージョン情報"};
const TextPair ConfBGMExDlg{L"Config Music Dazurivo", L"BGM拡張の設定"};
const TextPair ConfBGMExItemDlg{L"Condition - Music Dazurivo", L"演奏条件設定 - BGM拡張"};
const TextPair ConfColorizeIdentified{L"Select appraised item color", L"鑑定済みアイテムの色の設定"};
const TextPair ConfColorizeNotOwned{L"Select not owned item color", L"拾えないアイテムの色の設定"};
const TextPair ConfCustomRealDate{L"Custom Real Date", L"Ostrinに通知するリアル日付"};
const TextPair ConfDateFormatDlg{L"Select date format", L"日付の表示形式の選択"};
const TextPair SelectEdgedTextColor{L"Config Edged Text Color", L"縁付き文字の色の設定"};
const TextPair ConfOstrinScaler{L"Config Ostrin scaling", L"Ostrinの表示拡大率の設定"};
const TextPair ConfEnchantFinderDlg{L"Config Enchant Finder", L"エンチャントファインダーの設定"};
const TextPair ConfEnchantFinderItemDlg{L"Keyword - Enchant Finder", L"キーワード登録"};
const TextPair ConfFormatDlg{L"Config List Format", L"整形の設定"};
const TextPair ConfFormatItemDlg{L"Threshold and Color", L"閾値と色の設定"};
const TextPair ConfInfoLayerDlg{L"Config InfoLayer", L"情報レイヤーの設定"};
const TextPair ConfLabelDlg{L"Config Label", L"ラベルの設定"};
const TextPair ConfLogExDlg{L"Config Log Extractor", L"ログ抽出の設定"};
const TextPair ConfLogExItemDlg{L"Keyword - Log Extractor", L"キーワード登録"};
const TextPair ConfQuickSearchDlg{L"Config Quick Search", L"クイックサーチの設定"};
const TextPair ConfQuickSearchFlashDlg{L"Config Quick Search", L"背景色の設定"};
const TextPair ConfQuickSearchItemDlg{L"Config Quick Search", L"検索ワード登録"};
const TextPair ConfSatietyFormatDlg{L"Select satiety format", L"満腹度の表示形式の選択"};
const TextPair ConfSaveBackupDlg{L"Config Save Backup", L"バックアップの設定"};
const TextPair ConfScreenshotDlg{L"Config Screenshot", L"スクリーンショットの設定"};
const TextPair ConfStockDlg{L"Select stock display type", L"ストックの表示タイプの設定"};
const TextPair ConfWeightGraphDlg{L"Config Weight Graph", L"重量グラフの設定"};
const TextPair Add{L"Add", L"追加"};
const TextPair Choose{L"Choose...", L"選択..."};
const TextPair Volume{L"Volume", L"ボリューム"};
const TextPair ConfigItemInfoWindow{L"Config Item Info Window", L"アイテム情報ウィンドウの設定"};
const TextPair ThresholdAndColor{L"Threshold and Color", L"閾値と色の設定"};
const TextPair ConfigSkillBoost{L"Config Skill Boost", L"スキル生長ブーストの設定"};
} // namespace texts

// The bounds of these tables are written out, so an added row does not compile until the number is
// raised too.
const TextPair kColumnsBGMEx[5] = {
    {L"Orgfile", L"元のファイル"},
    {L"Month", L"月"},
    {L"Day", L"日"},
    {L"Hour", L"時間帯"},
    {L"Playlist", L"演奏ファイル"},
};
const TextPair kColumnsEnchantFinder[2] = {
    {L"keyword", L"キーワード"},
    {L"color", L"色"},
};
const TextPair kColumnsListColor[3] = {
    {L"type", L"タイプ"},
    {L"threshold", L"条件"},
    {L"color", L"色"},
};
const TextPair kColumnsLabel[4] = {
    {L"keyword", L"キーワード"},
    {L"regex", L"正規表現"},
    {L"exact", L"完全一致"},
    {L"color", L"色"},
};
const TextPair kColumnsLogEx[7] = {
    {L"keyword", L"キーワード"},
    {L"regex", L"正規表現"},
    {L"exact", L"完全一致"},
    {L"talk", L"読み上げ"},
    {L"sound", L"通知音"},
    {L"volume", L"ボリューム"},
    {L"color", L"色"},
};
const TextPair kColumnsQuickSearch[1] = {
    {L"keyword", L"キーワード"},
};
const TextPair kColumnsVolume[2] = {
    {L"File", L"ファイル"},
    {L"Volume", L"ボリューム"},
};
const TextPair kColumnsEnchant[2] = {
    {L"enchant", L"エンチャント"},
    {L"color", L"色"},
};
const TextPair kColumnsThreshold[2] = {
    {L"threshold", L"条件"},
    {L"color", L"色"},
};
// The order is the numbering that TimeOfDayIndex and TimeOfDayName use, and both have the count of
// six written into their code. Moving a row changes the number of that time of day.
const TextPair kTimeOfDay[6] = {
    {L"Midnight", L"深夜"},
    {L"Dawn", L"夜明け"},
    {L"Morning", L"朝"},
    {L"Noon", L"昼"},
    {L"Dusk", L"宵"},
    {L"Night", L"夜"},
};
// The ampersand marks the menu access key. In both languages it stands in brackets at the end, the
// form ScreenshotShortName cuts off.
const TextPair kScreenshotRangeMenu[12] = {
    {L"Auto detect (&D)", L"自動判定 (&D)"},
    {L"Full + Window Frame (&W)", L"全体+ウィンドウ枠 (&W)"},
    {L"Full (&F)", L"全体 (&F)"},
    {L"Character info (&C)", L"キャラクター情報 (&C)"},
    {L"Inventory (&I)", L"所持品 (&I)"},
    {L"Wear (&W)", L"装備 (&W)"},
    {L"Feat (&G)", L"フィート (&G)"},
    {L"Magic (&M)", L"魔法 (&M)"},
    {L"Ability (&A)", L"技能 (&A)"},
    {L"Treasure map (&T)", L"宝の地図 (&T)"},
    {L"Material (&E)", L"マテリアル (&E)"},
    {L"Dialogue (&L)", L"会話 (&L)"},
};

namespace {
// 0x3000 is the full-width space of Japanese text.
bool IsShortNameBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x3000; }
} // namespace

std::wstring ScreenshotShortName(const std::wstring& label)
{
    std::wstring name = label;
    // Only the last bracket is cut, so "Map (old) (&M)" keeps "(old)". A label whose last bracket
    // is its first character is left whole, since cutting there would leave nothing.
    size_t paren = name.rfind(L'(');
    if (paren != std::wstring::npos && paren != 0)
        name.erase(paren);
    auto trimTrailingBlanks = [&name] {
        while (!name.empty() && IsShortNameBlank(name.back()))
            name.pop_back();
    };
    // Comes before the ampersands are stripped, so that one followed by blanks is at the end and
    // gets removed.
    trimTrailingBlanks();
    // Ampersands go from both ends only; one inside, as in "A&B", stays. A name that is empty or
    // made of nothing else gives an empty result.
    size_t first = name.find_first_not_of(L'&');
    if (first == std::wstring::npos)
        return L"";
    size_t last = name.find_last_not_of(L'&');
    name = name.substr(first, last - first + 1);
    // A blank before a trailing "&" ("&Map &") would otherwise stay inside the brackets.
    trimTrailingBlanks();
    return name;
}

// The blank in front belongs to the suffix, so it can be appended directly to a name.
const wchar_t* const kReleaseSuffixes[4] = {L"", L" (beta)", L" (alpha)", L" (test)"};

std::map<std::wstring, std::wstring> MusicTitleMap;
std::vector<std::wstring> MusicTitleList;

// Gives 1 to 6, keeping 0 for a name it does not know. The match is exact, including case.
int TimeOfDayIndex(const std::wstring& name)
{
    static std::map<std::wstring, int> index;
    // Filled on the first call with both languages, so a name is recognised whatever the current
    // language: "Dusk" and "宵" both give 5.
    if (index.empty()) {
        for (int i = 0; i < 6; ++i) {
            index[kTimeOfDay[i].English()] = i + 1;
            index[kTimeOfDay[i].Japanese()] = i + 1;
        }
    }
    auto found = index.find(name);
    return found == index.end() ? 0 : found->second;
}

std::wstring TimeOfDayName(int index)
{
    // The index here counts from 0, one less than TimeOfDayIndex returns: 4 gives Dusk. Values
    // outside 0 to 5 give an empty text.
    if (index < 0 || index >= 6)
        return {};
    return kTimeOfDay[index].Current();
}
