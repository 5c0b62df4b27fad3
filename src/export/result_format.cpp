/*
 * Writes the text of result files: the source block, the data header, one line per record and a
 * statistics table for each data file. Every field, header labels included, is followed by the
 * separator from the options, so header and data lines have the same column count. Value fields
 * are written through ResultWriter's room and commit directly into its buffer by formatValueTo,
 * always with the extra digit. The decimal comma replaces points only in the field just written.
 * writeStatisticsTable must run at the end of each data file, because it resets the accumulators
 * that the next file fills.
 */
#include "export/result_format.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "base/printf_text.h"

namespace sonvera {
namespace {

constexpr bool kExtended = true;  // result files always show the extra digit

// Takes a reference so that the view points at the caller's stored character rather than a
// temporary copy; the view is valid only as long as that character exists.
std::string_view separatorOf(const char& separator) { return {&separator, 1}; }

// printf "%.*f" of `v` as the options want it, followed by the separator.
void writeFixedField(ResultWriter& out, const ResultFormatOptions& options, double v, int decimals) {
  // One byte more than the room formatValueTo and fixedTo are given, to hold the separator.
  char* const at = out.room(kValueTextCapacity + 1);
  char* end = fixedTo(at, v, decimals);
  if (options.decimalComma) std::replace(at, end, '.', ',');
  *end++ = options.separator;
  out.commit(end);
}

// A set gives the percentiles in ascending order and each only once, the same order and selection
// as PercentileLevels, so the header labels line up with the row values.
std::set<std::int32_t> chosenPercentiles(const StatisticsSettings& settings) {
  std::set<std::int32_t> chosen;
  for (const std::int32_t p : settings.percentiles)
    if (isPercentile(p)) chosen.insert(p);
  return chosen;
}

void writeStatisticsHeader(ResultWriter& out, const StatisticsSettings& settings, std::string_view sep) {
  // The line starts with a separator because each row's first field is the column name.
  std::string line(sep);
  const auto label = [&](std::string_view text) {
    line += text;
    line += sep;
  };
  if (settings.minimum) label("Min");
  if (settings.maximum) label("Max");
  if (settings.leq) label("Leq");
  if (settings.le) label("LE");
  if (settings.exceedance) label(printfText("n%d,%%", settings.threshold));
  for (const std::int32_t p : chosenPercentiles(settings)) label(printfText("L%d", p));
  out.writeLine(line);
}

void writeStatisticsRow(ResultWriter& out, const ResultFormatOptions& options,
                        const StatisticsSettings& settings, const StatisticsColumn& column,
                        double durationSeconds) {
  const ColumnFigures figures = computeFigures(*column.statistics, settings, durationSeconds);
  const DisplayFormat format =
      column.format == display_format::kDefault ? display_format::kDefaultLevel : column.format;
  // Leq and LE are worked out as linear quantities.
  const DisplayFormat linear = format & ~display_format::kIsLevel;
  const auto value = [&](double v, DisplayFormat f) { writeValueField(out, options, v, f, column.reference); };
  out.writeEncoded(column.name);
  out.write(separatorOf(options.separator));
  if (settings.minimum) value(figures.minimum, format);
  if (settings.maximum) value(figures.maximum, format);
  if (settings.leq) value(figures.rms, linear);
  if (settings.le) value(figures.exposure, linear);
  // Exceedance is written as a whole percent and percentile levels with one decimal, in the same
  // order as the header.
  if (settings.exceedance) writeFixedField(out, options, figures.exceedancePercent, 0);
  for (const auto& [p, level] : figures.percentileLevels) writeFixedField(out, options, level, 1);
  out.endLine();
}

}  // namespace

// Index 0 gives ';', 1 gives a tab, and any other value gives a space.
char valueSeparator(std::int32_t index) { return index == 0 ? ';' : index == 1 ? '\t' : ' '; }

void writeDataHeader(ResultWriter& out, const ResultFormatOptions& options,
                     std::span<const std::string> columnNames) {
  const std::string_view sep = separatorOf(options.separator);
  const auto field = [&](std::string_view utf8) {
    out.writeEncoded(utf8);
    out.write(sep);
  };
  if (options.recordNumber) field("N");
  if (options.dateTime) {
    field(result_text::kDate);
    field(result_text::kTime);
  }
  for (const std::string& name : columnNames) {
    if (options.shortNames)
      field(shortName(name));
    else
      field(name);
  }
  out.endLine();
}

void writeLinePrefix(ResultWriter& out, const ResultFormatOptions& options, std::uint32_t recordNumber,
                     const RecordTime& time) {
  // 64 bytes cover the longest prefix: up to 10 digits of a 32-bit record number and a separator,
  // then 34 bytes of date and time.
  char* at = out.room(64);
  if (options.recordNumber) {
    at = std::to_chars(at, at + 16, recordNumber).ptr;
    *at++ = options.separator;
  }
  if (options.dateTime) at += dateAndTimeTo(at, time, options.separator);
  out.commit(at);
}

void writeValueField(ResultWriter& out, const ResultFormatOptions& options, double value,
                     DisplayFormat format, double reference) {
  char* const at = out.room(kValueTextCapacity + 1);
  const std::size_t n = formatValueTo(at, value, format, options.linearUnits, kExtended, reference);
  if (options.decimalComma) std::replace(at, at + n, '.', ',');
  // This write fits because the room is kValueTextCapacity + 1 bytes, one more than formatValueTo
  // is given.
  at[n] = options.separator;
  out.commit(at + n + 1);
}

void writeDataLine(ResultWriter& out, const ResultFormatOptions& options, std::uint32_t recordNumber,
                   const RecordTime& time, std::span<const FieldValue> values) {
  writeLinePrefix(out, options, recordNumber, time);
  for (const FieldValue& v : values) writeValueField(out, options, v.value, v.format, v.reference);
  out.endLine();
}

void writeSourceBlock(ResultWriter& out, char separator, const SourceInformation& source) {
  const std::string_view sep = separatorOf(separator);
  // Both the record-range line and the time line start with this label.
  const std::string range = out.encoded(result_text::kRecordRange);
  out.writeLine(out.encoded(source.path));
  out.writeLine(out.encoded(source.comment));
  out.writeLine(out.encoded(source.instrumentTitle));
  out.writeLine(printfText(result_text::kVinFormat, source.vin));

  std::string line = range;
  line += sep;
  line += printfText("%u", source.firstRecordNumber);
  line += sep;
  line += printfText("%u", source.lastRecordNumber);
  line += sep;
  out.writeLine(line);

  // No separator between the label and the first date.
  line = range;
  for (const std::string& part : {dateText(source.firstTime), timeText(source.firstTime),
                                  dateText(source.lastTime), timeText(source.lastTime)}) {
    line += part;
    line += sep;
  }
  out.writeLine(line);

  for (const std::string& calibration : source.calibrationLines) out.writeLine(out.encoded(calibration));

  line.clear();
  for (const ChannelLabel& channel : source.channels) {
    line += out.encoded(channel.name);
    line += ": ";
    line += out.encoded(channel.unit);
    line += sep;
  }
  out.writeLine(line);

  if (!source.underload.empty()) out.writeLine(out.encoded(result_text::kUnderload) + ": " + out.encoded(source.underload));
  if (!source.overload.empty()) out.writeLine(out.encoded(result_text::kOverload) + ": " + out.encoded(source.overload));

  if (!source.markers.empty()) {
    out.writeLine(out.encoded(result_text::kMarkers));
    std::uint32_t ordinal = 0;
    for (const auto& [record, time] : source.markers) {
      line = printfText("%u", ++ordinal);
      line += sep;
      // Markers are numbered from 1, and the stored record index is written one higher.
      line += printfText("%u", record + 1);
      line += sep;
      line += dateText(time);
      line += sep;
      line += timeText(time);
      line += sep;
      out.writeLine(line);
    }
  }
  out.endLine();
}

void writeStatisticsTable(ResultWriter& out, const ResultFormatOptions& options,
                          const StatisticsSettings& settings, std::span<const StatisticsColumn> columns,
                          double durationSeconds) {
  if (anyStatisticChosen(settings)) {
    writeStatisticsHeader(out, settings, separatorOf(options.separator));
    // Columns without an accumulator, or whose accumulator holds no records, get no row.
    for (const StatisticsColumn& column : columns)
      if (column.statistics && column.statistics->count > 0)
        writeStatisticsRow(out, options, settings, column, durationSeconds);
  }
  // The next data file's first value starts every column afresh.
  for (const StatisticsColumn& column : columns)
    if (column.statistics) column.statistics->reset();
}

}  // namespace sonvera
