#pragma once
// A settings file of a companion window that is there but could not be read is never written
// over: what it holds is the user's to mend. The user is told so once, at the first save that
// leaves it alone, with what that save did not keep.
#include <windows.h>

#include <string>

#include "common/texts.h"

class CKeptFileNotice {
public:
    // `unsaved` names what is not written, e.g. "the volumes of this run".
    CKeptFileNotice(std::wstring fileName, TextPair unsaved);

    // Shows the message the first time; later calls say nothing.
    void Tell(HWND owner);
    bool Told() const { return told_; }

private:
    std::wstring fileName_;
    TextPair unsaved_;
    bool told_ = false;
};
