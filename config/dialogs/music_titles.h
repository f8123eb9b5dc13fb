#pragma once
// The music-title table of the configuration program: the game's music file names (alone or with
// ":" and the id of the map object where the game plays them) with the place or event each plays
// in. It decorates file names in the music lists and fills the scene list of the row dialog.
#include <map>
#include <string>
#include <vector>

// A text-to-text map that remembers the order in which its keys were added.
class COrderedStringMap {
public:
    // Stores value under key when the key is absent; a present key keeps its first value.
    void Add(const std::wstring& key, const std::wstring& value);
    bool Contains(const std::wstring& key) const;
    // The key's value, or an empty text when the key is absent.
    std::wstring Lookup(const std::wstring& key) const;
    void Clear();
    const std::vector<std::wstring>& Keys() const { return keys_; }
    size_t Size() const { return keys_.size(); }

private:
    std::map<std::wstring, std::wstring> map_;
    std::vector<std::wstring> keys_;
};

// One built-in entry. An entry without titles takes the title already stored under `sameAs`.
struct MusicTitleEntry {
    const wchar_t* key;
    const wchar_t* english;
    const wchar_t* japanese;
    const wchar_t* sameAs;
};

// The program's one music-title table.
extern COrderedStringMap MusicTitles;

// The built-in entries (71).
const std::vector<MusicTitleEntry>& DefaultMusicTitleEntries();
// Replaces the entries BuildDefaultMusicTitles uses; an empty list restores the built-in ones.
void SetMusicTitleEntries(const std::vector<MusicTitleEntry>& entries);

// Empties the table and adds the entries in their order, titled in the current language.
void BuildDefaultMusicTitles();

// The display form of an "Orgfile" text: the text before its first "<", trimmed at both ends,
// followed by " <title>" when that is a key of the table.
std::wstring DecorateMusicFileName(const std::wstring& text);
