/*
 * Holds the feature pages as constant tables and works out which controls of a page are usable.
 * Each page in kOptionPages is a span over one of the row arrays above it, so a row added to an
 * array lengthens its page without a count to adjust. DependentRowEnables does not read these
 * tables: its caller passes levels, check states and button flags in row order and gets one result
 * per row. It keeps no state, so a changed check needs a new call.
 */
#include "config/option_pages.h"

#include "config/dialogs/feature_openers.h"

namespace {

// Position alone ties the level 1 row to 'Log Extractor'. Another level 0 row put between them
// would become its parent instead.
const OptionRowDef kAdditionalInfoWindow[] = {
    {L"enLogVadavuvu", 0, L"Enable 'Log Extractor'", L"ログ拡張を有効にする", OpenConfLogExDlg},
    {L"enLogVadavuvu_FullLog", 1, L"Enable 'Full Log' Window", L"「全ログ」ウィンドウを表示する", nullptr},
    {L"enItemInfo", 0, L"Enable 'Item Information'", L"アイテム情報ウィンドウを有効にする", nullptr},
    {L"enPetInfo", 0, L"Enable 'Pet Information'", L"ペット情報ウィンドウを有効にする", nullptr},
    {L"enTreasureMap", 0, L"Show treasure map to external window", L"宝の地図を別ウィンドウに表示する", nullptr},
};

// All rows are level 0, so none depends on another row's check; an opener only adds a button.
const OptionRowDef kDisplayItem[] = {
    {L"enLabel", 0, L"Enable 'Label'", L"ラベル機能を有効にする", OpenConfLabelDlg},
    {L"enEnchantFinder", 0, L"Enable 'Enchant Finder'", L"エンチャントファインダーを有効にする", OpenConfEnchantFinderDlg},
    {L"enColorizeIdentifiedItem", 0, L"Change the color of fully appraised items", L"鑑定済みアイテムの色を変更する",
     OpenConfColorizeIdentifiedDlg},
    {L"enColorizeNotOwnedItem", 0, L"Change the color of items that cannot be picked up",
     L"拾えないアイテムの色を変更する", OpenConfColorizeNotOwnedDlg},
    {L"enWeightGraph", 0, L"Enable 'Weight Graph'", L"重量グラフを表示する", OpenConfWeightGraphDlg},
    {L"enShowPiggyBank", 0, L"Show amounts of gp in piggy bank", L"貯金箱の中身を表示する", nullptr},
    {L"enShowFoodRemainingTime", 0, L"Show remaining time of food", L"食べ物が腐るまでの時間を表示する", nullptr},
    {L"enShowFoodRank", 0, L"Show food rank", L"食べ物のランクを表示する", nullptr},
    {L"enShowQuestItem", 0, L"Display \"(Quest)\" on items required by requests",
     L"依頼で要求されたアイテムに (Quest) と表示する。", nullptr},
    {L"enShowUnappraised", 0, L"Display \"(?)\" on unappraised item",
     L"まだ鑑定したことがないアイテムに (?) と表示する。", nullptr},
};

const OptionRowDef kDisplaySkillMagic[] = {
    {L"enListVadavuvu", 0, L"Format item/skill/magic list", L"技能/魔法リストを整形する", OpenConfFormatDlg},
    {L"enStockMK", 0, L"Use kilo/mega on large magic stock", L"大きなストックはk/mを使って短縮表示", OpenConfStockDlg},
};

// The quest NPC row is the child of the quest counter row; the level 0 row after it ends that
// group.
const OptionRowDef kDisplayMisc1[] = {
    {L"enQuestCounter", 0, L"Show count of remaining quests", L"依頼の残り数を表示する", nullptr},
    {L"enQuestNpcDir", 1, L"Show the direction of the nearest quest NPC", L"最も近くにいる依頼NPCの方向を表示する",
     nullptr},
    {L"enQuestStatus", 0, L"Show score of quest", L"依頼の達成度や残り時間を表示する", nullptr},
    {L"enFrameCounter", 0, L"Show framerate", L"フレームレートを表示する", nullptr},
    {L"enKelvaneAlert", 0, L"Show kelvane alert", L"Kelvaneの注意報を表示する", nullptr},
    {L"enSetInfoPos", 0, L"Config display position of additional information",
     L"Vadavuvuによる追加情報の表示位置を変更する", OpenConfInfoLayerDlg},
    {L"enShowRestock", 0, L"Show when restock at shop", L"店の次回入荷情報を表示する", nullptr},
    {L"enUseComma", 0, L"Use separator(comma) every 3 columns in gp/pp", L"gp/ppを3桁ごとにコンマで区切って表示する",
     nullptr},
};

// Conditions named in the labels, such as a game version or language, are text only: a row has no
// field that would enforce them.
const OptionRowDef kDisplayMisc2[] = {
    {L"enShowWeight", 0, L"Show inventory weight by % when 'Heavy' or more",
     L"所持重量(%)を表示する（「重荷」以上の時のみ）", nullptr},
    {L"enShowSleepiness", 0, L"Show sleepiness", L"眠気を数値表示する", nullptr},
    {L"enShowWet", 0, L"Show wet status", L"濡れ状態の残ターン数を表示する", nullptr},
    {L"enShowSatiety", 0, L"Show satiety", L"満腹度を数値表示する（空腹以下の時のみ）", OpenConfSatietyFormatDlg},
    {L"enShowStamina", 0, L"Show stamina", L"スタミナを表示する", nullptr},
    {L"enDateFormat", 0, L"Change date format", L"日付の形式を変更する（Ostrinの言語が英語の時　専用）",
     OpenConfDateFormatDlg},
    {L"enCharacterCreateHelper", 0, L"Show additional info during character creation",
     L"キャラクター作成時に追加情報を表示する", nullptr},
    {L"enCasinoFix", 0, L"Enable Casino glitch fix (for Ostrin v1.22)", L"カジノの表示異常を回避(公式開発版1.22用)",
     nullptr},
    {L"enHideNoParty", 0, L"Hide 'No Party' (for plimo and its variants) ",
     L"「パーティなし」を非表示 (plimo系ヴァリアント用)", nullptr},
};

const OptionRowDef kUserInterface[] = {
    {L"enEquipSet", 0, L"Enable 'Equipment memory/restore'", L"装備セット機能を有効にする", nullptr},
    {L"enScreenshot", 0, L"Enable 'Screenshot'", L"スクリーンショット機能を有効にする", OpenConfScreenshotDlg},
    {L"enQuickSearch", 0, L"Enable 'Quick Search'", L"クイック検索ウィンドウを有効にする", OpenConfQuickSearchDlg},
    {L"enRestoreWindowPlacement", 0, L"Restore window placement once Ostrin is launched",
     L"Ostrin起動時に記憶したウィンドウ配置を呼び出す", nullptr},
    {L"enNumlockOff", 0, L"Turn off NumLock once Ostrin is launched", L"Ostrin起動時にNumLockをオフにする", nullptr},
    {L"enOstrinScaler", 0, L"Enable Ostrin game window scaling", L"Ostrinの画面を拡大表示する", OpenConfOstrinScaler},
};

const OptionRowDef kMusic[] = {
    {L"enMusicVadavuvu", 0, L"Enable 'BGM Dazurivo'", L"BGM拡張を有効にする", OpenConfBGMExDlg},
    {L"enMusicVadavuvu_SupressRestart", 0, L"When play the same music, keep playing.",
     L"同じ曲を演奏する時は、そのまま演奏し続ける。", nullptr},
};

// Even a single row goes into an array, because the page's span takes its length from one.
const OptionRowDef kBackup[] = {
    {L"enSaveBackup", 0, L"Enable save file backup", L"セーブファイルのバックアップを有効にする", OpenConfSaveBackupDlg},
};

const OptionRowDef kDebug[] = {
    {L"enNoZip", 0, L"Disable compression of the savegame file", L"セーブファイルの圧縮を無効化する", nullptr},
    {L"enCustomRealDate", 0, L"Change the real date which notify to Ostrin", L"PCの日付を偽装する",
     OpenConfCustomRealDate},
};

} // namespace

// The bound has to agree with the header's declaration. With fewer initialisers the code would
// still compile, leaving pages with null titles and no rows.
const OptionPageDef kOptionPages[9] = {
    {L"Additional Info Window", L"追加の情報ウィンドウ", kAdditionalInfoWindow},
    {L"Display (Item)", L"表示 (アイテム)", kDisplayItem},
    {L"Display (Skill/Magic)", L"表示 (スキル／魔法)", kDisplaySkillMagic},
    {L"Display (Misc-1)", L"表示 (色々1)", kDisplayMisc1},
    {L"Display (Misc-2)", L"表示 (色々2)", kDisplayMisc2},
    {L"User Interface", L"インターフェース", kUserInterface},
    {L"Music", L"音楽", kMusic},
    {L"Backup", L"バックアップ", kBackup},
    {L"* Debug *", L"* Debug *", kDebug},
};

// Walks the rows from top to bottom and lets each one write to itself and to the deeper rows right
// after it. With levels 0, 1, 0, checks off, on, off and no buttons, row 0 turns off the box and
// button of row 1 and stops at row 2, which stays usable.
std::vector<RowEnable> DependentRowEnables(const std::vector<RowCheck>& rows)
{
    // Everything starts usable. A box is turned off only by an earlier, shallower row, so a level
    // 0 box stays usable.
    std::vector<RowEnable> enables(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        // A row without a button leaves its button flag at the default or at what its parent
        // wrote.
        if (rows[r].hasButton)
            enables[r].button = rows[r].checked;
        // The run ends at the first row that is not deeper, so a later group is not touched. A row
        // two levels down would end with the state of its nearest ancestor, which writes last; the
        // tables use only levels 0 and 1.
        for (size_t child = r + 1; child < rows.size() && rows[child].level > rows[r].level; ++child) {
            enables[child].box = rows[r].checked;
            enables[child].button = rows[r].checked;
        }
    }
    return enables;
}
