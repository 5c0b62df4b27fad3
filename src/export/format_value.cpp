/*
 * Turns stored values into the text shown in result files and the viewer: the display format word
 * chooses between a dB level, a fixed linear number and engineering notation, and a day number is
 * shown as a date and time. formatValueTo and fixedTo write into caller buffers of
 * kValueTextCapacity bytes so that the export loop allocates nothing, and the std::string
 * functions wrap them. shownForm and displayedValue make the same choice as formatValueTo but
 * return the number instead of text.
 */
#include "export/format_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/printf_text.h"
#include "measurement/record_values.h"

namespace sonvera {
// std::to_chars yields the digits printf gives, much faster.
char* fixedTo(char* out, double v, int decimals) {
  // to_chars fails when the digits do not fit the buffer, as with 1e300 and many decimals;
  // snprintf then writes a truncated text and returns the full length, so the clamp keeps the end
  // inside what was written (and at 0 on an error).
  const auto [end, error] = std::to_chars(out, out + kValueTextCapacity, v, std::chars_format::fixed, decimals);
  if (error == std::errc()) return end;
  const int n = std::snprintf(out, kValueTextCapacity, "%.*f", decimals, v);  // a huge value
  return out + std::clamp(n, 0, static_cast<int>(kValueTextCapacity) - 1);
}

namespace {

using namespace display_format;

char* engineering(char* out, bool negative, double mantissa, int decimals, double exponent) {
  if (negative) *out++ = '-';
  out = fixedTo(out, mantissa, decimals);
  *out++ = 'E';
  return fixedTo(out, exponent + 0.0, 0);  // never "-0"
}

// Engineering notation with `digits` significant digits: the exponent a
// multiple of 3 and the mantissa rounded into [1, 1000).
char* engineeringForm(char* out, double v, DisplayFormat f, bool extended, double reference) {
  int digits = significantDigits(f) + (extended ? 1 : 0);
  digits = digits < 3 ? 3 : digits > 9 ? 9 : digits;
  bool negative = false;
  double e = 0;
  if (f & kIsLevel) {
    e = std::log10(reference) + v / 20.0;
  } else {
    // Zero has no logarithm; with 3 digits it prints "0.00E0".
    if (v == 0) return engineering(out, false, 0.0, digits - 1, 0);
    negative = v < 0;
    e = std::log10(std::fabs(v));
  }
  // A zero (or negative) reference makes the linear value zero.
  if (std::isinf(e) && e < 0) return engineering(out, false, 0.0, digits - 1, 0);
  // For NaN or an infinite linear value, the text is printed as to_chars spells it, with the sign
  // of a negative value.
  if (!std::isfinite(e)) {
    if (negative) *out++ = '-';
    return fixedTo(out, e, digits - 1);
  }

  // The exponent is rounded down to a multiple of 3, so m = 10^(e - x) lies in [1, 1000). With 3
  // digits, 12345 gives e ≈ 4.09, x = 3 and m ≈ 12.345.
  double x = 3.0 * std::floor(std::floor(e) / 3.0);
  double m = std::pow(10.0, e - x);
  // This is the mantissa at which rounding to `digits` significant digits reaches the next power
  // of ten. With 3 digits threshold(1) = 9.995, so 12.345 takes 1 decimal and prints "12.3E3".
  const auto threshold = [&](int top) { return std::pow(10.0, top) - 5.0 * std::pow(10.0, top - 1 - digits); };
  // This handles a mantissa that would round to 1000: 999.7 becomes 0.9997 with the exponent
  // raised by 3. Being at or above threshold(0) = 0.9995, it prints "1.00E3".
  if (m >= threshold(3)) {
    m /= 1000.0;
    x += 3.0;
  }
  int decimals = digits;
  if (m >= threshold(2))
    decimals = digits - 3;
  else if (m >= threshold(1))
    decimals = digits - 2;
  else if (m >= threshold(0))
    decimals = digits - 1;
  return engineering(out, negative, m, decimals, x);
}

char* copy(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Writes the last two decimal digits, zero-padded: 7 gives "07", so a day, month or two-digit year
// always takes two characters.
char* twoDigits(char* out, int v) {
  out[0] = static_cast<char>('0' + v / 10 % 10);
  out[1] = static_cast<char>('0' + v % 10);
  return out + 2;
}

// This text is 16 characters long; dateAndTimeTo writes it for both fields plus two separators, 34
// bytes in all, within the 40 bytes its callers provide.
constexpr std::string_view kInvalidTime = "Invalid DateTime";

// "%d/%m/%y" and "%H:%M:%S" of the parts.
char* dateTo(char* out, const RecordTime::Parts& p) {
  out = twoDigits(out, p.day);
  *out++ = '/';
  out = twoDigits(out, p.month);
  *out++ = '/';
  return twoDigits(out, p.year % 100);
}

char* clockTo(char* out, const RecordTime::Parts& p) {
  out = twoDigits(out, p.hour);
  *out++ = ':';
  out = twoDigits(out, p.minute);
  *out++ = ':';
  return twoDigits(out, p.second);
}

}  // namespace

std::size_t formatValueTo(char* out, double value, DisplayFormat format, bool linearUnits, bool extended,
                          double reference) {
  const DisplayFormat f = format == kDefault ? kDefaultLevel : format;
  char* const start = out;
  // The markers come first, so that a missing date stays an empty field.
  if (value == NoValue) return 0;
  if (value == DashValue) return static_cast<std::size_t>(copy(out, "---") - start);
  if (f == kDateTime) {
    // The day number is shown as the time followed by the date with a four-digit year, cut to the
    // buffer's capacity.
    const std::string text = RecordTime::fromDayNumber(value).format("%H:%M:%S %d/%m/%Y");
    return static_cast<std::size_t>(copy(out, std::string_view(text).substr(0, kValueTextCapacity)) - start);
  }

  const int decimals = levelDecimals(f) + (extended ? 1 : 0);
  // The value is shown as a level when the format has no linear form, or when it prefers the level
  // and linear units are not asked for. The default 0x00D7 has kIsLevel, kPreferLevel and
  // kHasLinear but not kFixedLinear. It therefore shows the stored dB with 1 + 1 decimals, and in
  // linear units it goes to engineeringForm with 3 + 1 significant digits.
  const bool levelForm = (!linearUnits && (f & kPreferLevel)) || !(f & kHasLinear);
  if (levelForm) {
    out = fixedTo(out, (f & kIsLevel) ? value : levelOf(value, reference), decimals);
  } else if (f & kFixedLinear) {
    out = fixedTo(out, (f & kIsLevel) ? reference * std::pow(10.0, value / 20.0) : value, decimals);
  } else {
    out = engineeringForm(out, value, f, extended, reference);
  }
  return static_cast<std::size_t>(out - start);
}

std::string formatValue(double value, DisplayFormat format, bool linearUnits, bool extended,
                        double reference) {
  char text[kValueTextCapacity];
  return std::string(text, formatValueTo(text, value, format, linearUnits, extended, reference));
}

bool displaysLevel(DisplayFormat format, bool linearUnits) {
  const DisplayFormat f = format == kDefault ? kDefaultLevel : format;
  return f != kDateTime && ((!linearUnits && (f & kPreferLevel)) || !(f & kHasLinear));
}

ShownForm shownForm(DisplayFormat format, bool linearUnits) {
  const DisplayFormat f = format == kDefault ? kDefaultLevel : format;
  if (f == kDateTime) return ShownForm::Nothing;
  if (displaysLevel(f, linearUnits)) return (f & kIsLevel) ? ShownForm::AsStored : ShownForm::LevelOfLinear;
  return (f & kIsLevel) ? ShownForm::LinearOfLevel : ShownForm::AsStored;
}

double displayedValue(double value, DisplayFormat format, bool linearUnits, double reference) {
  return shownNumber(value, shownForm(format, linearUnits), reference);
}

std::string formatFrequency(double hertz) {
  char text[kValueTextCapacity + 1];
  char* end = nullptr;
  // Rounding to whole hertz picks the unit, so 999.7 Hz already shows as "1.000k" rather than
  // "999.70".
  if (std::floor(hertz + 0.5) < 1000) {
    end = fixedTo(text, hertz, 2);
  } else if (std::floor(hertz / 1000 + 0.5) < 1000) {
    end = fixedTo(text, hertz / 1000, 3);
    *end++ = 'k';
  } else {
    end = fixedTo(text, hertz / 1000000, 3);
    *end++ = 'm';
  }
  return std::string(text, end);
}

std::string columnSafe(std::string name, char separator) {
  // Only single bytes change; every byte of a multibyte UTF-8 character is 0x80 or above and stays
  // as it is.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == separator) c = ' ';
  return name;
}

std::string shortName(std::string_view name) {
  if (!name.empty() && name.back() == ',') name.remove_suffix(1);
  const std::size_t comma = name.rfind(',');
  // "A,B,C," gives "C", while ",C" keeps its leading comma because a comma at index 0 is ignored.
  if (comma != std::string_view::npos && comma > 0) name.remove_prefix(comma + 1);
  return std::string(name);
}

std::string withDecimalComma(std::string text) {
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

std::size_t dateAndTimeTo(char* out, const RecordTime& t, char separator) {
  char* const start = out;
  RecordTime::Parts p{};
  const bool valid = t.parts(p);
  out = valid ? dateTo(out, p) : copy(out, kInvalidTime);
  *out++ = separator;
  out = valid ? clockTo(out, p) : copy(out, kInvalidTime);
  *out++ = separator;
  return static_cast<std::size_t>(out - start);
}

std::string dateText(const RecordTime& t) {
  RecordTime::Parts p{};
  char text[16];
  return t.parts(p) ? std::string(text, dateTo(text, p)) : std::string(kInvalidTime);
}

std::string timeText(const RecordTime& t) {
  RecordTime::Parts p{};
  char text[16];
  return t.parts(p) ? std::string(text, clockTo(text, p)) : std::string(kInvalidTime);
}

}  // namespace sonvera
