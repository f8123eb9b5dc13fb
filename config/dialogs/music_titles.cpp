/*
 * Keeps the table of music titles and uses it to decorate file names. BuildDefaultMusicTitles
 * fills the shared MusicTitles from the injected entries, or from the built-in ones when none are
 * injected, and DecorateMusicFileName then looks names up in it. Titles are chosen while the table
 * is built, so after a change of language or entries it must be built again before lookups show
 * the change.
 */
#include "config/dialogs/music_titles.h"

#include <cwctype>

#include "common/texts.h"

// Starts empty; until BuildDefaultMusicTitles has run, DecorateMusicFileName adds no titles.
COrderedStringMap MusicTitles;

void COrderedStringMap::Add(const std::wstring& key, const std::wstring& value)
{
    // emplace reports true only for a new key. Recording the key just in that case keeps keys_
    // free of duplicates and equal in size to map_, which Size() relies on.
    if (map_.emplace(key, value).second)
        keys_.push_back(key);
}

bool COrderedStringMap::Contains(const std::wstring& key) const
{
    return map_.count(key) != 0;
}

// An empty result can mean an absent key or a stored empty title; Contains tells them apart.
std::wstring COrderedStringMap::Lookup(const std::wstring& key) const
{
    auto found = map_.find(key);
    return found == map_.end() ? std::wstring() : found->second;
}

// Both containers must be emptied together. A key left in map_ would make the next Add skip keys_,
// and the key would vanish from Keys().
void COrderedStringMap::Clear()
{
    map_.clear();
    keys_.clear();
}

namespace {
// The game's music files under the neutral names of our own replacement music list; a number
// after ":" is the map object whose area plays the file.
const std::vector<MusicTitleEntry> kDefaultEntries = {
    {L"town_qvt.mid", L"Town (first)", L"町（一）", nullptr},
    {L"town2.mid", L"Town (second)", L"町（二）", nullptr},
    {L"town3.mid", L"Town (third)", L"町（三）", nullptr},
    {L"town4.mid", L"Town (fourth)", L"町（四）", nullptr},
    {L"town5.mid", L"Town (fifth)", L"町（五）", nullptr},
    {L"town6.mid", L"Town (sixth)", L"町（六）", nullptr},
    {L"town.mid:5", L"Harbour town", L"港町", nullptr},
    {L"town.mid:7", L"Mountain village", L"山の村", nullptr},
    {L"town.mid:11", L"Capital", L"王都", nullptr},
    {L"town.mid:12", L"Mining town", L"鉱山町", nullptr},
    {L"town.mid:14", L"Forest village", L"森の村", nullptr},
    {L"town.mid:15", L"Desert town", L"砂漠の町", nullptr},
    {L"town.mid:21", L"Border fort", L"国境の砦", nullptr},
    {L"town2.mid:33", nullptr, nullptr, L"town.mid:11"},
    {L"town3.mid:36", nullptr, nullptr, L"town.mid:5"},
    {L"home.mid", L"Your home", L"自宅", nullptr},
    {L"home.mid:7", nullptr, nullptr, L"home.mid"},
    {L"field1.mid", L"Open field (first)", L"野外（一）", nullptr},
    {L"field2.mid", L"Open field (second)", L"野外（二）", nullptr},
    {L"field3.mid", L"Open field (third)", L"野外（三）", nullptr},
    {L"field1.mid:2", L"World map", L"ワールドマップ", nullptr},
    {L"field2.mid:40", L"Quiet meadow", L"静かな草原", nullptr},
    {L"dungeon1.mid", L"Dungeon (first)", L"ダンジョン（一）", nullptr},
    {L"dungeon2.mid", L"Dungeon (second)", L"ダンジョン（二）", nullptr},
    {L"dungeon3.mid", L"Dungeon (third)", L"ダンジョン（三）", nullptr},
    {L"dungeon4.mid", L"Dungeon (fourth)", L"ダンジョン（四）", nullptr},
    {L"dungeon5.mid", L"Dungeon (fifth)", L"ダンジョン（五）", nullptr},
    {L"dungeon6.mid", L"Dungeon (sixth)", L"ダンジョン（六）", nullptr},
    {L"dungeon1.mid:3", L"Old cave", L"古い洞窟", nullptr},
    {L"dungeon2.mid:16", L"Deep tower", L"深い塔", nullptr},
    {L"dungeon3.mid:17", L"Sunken hall", L"沈んだ広間", nullptr},
    {L"dungeon4.mid:18", L"Frozen maze", L"凍った迷宮", nullptr},
    {L"dungeon5.mid:19", L"Burning pit", L"燃える穴", nullptr},
    {L"dungeon6.mid:20", L"Last depths", L"最深部", nullptr},
    {L"dungeon1.mid:42", nullptr, nullptr, L"dungeon1.mid:3"},
    {L"boss1.mid", L"Strong foe", L"強敵", nullptr},
    {L"boss2.mid", L"Final foe", L"最後の敵", nullptr},
    {L"boss1.mid:20", nullptr, nullptr, L"dungeon6.mid:20"},
    {L"victory.mid", L"Victory", L"勝利", nullptr},
    {L"opening.mid", L"Opening", L"オープニング", nullptr},
    {L"lonely.mid", L"Lonely place", L"寂しい場所", nullptr},
    {L"chaos.mid", L"Chaos", L"混沌", nullptr},
    {L"march_qvt.mid", L"March (first)", L"行進（一）", nullptr},
    {L"march2.mid", L"March (second)", L"行進（二）", nullptr},
    {L"march.mid:13", L"Parade ground", L"練兵場", nullptr},
    {L"unrest_qvt.mid", L"Unrest (first)", L"不穏（一）", nullptr},
    {L"unrest2.mid", L"Unrest (second)", L"不穏（二）", nullptr},
    {L"unrest.mid:9", L"Ruined camp", L"荒れた野営地", nullptr},
    {L"ruin.mid", L"Ruins", L"遺跡", nullptr},
    {L"ruin.mid:25", nullptr, nullptr, L"ruin.mid"},
    {L"shrine.mid", L"Shrine", L"社", nullptr},
    {L"shrine.mid:26", L"Hill shrine", L"丘の社", nullptr},
    {L"arena.mid", L"Arena", L"闘技場", nullptr},
    {L"arena.mid:30", L"Pet arena", L"ペット闘技場", nullptr},
    {L"casino.mid", L"Casino", L"カジノ", nullptr},
    {L"festival.mid", L"Festival", L"祭り", nullptr},
    {L"festival.mid:11", nullptr, nullptr, L"festival.mid"},
    {L"memory.mid", L"Memory", L"思い出", nullptr},
    {L"lullaby.mid", L"Lullaby", L"子守歌", nullptr},
    {L"harvest.mid", L"Harvest", L"収穫", nullptr},
    {L"snow.mid", L"Snowfield", L"雪原", nullptr},
    {L"snow.mid:8", L"Snow village", L"雪の村", nullptr},
    {L"sea.mid", L"Seaside", L"海辺", nullptr},
    {L"sea.mid:5", nullptr, nullptr, L"town.mid:5"},
    {L"night.mid", L"Night", L"夜", nullptr},
    {L"mystic.mid", L"Mystic place", L"神秘の地", nullptr},
    {L"mystic.mid:35", L"Star tower", L"星の塔", nullptr},
    {L"party.mid", L"Party", L"宴", nullptr},
    {L"ending.mid", L"Ending", L"エンディング", nullptr},
    {L"silence.mid", L"Silence", L"無音", nullptr},
    {L"silence.mid:1", nullptr, nullptr, L"silence.mid"},
};

// Empty means that the built-in entries are in use, so a table without any entries cannot be
// injected.
std::vector<MusicTitleEntry> injectedEntries;

bool IsBlank(wchar_t c)
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}
} // namespace

const std::vector<MusicTitleEntry>& DefaultMusicTitleEntries()
{
    return kDefaultEntries;
}

// The vector is copied, but its entries hold plain pointers, so the texts behind them must live
// for as long as the entries are in use. MusicTitles itself does not change until the next
// BuildDefaultMusicTitles.
void SetMusicTitleEntries(const std::vector<MusicTitleEntry>& entries)
{
    injectedEntries = entries;
}

// Makes one pass in list order, and that order matters: an entry that borrows a title finds it
// only if the other key was added before it. With the built-in list, "home.mid:7" gets the title
// of "home.mid", which stands just above it. A key that occurs twice keeps the title of its first
// entry.
void BuildDefaultMusicTitles()
{
    const std::vector<MusicTitleEntry>& entries = injectedEntries.empty() ? kDefaultEntries : injectedEntries;
    MusicTitles.Clear();
    for (const MusicTitleEntry& entry : entries) {
        if (entry.english)
            MusicTitles.Add(entry.key, PickLanguageText(entry.english, entry.japanese));
        else
            MusicTitles.Add(entry.key, MusicTitles.Lookup(entry.sameAs ? entry.sameAs : L""));
    }
}

// Cutting the old title first makes repeated calls harmless: "town.mid:5 <Harbour town>" is
// reduced to "town.mid:5" and gets the title once, in the language the table was built in. The
// lookup needs an exact match, including case and the number after ":".
std::wstring DecorateMusicFileName(const std::wstring& text)
{
    // Without a "<", find returns npos and the whole text is kept.
    std::wstring name = text.substr(0, text.find(L'<'));
    size_t begin = 0;
    while (begin < name.size() && IsBlank(name[begin]))
        ++begin;
    size_t end = name.size();
    // Stopping at begin keeps end from passing it: for a text of blanks only, both equal the size
    // and the name becomes empty.
    while (end > begin && IsBlank(name[end - 1]))
        --end;
    name = name.substr(begin, end - begin);
    if (!MusicTitles.Contains(name))
        return name;
    return name + L" <" + MusicTitles.Lookup(name) + L">";
}
