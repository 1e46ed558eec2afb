#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A view of 8-bit text (UTF-8 bytes on this platform): a pointer to the first character and a length.
// It owns nothing and is not NUL-terminated in general; whoever made it keeps the characters alive.
struct aStrd {
    const char* Ptr = nullptr;
    int32_t Len = 0;

    constexpr aStrd() = default;
    constexpr aStrd(const char* ptr, int32_t len) : Ptr(ptr), Len(len) {}
    // A C string: its length is the count of bytes before the NUL; a null pointer gives the empty view.
    aStrd(const char* cstr) : Ptr(cstr), Len(cstr ? static_cast<int32_t>(std::strlen(cstr)) : 0) {}
    aStrd(std::string_view s) : Ptr(s.data()), Len(static_cast<int32_t>(s.size())) {}
    aStrd(const std::string& s) : Ptr(s.data()), Len(static_cast<int32_t>(s.size())) {}

    // The pointer when the text is not empty, else null: the test callers use for "has text".
    const char* DataOrNull() const { return Ptr && Len ? Ptr : nullptr; }
    bool Empty() const { return DataOrNull() == nullptr; }
    char operator[](int32_t i) const { return Ptr[i]; }
    std::string_view View() const { return Ptr && Len > 0 ? std::string_view(Ptr, Len) : std::string_view(); }
    std::string Str() const { return std::string(View()); }
    operator std::string_view() const { return View(); }

    friend bool operator==(const aStrd& a, const aStrd& b) { return a.View() == b.View(); }
};
