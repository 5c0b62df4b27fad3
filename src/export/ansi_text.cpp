#include "export/ansi_text.h"

#include <algorithm>

#include "base/utf16.h"

namespace sonvera {
namespace {

// Characters of the bytes 0x80 to 0xBF; 0 where the code page has none.
constexpr char16_t kUpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

}  // namespace

char ansiByte(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  if (c >= 0x0410 && c <= 0x044F) return static_cast<char>(0xC0 + (c - 0x0410));
  if (c < 0x00A0 || c > 0x2122) return '?';  // outside the upper half's characters
  for (int i = 0; i < 64; ++i)
    if (kUpperHalf[i] != 0 && kUpperHalf[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

std::string toAnsi(std::string_view utf8) {
  // Column names are mostly ASCII, which the code page keeps as it is.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(utf8);
  std::string out(utf8.size(), '\0');
  out.resize(static_cast<std::size_t>(toAnsiAt(out.data(), utf8) - out.data()));
  return out;
}

char* toAnsiAt(char* out, std::string_view utf8) {
  // A character outside the 16-bit range is one "?", as is a malformed sequence.
  for (std::size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80)
      *out++ = utf8[i++];
    else
      *out++ = ansiByte(nextCodePoint(utf8, i));
  }
  return out;
}

}  // namespace sonvera
