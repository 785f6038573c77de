#include "quicktime_samples.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kMoof = four_cc("moof"), kTraf = four_cc("traf"), kTfhd = four_cc("tfhd"),
                        kTfdt = four_cc("tfdt"), kTrun = four_cc("trun");

// The box headers the walk of the fragments may read: a day's recording in fragments of half a
// second holds some 1.2 million.
constexpr int kMaxFragmentBoxes = 4000000;

// Decode times past this are no clip's: a day at a million units a second is far inside it.
constexpr std::int64_t kMaxTime = std::int64_t{1} << 62;

using Going = std::expected<bool, std::string>;

// Visits a run after checking that its samples end within the bound of decode times.
Going visit_run(const SampleRun& run, std::int64_t& decode, const RunVisit& visit) {
  if (run.duration != 0 && run.count > static_cast<std::uint64_t>(kMaxTime - decode) / run.duration)
    return std::unexpected("its samples last longer than any clip");
  decode += static_cast<std::int64_t>(run.count * run.duration);
  return visit(run);
}

// The runs of the track's sample tables: its decode times, each run split where its
// composition offsets change.
Going table_runs(Walker& w, const Track& track, std::int64_t& decode, const RunVisit& visit) {
  if (!track.times) return true;
  auto count = word_at(w, *track.times, track.times->begin + 4);
  if (!count) return std::unexpected(count.error());
  TableReader times(w, *track.times, track.times->begin + 8, *count, 8);
  std::optional<TableReader> offsets;
  if (track.composition) {
    auto offset_count = word_at(w, *track.composition, track.composition->begin + 4);
    if (!offset_count) return std::unexpected(offset_count.error());
    offsets.emplace(w, *track.composition, track.composition->begin + 8, *offset_count, 8);
  }
  if (!times.fits() || (offsets && !offsets->fits()))
    return std::unexpected("its sample tables are damaged");
  std::uint64_t offset_left = 0;
  std::int32_t offset = 0;
  for (std::uint64_t i = 0; i < times.count(); ++i) {
    auto entry = times.next();
    if (!entry) return std::unexpected("the file could not be read");
    std::uint64_t left = big_endian(entry->first(4));
    const auto duration = static_cast<std::uint32_t>(big_endian(entry->subspan(4)));
    while (left > 0) {
      if (offsets && offset_left == 0) {
        // Samples past the composition table's end are shown at their decode times.
        if (!offsets->more()) {
          offsets.reset();
          offset = 0;
          continue;
        }
        auto next = offsets->next();
        if (!next) return std::unexpected("the file could not be read");
        offset_left = big_endian(next->first(4));
        offset = static_cast<std::int32_t>(big_endian(next->subspan(4)));
        continue;
      }
      const std::uint64_t n = offsets ? std::min(left, offset_left) : left;
      Going going = visit_run({decode, n, duration, offset, 0, 0}, decode, visit);
      if (!going || !*going) return going;
      left -= n;
      if (offsets) offset_left -= n;
    }
  }
  return true;
}

// What a track fragment's header and the fragments before say of its samples.
struct Fragment {
  std::uint64_t base = 0;  // where the offsets of its data count from
  std::uint64_t data = 0;  // where the next run's data begins
  TrackDefaults defaults;
};

// Reads a track fragment's header: its track and the defaults it sets; false for another track.
std::expected<bool, std::string> read_fragment_header(Walker& w, const Box& tfhd,
                                                      const Track& track, Fragment& f) {
  auto head = read_in<8>(w, tfhd.body, tfhd.body.begin);
  if (!head) return std::unexpected(head.error());
  const auto flags = static_cast<std::uint32_t>(big_endian(std::span(*head).first(4)) & 0xffffff);
  if (big_endian(std::span(*head).subspan(4)) != track.id) return false;
  std::uint64_t at = tfhd.body.begin + 8;
  if (flags & 0x1) {
    auto base = read_in<8>(w, tfhd.body, at);
    if (!base) return std::unexpected(base.error());
    f.base = f.data = big_endian(*base);
    at += 8;
  }
  for (auto [flag, field] :
       {std::pair{0x2u, &TrackDefaults::description}, std::pair{0x8u, &TrackDefaults::duration},
        std::pair{0x10u, &TrackDefaults::size}}) {
    if (!(flags & flag)) continue;
    auto value = word_at(w, tfhd.body, at);
    if (!value) return std::unexpected(value.error());
    f.defaults.*field = *value;
    at += 4;
  }
  return true;
}

// The runs of one 'trun': its samples one by one where it gives each its own values, else as
// one run of the defaults; only the samples whose bytes the file holds.
Going fragment_run(Walker& w, const Box& trun, Fragment& f, std::int64_t& decode,
                   const RunVisit& visit) {
  auto head = read_in<8>(w, trun.body, trun.body.begin);
  if (!head) return std::unexpected(head.error());
  const auto flags = static_cast<std::uint32_t>(big_endian(std::span(*head).first(4)) & 0xffffff);
  const std::uint64_t count = big_endian(std::span(*head).subspan(4));
  std::uint64_t at = trun.body.begin + 8;
  if (flags & 0x1) {
    auto offset = word_at(w, trun.body, at);
    if (!offset) return std::unexpected(offset.error());
    f.data = f.base + static_cast<std::uint64_t>(
                          static_cast<std::int64_t>(static_cast<std::int32_t>(*offset)));
    at += 4;
  }
  if (flags & 0x4) at += 4;
  const std::uint32_t fields[] = {0x100, 0x200, 0x400, 0x800};
  std::size_t entry = 0;
  for (std::uint32_t field : fields) entry += flags & field ? 4 : 0;
  const std::uint64_t size = w.clip.size;
  if (entry == 0) {
    const std::uint64_t each = f.defaults.size;
    const std::uint64_t held =
        each == 0 ? count : std::min(count, f.data > size ? 0 : (size - f.data) / each);
    Going going = visit_run({decode, held, f.defaults.duration, 0, f.data, f.defaults.description},
                            decode, visit);
    f.data += held * each;
    if (!going || !*going) return going;
    return held == count;
  }
  TableReader samples(w, trun.body, at, count, entry);
  if (!samples.fits()) return std::unexpected("its fragments' sample tables are damaged");
  for (std::uint64_t i = 0; i < count; ++i) {
    auto e = samples.next();
    if (!e) return std::unexpected("the file could not be read");
    std::size_t k = 0;
    auto take = [&](std::uint32_t field, std::uint32_t otherwise) {
      if (!(flags & field)) return otherwise;
      return static_cast<std::uint32_t>(big_endian(e->subspan(4 * k++, 4)));
    };
    const std::uint32_t duration = take(0x100, f.defaults.duration);
    const std::uint32_t bytes = take(0x200, f.defaults.size);
    take(0x400, 0);
    const auto offset = static_cast<std::int32_t>(take(0x800, 0));
    if (f.data > size || size - f.data < bytes) return false;
    Going going =
        visit_run({decode, 1, duration, offset, f.data, f.defaults.description}, decode, visit);
    f.data += bytes;
    if (!going || !*going) return going;
  }
  return true;
}

// The runs of the track's samples in one fragment ('moof').
Going fragment_runs(Walker& w, const Box& moof, const Track& track, std::int64_t& decode,
                    const RunVisit& visit) {
  bool going = true;
  Status read = each_box(w, moof.body, [&](const Box& traf) -> Status {
    if (traf.type != kTraf || !going) return {};
    Fragment f{moof.start, moof.start, track.defaults};
    bool ours = false;
    return each_box(w, traf.body, [&](const Box& box) -> Status {
      if (!going) return {};
      if (box.type == kTfhd) {
        auto is_ours = read_fragment_header(w, box, track, f);
        if (!is_ours) return std::unexpected(is_ours.error());
        ours = *is_ours;
      }
      if (!ours) return {};
      if (box.type == kTfdt) {
        auto version = read_in<1>(w, box.body, box.body.begin);
        if (!version) return std::unexpected(version.error());
        std::uint64_t time;
        if ((*version)[0] == 1) {
          auto wide = read_in<8>(w, box.body, box.body.begin + 4);
          if (!wide) return std::unexpected(wide.error());
          time = big_endian(*wide);
        } else {
          auto narrow = word_at(w, box.body, box.body.begin + 4);
          if (!narrow) return std::unexpected(narrow.error());
          time = *narrow;
        }
        if (time >= static_cast<std::uint64_t>(kMaxTime))
          return std::unexpected("its samples last longer than any clip");
        decode = static_cast<std::int64_t>(time);
      }
      if (box.type != kTrun) return {};
      Going run = fragment_run(w, box, f, decode, visit);
      if (!run) return std::unexpected(run.error());
      going = *run;
      return {};
    });
  });
  if (!read) return std::unexpected(read.error());
  return going;
}

}  // namespace

Status each_sample_run(Walker& w, const Movie& movie, const Track& track, const RunVisit& visit) {
  std::int64_t decode = 0;
  Going going = table_runs(w, track, decode, visit);
  if (!going) return std::unexpected(going.error());
  if (!*going || !movie.fragments) return {};
  w.max_boxes = std::max(w.max_boxes, w.boxes + kMaxFragmentBoxes);
  for (std::uint64_t at = movie.fragments->begin; *going;) {
    // A box that the file does not hold whole is where a recording was cut off: what came
    // before it is all the file holds.
    auto box = next_box(w, *movie.fragments, at);
    if (!box && w.boxes > w.max_boxes) return std::unexpected(box.error());
    if (!box || !*box) return {};
    if ((*box)->type == kMoof) going = fragment_runs(w, **box, track, decode, visit);
    if (!going) return std::unexpected(going.error());
    at = (*box)->body.end;
  }
  return {};
}

namespace {

// The first sample in the track's tables: it stands at the start of the first chunk.
std::expected<FirstSample, std::string> first_in_tables(Walker& w, const Track& track) {
  auto chunk_runs = word_at(w, *track.sample_chunks, track.sample_chunks->begin + 4);
  if (!chunk_runs) return std::unexpected(chunk_runs.error());
  auto chunks = word_at(w, *track.chunk_offsets, track.chunk_offsets->begin + 4);
  if (!chunks) return std::unexpected(chunks.error());
  if (*chunk_runs == 0 || *chunks == 0) return std::unexpected("its timecode track has no samples");
  // The first run of chunks: its first chunk, samples in each chunk, sample description.
  auto run = read_in<12>(w, *track.sample_chunks, track.sample_chunks->begin + 8);
  if (!run) return std::unexpected(run.error());
  if (big_endian(std::span(*run).first(4)) != 1 || big_endian(std::span(*run).subspan(4, 4)) == 0)
    return std::unexpected("its timecode track's sample tables are damaged");
  const std::uint64_t at = track.chunk_offsets->begin + 8;
  std::uint64_t offset;
  if (track.offsets_64) {
    auto wide = read_in<8>(w, *track.chunk_offsets, at);
    if (!wide) return std::unexpected(wide.error());
    offset = big_endian(*wide);
  } else {
    auto narrow = word_at(w, *track.chunk_offsets, at);
    if (!narrow) return std::unexpected(narrow.error());
    offset = *narrow;
  }
  return FirstSample{offset, static_cast<std::uint32_t>(big_endian(std::span(*run).subspan(8)))};
}

}  // namespace

std::expected<FirstSample, std::string> first_sample(Walker& w, const Movie& movie,
                                                     const Track& track) {
  if (!track.descriptions) return std::unexpected("its timecode track has no sample tables");
  if (track.sample_chunks && track.chunk_offsets) {
    auto first = first_in_tables(w, track);
    // A fragmented movie's tables are empty: its samples lie in the fragments.
    if (first || !movie.fragments) return first;
  } else if (!movie.fragments) {
    return std::unexpected("its timecode track has no sample tables");
  }
  std::optional<FirstSample> first;
  Status read = each_sample_run(w, movie, track,
                                [&](const SampleRun& run) -> std::expected<bool, std::string> {
                                  if (run.count == 0) return true;
                                  first = FirstSample{run.data, run.description};
                                  return false;
                                });
  if (!read) return std::unexpected(read.error());
  if (!first) return std::unexpected("its timecode track has no samples");
  return *first;
}
