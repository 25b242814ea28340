#pragma once
// A chronogram recorded against time, for files: the traces are sampled at chosen times
// (after each step of a script, each tick counting one second) and written as a table or
// drawn like the panel with a time axis in seconds.

#include "common/surface.h"
#include "document/schematic.h"
#include "simulator/chronogram.h"

#include <ostream>
#include <string>
#include <vector>

namespace pelor {

// The traces named in `names` ("KM1", "H1", "S 1", "KM1(13-14)"; blanks do not count,
// letter case does): a name alone takes the component's own trace (a coil, a lamp: kind
// 0) when it has one, else its first contact in the candidates' order. Throws
// std::invalid_argument naming what is not found.
std::vector<trace> traces_named(const std::vector<trace>& candidates,
                                const std::vector<std::string>& names);

struct timed_sample {
    double time = 0;         // seconds
    std::vector<int> levels; // by trace
};

class chronogram_recording {
  public:
    explicit chronogram_recording(std::vector<trace> traces) : traces_(std::move(traces)) {}

    const std::vector<trace>& traces() const { return traces_; }
    const std::vector<timed_sample>& samples() const { return samples_; }
    // Reads every trace's level from the states of the instance table.
    void record(const schematic& s, double time);

    // "temps (s)" then one column per trace (its name and label); one line per sample.
    void write_csv(std::ostream& out) const;

    // The drawing's size in millimetres.
    double width() const;
    double height() const;
    // Names, ticks and baselines as on paper, the traces in red as steps from sample to
    // sample, the last level held one second more, and the time axis below.
    void draw(Surface& s) const;

  private:
    double end_time() const;
    double mm_per_second() const;
    std::vector<trace> traces_;
    std::vector<timed_sample> samples_;
};

} // namespace pelor
