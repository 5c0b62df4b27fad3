/*
 * Builds the title of an export item as "channel,group,parameter,band" from the device
 * description, the catalogue and what the records themselves carry. Groups 0 to 2 are banded and
 * come from the description; groups from 3 on index the device type's extra parameter tables. A
 * banded item's parameter number counts from the first parameter that any channel actually
 * carries, which firstCarriedParameter finds and itemText can also take precomputed. Any part that
 * cannot be resolved makes the whole title nullopt.
 */
#include "export/item_text.h"

#include <algorithm>

#include "export/format_value.h"
#include "measurement/channel_names.h"

namespace sonvera {
namespace {

bool isBandedGroup(std::int32_t group) { return group >= 0 && group <= 2; }

// The table may be smaller than the counts say (an override can exceed the
// layout's bands): what lies outside it carries nothing.
bool carries(const ValueTable& table, std::size_t parameter, std::int32_t bandCount) {
  // A parameter carries values when any of its first bandCount entries is not NoValue; a negative
  // count checks no band at all.
  if (parameter >= table.size()) return false;
  const std::span<const double> row = table[parameter];
  const std::size_t bands = std::min(row.size(), static_cast<std::size_t>(std::max(bandCount, 0)));
  for (std::size_t j = 0; j < bands; ++j)
    if (row[j] != NoValue) return true;
  return false;
}

std::optional<std::string> groupText(const DeviceDescription& description,
                                     const std::vector<const ExtraParameterTable*>& extras,
                                     std::int32_t group, bool headerNames) {
  if (isBandedGroup(group)) {
    const auto g = static_cast<std::size_t>(group);
    if (description.bandCount[g] <= 0) return std::nullopt;
    return headerNames ? description.groupColumnTitles[g] : description.groupTitles[g];
  }
  if (group < 3 || static_cast<std::size_t>(group - 3) >= extras.size()) return std::nullopt;
  return extras[static_cast<std::size_t>(group - 3)]->name;
}

// Unsigned index into a list: negative indexes are out of range.
template <typename List>
std::optional<std::string> entryAt(const List& list, std::int32_t index) {
  const auto i = static_cast<std::uint32_t>(index);
  if (i >= list.size()) return std::nullopt;
  return list[i];
}

}  // namespace

std::int32_t firstCarriedParameter(std::int32_t group, std::int32_t parameterCount, std::int32_t bandCount,
                                   std::int32_t channelCount, const ChannelTables& channels) {
  if (parameterCount <= 0 || !isBandedGroup(group)) return 0;
  const auto g = static_cast<std::size_t>(group);
  // Only channels that are both declared and present in the tables are examined.
  const std::size_t channelLimit =
      std::min(static_cast<std::size_t>(std::max(channelCount, 0)), channels.size());
  // The loop runs over parameters first, then channels, so the lowest parameter index carried by
  // any channel wins; if none is carried, the result is parameterCount.
  for (std::int32_t i = 0; i < parameterCount; ++i)
    for (std::size_t k = 0; k < channelLimit; ++k)
      if (carries(channels[k].values[g], static_cast<std::size_t>(i), bandCount)) return i;
  return parameterCount;
}

std::int32_t effectiveBandCount(const RecordValues& values, const DeviceDescription& description, int group) {
  if (!isBandedGroup(group)) return 0;
  const auto g = static_cast<std::size_t>(group);
  const std::uint16_t fromRecords = values.bandCountOverride[g];
  // A nonzero override from the records counts with its low 12 bits only, so 0x1020 gives 32
  // bands; zero falls back to the description.
  return fromRecords != 0 ? fromRecords & 0xFFF : description.bandCount[g];
}

std::optional<std::string> bandedBandName(const DeviceCatalogue& catalogue, const RecordValues& values,
                                          const DeviceDescription& description, int group,
                                          std::uint32_t band) {
  if (!isBandedGroup(group)) return std::nullopt;
  const auto g = static_cast<std::size_t>(group);
  // Frequencies from the records come first, then names the records give, and only then the
  // catalogue list.
  if (band < values.bandFrequencies[g].size()) return formatFrequency(values.bandFrequencies[g][band]);
  const auto named = values.bandNames[g].find(band);
  if (named != values.bandNames[g].end()) return named->second;
  const std::uint64_t start = g == 2 ? description.bandNameStart2 : description.bandNameStart[g];
  const std::uint64_t step = g == 2 ? 1 : description.bandNameStep[g];
  // The catalogue name sits at start + band · step, with step 1 for group 2. It is computed in 64
  // bits so it cannot wrap, and an index past the list gives nullopt.
  const std::uint64_t index = start + std::uint64_t{band} * step;
  if (index >= catalogue.bandNames.size()) return std::nullopt;
  return catalogue.bandNames[static_cast<std::size_t>(index)];
}

std::optional<std::string> itemText(const DeviceCatalogue& catalogue, const RecordValues& values,
                                    const ChannelTables& channels, const DeviceDescription& description,
                                    std::uint16_t typeCode, const ExportItem& item, bool headerNames,
                                    std::optional<std::int32_t> firstCarried) {
  // Extra tables are fetched only for non-banded items.
  const std::vector<const ExtraParameterTable*> extras =
      isBandedGroup(item.group) ? std::vector<const ExtraParameterTable*>{} : catalogue.extraTables(typeCode);

  const std::optional<std::string> group = groupText(description, extras, item.group, headerNames);
  if (!group) return std::nullopt;

  std::optional<std::string> parameter;
  std::optional<std::string> band;
  if (isBandedGroup(item.group)) {
    const auto g = static_cast<std::size_t>(item.group);
    const std::int32_t bands = effectiveBandCount(values, description, item.group);
    const std::int32_t first =
        firstCarried ? *firstCarried
                     : firstCarriedParameter(item.group, description.parameterCount[g], bands, description.channelCount,
                                             channels);
    // Item parameters are relative to the first carried parameter, and the sum is taken unsigned.
    const std::uint32_t key = static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(item.parameter);
    const auto named = description.parameterNames.find(key);
    if (named != description.parameterNames.end()) parameter = named->second;
    // Apart from -1, the band is compared unsigned, so -2 becomes 4294967294 and falls outside any
    // nonnegative band count.
    if (item.band == -1)
      band = std::string(item_text::kAllBands);
    else if (static_cast<std::uint32_t>(item.band) < static_cast<std::uint32_t>(bands))
      band = bandedBandName(catalogue, values, description, item.group, static_cast<std::uint32_t>(item.band));
  } else {
    // groupText has already returned nullopt for a group outside extras, so this index is in
    // range.
    const ExtraParameterTable& table = *extras[static_cast<std::size_t>(item.group - 3)];
    parameter = entryAt(table.parameterNames, item.parameter);
    band = item.band == -1 ? std::string(item_text::kAllBands) : entryAt(table.bandNames, item.band);
  }
  if (!parameter || !band) return std::nullopt;

  std::string channel;
  if (item.channel == -1) {
    channel = item_text::kAllChannels;
  } else {
    // The comparison is unsigned, so any negative channel other than -1 is out of range.
    if (static_cast<std::uint32_t>(item.channel) >= static_cast<std::uint32_t>(description.channelCount))
      return std::nullopt;
    channel = channelName(catalogue, values, item.channel);
  }

  std::string text;
  // Room for the four parts and at most three commas.
  text.reserve(channel.size() + group->size() + parameter->size() + band->size() + 3);
  // On a single-channel device the channel is left out, giving "group,parameter,band".
  if (description.channelCount > 1) {
    text += channel;
    text += ',';
  }
  text += *group;
  text += ',';
  text += *parameter;
  text += ',';
  text += *band;
  return text;
}

}  // namespace sonvera
