/*
 * Packs records into COPYDATASTRUCTs for sending and unpacks received ones into the caller's own
 * storage. The senders' structures merely point at the caller's data, which must stay alive and
 * unchanged until the message has been sent. The decoders check kind and size first and leave the
 * output untouched when they reject a message. Fixed name fields are terminated on both sides, so
 * a receiver does not depend on the sender for that.
 */
#include "common/records.h"

#include <cstring>

namespace {

COPYDATASTRUCT CopyData(ULONG_PTR kind, const void* data, size_t size)
{
    COPYDATASTRUCT copy{};
    copy.dwData = kind;
    copy.cbData = static_cast<DWORD>(size);
    copy.lpData = const_cast<void*>(data);
    return copy;
}

// A record of a fixed size: the kind and size must match exactly and the data must be there.
bool FitsFixed(const COPYDATASTRUCT& data, ULONG_PTR kind, size_t size)
{
    // Item info and a play request both use kind 0; the exact size, 260 against 552 bytes, tells
    // them apart.
    return data.dwData == kind && data.cbData == size && data.lpData != nullptr;
}

// Copies up to the terminator, maxChars or the field's size less one, whichever comes first. For a
// 64-byte field, maxChars 100 copies at most 63 bytes and maxChars 10 at most 10. The source needs
// no terminator within maxChars, and a null text gives an empty field.
template <typename Char>
void CopyBounded(Char* field, size_t fieldChars, const Char* text, size_t maxChars)
{
    size_t length = 0;
    if (text) {
        size_t limit = maxChars < fieldChars - 1 ? maxChars : fieldChars - 1;
        while (length < limit && text[length] != 0)
            ++length;
        std::memcpy(field, text, length * sizeof(Char));
    }
    // At least one element is left to clear, which is the terminator. Clearing the whole rest also
    // keeps bytes of an earlier, longer name out of the message.
    std::memset(field + length, 0, (fieldChars - length) * sizeof(Char));
}

} // namespace

COPYDATASTRUCT MakeLogLineCopyData(const char* text)
{
    // "abc" is sent as 4 bytes, the terminator included.
    return CopyData(kLogLineData, text, std::strlen(text) + 1);
}

bool DecodeLogLine(const COPYDATASTRUCT& data, std::string& text)
{
    if (data.dwData != kLogLineData || data.cbData == 0 || data.cbData > kLogLineBufferSize || !data.lpData)
        return false;
    const char* bytes = static_cast<const char*>(data.lpData);
    // The search is bounded by cbData because the sender's terminator may be absent; the text then
    // takes all the bytes.
    const void* end = std::memchr(bytes, 0, data.cbData);
    size_t length = end ? static_cast<const char*>(end) - bytes : data.cbData;
    text.assign(bytes, length);
    return true;
}

void SetItemInfoName(ItemInfoRecord& record, const wchar_t* name)
{
    CopyBounded(record.name, kItemNameChars, name, kItemNameChars - 1);
}

COPYDATASTRUCT MakeItemInfoCopyData(const ItemInfoRecord& record)
{
    return CopyData(kItemInfoData, &record, sizeof(record));
}

bool DecodeItemInfo(const COPYDATASTRUCT& data, ItemInfoRecord& record)
{
    if (!FitsFixed(data, kItemInfoData, sizeof(ItemInfoRecord)))
        return false;
    std::memcpy(&record, data.lpData, sizeof(record));
    // The size check says nothing about the content, so a name that fills its field is cut to 63
    // characters here.
    record.name[kItemNameChars - 1] = 0;
    return true;
}

void SetPetName(PetRecord& record, const char* name, size_t maxBytes)
{
    CopyBounded(record.name, kPetNameBytes, name, maxBytes);
}

COPYDATASTRUCT MakePetRecordsCopyData(const PetRecordSet& records)
{
    // The kind is the number of records, which the receiver compares with its own count.
    return CopyData(kPetRecordCount, records.data(), sizeof(records));
}

bool DecodePetRecords(const COPYDATASTRUCT& data, PetRecordSet& records)
{
    if (!FitsFixed(data, kPetRecordCount, sizeof(PetRecordSet)))
        return false;
    std::memcpy(records.data(), data.lpData, sizeof(PetRecordSet));
    for (PetRecord& record : records)
        record.name[kPetNameBytes - 1] = 0;
    return true;
}

void SetMusicRequestName(MusicRequestRecord& record, const wchar_t* name)
{
    CopyBounded(record.name, kMusicNameChars, name, kMusicNameChars - 1);
}

COPYDATASTRUCT MakeMusicPlayCopyData(const MusicRequestRecord& record)
{
    return CopyData(MUSIC_REQ_PLAY, &record, sizeof(record));
}

COPYDATASTRUCT MakeMusicControlCopyData(ULONG_PTR kind) { return CopyData(kind, nullptr, 0); }

bool DecodeMusicMessage(const COPYDATASTRUCT& data, MusicMessage& message)
{
    // The kind selects the rule for the size: a play request needs its full record, stop and close
    // must carry no bytes.
    if (data.dwData == MUSIC_REQ_PLAY) {
        if (!FitsFixed(data, MUSIC_REQ_PLAY, sizeof(MusicRequestRecord)))
            return false;
        std::memcpy(&message.request, data.lpData, sizeof(MusicRequestRecord));
        message.request.name[kMusicNameChars - 1] = 0;
    } else if (data.dwData == MUSIC_REQ_STOP || data.dwData == MUSIC_REQ_CLOSE) {
        if (data.cbData != 0)
            return false;
        // Clears what an earlier play request may have left in a reused message.
        message.request = MusicRequestRecord{};
    } else {
        return false;
    }
    message.kind = data.dwData;
    return true;
}
