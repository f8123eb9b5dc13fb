#pragma once
// Replacing a file's whole contents so that a failure never leaves it half written: the bytes go
// to a temporary file beside the target, which is then renamed over it.
#include <string>

// False, with the target as it was, when the target is read-only, when the temporary file cannot
// be written, or when the rename is refused (the target held open by another program for longer
// than the short while the rename is retried, say).
bool ReplaceFileContents(const std::wstring& path, const std::string& bytes);
