/*
 * Converts text between UTF-8 and UTF-16 code units, putting U+FFFD in place of anything malformed
 * in either direction. nextCodePoint is the one UTF-8 decoder, and both utf8ToUtf16 and
 * utf16Length step through it, so the length utf16Length reports always equals the size
 * utf8ToUtf16 produces. The UTF-16 side pairs surrogates itself and hands each code point to
 * appendUtf8.
 */
#include "base/utf16.h"

namespace sonvera {
namespace {

// Encodes one code point in 1 to 4 bytes, chosen by its range; it never receives a surrogate,
// since assignUtf8 turns lone ones into U+FFFD first.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  int extra = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, minimum = 0x10000;
  } else {
    // A continuation byte, or 0xF8 and above, starts no sequence; only this byte is skipped, so a
    // stray run of continuation bytes gives one U+FFFD per byte.
    ++i;
    return 0xFFFD;
  }
  // The whole sequence must fit in the text: "\xE2\x82" at the very end gives U+FFFD here, and the
  // 0x82 then gives another.
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += extra + 1;
  // The sequence is consumed even when rejected: the overlong C0 80 decodes to 0, which is below
  // the minimum 0x80, and gives a single U+FFFD for both bytes.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  assignUtf8(out, text);
  return out;
}

void assignUtf8(std::string& out, std::u16string_view text) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, 0xFFFD);
    } else {
      appendUtf8(out, u);
    }
  }
}

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = nextCodePoint(text, i);
    if (c >= 0x10000) {
      // U+1F600 gives 0xF600 after subtracting 0x10000; 0xF600 >> 10 = 0x3D and 0xF600 & 0x3FF =
      // 0x200, so the pair is D83D DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::size_t utf16Length(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size();) n += nextCodePoint(text, i) >= 0x10000 ? 2 : 1;
  return n;
}

}  // namespace sonvera
