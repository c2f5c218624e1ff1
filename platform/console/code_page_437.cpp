#include "platform/console/code_page_437.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// 0x00..0x1F and 0x7F..0xFF; 0x20..0x7E are ASCII.
constexpr char16_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char16_t kHigh[129] = {
    0x2302,  // 0x7F
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

char32_t Cp437Glyph(unsigned char byte) {
  if (byte < 0x20) return kLow[byte];
  if (byte < 0x7F) return byte;
  return kHigh[byte - 0x7F];
}

void AppendCp437Utf8(unsigned char byte, std::string& out) {
  const char32_t c = Cp437Glyph(byte);
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::optional<uint8_t> Cp437Byte(char32_t c) {
  if (c < 0x80) return static_cast<uint8_t>(c);
  // 0x80..0xFF: kHigh from its second entry (its first is 0x7F's, a control when typed).
  const auto* at = std::find(std::begin(kHigh) + 1, std::end(kHigh), c);
  if (at == std::end(kHigh)) return std::nullopt;
  return static_cast<uint8_t>(0x7F + (at - std::begin(kHigh)));
}

namespace {

// The code point that starts at utf8[*at], *at moved past it; none (and one byte on) for a byte
// that starts no well-formed sequence.
std::optional<char32_t> NextCodePoint(std::string_view utf8, size_t* at) {
  const auto lead = static_cast<unsigned char>(utf8[(*at)++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (more < 0 || lead >= 0xF5) return std::nullopt;
  constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};  // an overlong form is no character
  const char32_t least = kLeast[more];
  char32_t c = lead & (0x3F >> more);
  for (; more > 0; --more) {
    if (*at >= utf8.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(utf8[*at]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
    ++*at;
  }
  if (c < least) return std::nullopt;
  return c;
}

}  // namespace

std::string Cp437FromUtf8(std::string_view utf8) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    if (const auto c = NextCodePoint(utf8, &at)) {
      if (const auto byte = Cp437Byte(*c)) out.push_back(static_cast<char>(*byte));
    }
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      AppendCp437Utf8(byte, out);
    }
  }
  return out;
}

}  // namespace platform
