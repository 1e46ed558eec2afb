#pragma once

#include <string>
#include <string_view>

// Reading the station's secrets (the token, a TLS private key) from files, and comparing tokens.
// A secret file must be a regular file (not a link) owned by this user and closed to group and others
// (no bits in 077): a token readable by others is a token given away.

// Reads the whole file at path into text (at most 64 KiB). False with a reason, which never contains
// the content, when the file is missing, not a regular file, another user's, open to others, or larger.
bool ReadSecretFile(const std::string& path, std::string& text, std::string& reason);

// Reads a token: the file's first line without surrounding spaces. False with a reason when the file
// fails ReadSecretFile or the token is shorter than minLength characters.
bool ReadTokenFile(const std::string& path, size_t minLength, std::string& token, std::string& reason);

// The shortest token a daemon accepts.
constexpr size_t MinTokenLength = 16;

// Whether a and b are the same text, in a time that does not depend on where they differ (only on the
// length of b, the expected token).
bool TokensEqual(std::string_view given, std::string_view expected);
