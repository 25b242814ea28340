#include "simulator/chronogram_recording.h"

#include "simulator/chronogram_drawing.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace pelor {

namespace {

constexpr double axis_gap = 3.0;   // from the last low line to the time axis
constexpr double right_room = 8.0; // after the axis, for its unit
constexpr double same_time_gap = 0.6;

std::string without_blanks(const std::string& s) {
    std::string out;
    for (char ch : s)
        if (ch != ' ') out += ch;
    return out;
}

// Whole seconds as integers, other times with up to three decimals.
std::string seconds(double t) {
    if (std::fabs(t - std::round(t)) < 1e-9)
        return std::to_string(static_cast<long long>(std::round(t)));
    std::ostringstream os;
    os << std::fixed << std::setprecision(3) << t;
    std::string s = os.str();
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

std::string csv_field(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char ch : s)
        q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

} // namespace

std::vector<trace> traces_named(const std::vector<trace>& candidates,
                                const std::vector<std::string>& names) {
    std::vector<trace> out;
    for (const std::string& asked : names) {
        const std::string want = without_blanks(asked);
        if (want.empty()) throw std::invalid_argument("nom de trace vide");
        const trace* found = nullptr;
        if (want.find('(') != std::string::npos) {
            for (const trace& c : candidates)
                if (without_blanks(trace_caption(c)) == want) {
                    found = &c;
                    break;
                }
        } else {
            for (const trace& c : candidates) {
                if (without_blanks(c.name) != want) continue;
                if (!found) found = &c;
                if (c.kind == 0) {
                    found = &c;
                    break;
                }
            }
        }
        if (!found) throw std::invalid_argument("aucune trace possible pour " + asked);
        out.push_back(*found);
    }
    return out;
}

void chronogram_recording::record(const schematic& s, double time) {
    timed_sample x;
    x.time = time;
    for (const trace& t : traces_) {
        const int state =
            t.instance >= 1 && t.instance <= max_instance ? s.instance_table[t.instance][0] : 0;
        x.levels.push_back(trace_level(t.kind, state) != 0 ? 1 : 0);
    }
    samples_.push_back(std::move(x));
}

void chronogram_recording::write_csv(std::ostream& out) const {
    out << "temps (s)";
    for (const trace& t : traces_)
        out << ',' << csv_field(trace_caption(t));
    out << '\n';
    for (const timed_sample& x : samples_) {
        out << seconds(x.time);
        for (int level : x.levels)
            out << ',' << level;
        out << '\n';
    }
}

double chronogram_recording::end_time() const {
    const double last = samples_.empty() ? 0.0 : std::max(0.0, samples_.back().time);
    return last + 1.0;
}

double chronogram_recording::mm_per_second() const {
    // At most 20 mm a second, and never wider than 160 mm.
    return std::min(20.0, 160.0 / end_time());
}

double chronogram_recording::width() const {
    return chrono_trace_left + end_time() * mm_per_second() + right_room;
}

double chronogram_recording::height() const {
    return chrono_row * static_cast<double>(traces_.size() + 1) + axis_gap + 8;
}

void chronogram_recording::draw(Surface& s) const {
    const int n = static_cast<int>(traces_.size());
    const double scale = mm_per_second();
    const double x_end = chrono_trace_left + end_time() * scale;
    auto x_of = [&](double t) { return chrono_trace_left + std::max(0.0, t) * scale; };
    s.fill_rectangle(0, 0, width(), height(), colour_white);
    s.set_line_width(1);
    s.set_line_style(line_style::solid);
    s.set_font(chrono_name_font());
    // Samples taken at one time (a press and its release) are drawn a little apart, as the
    // panel draws each sample 0.2 mm after the one before: a click shows as a short pulse.
    std::vector<double> xs(samples_.size());
    for (std::size_t j = 0, first = 0; j < samples_.size(); ++j) {
        if (j == 0 || samples_[j].time != samples_[j - 1].time) first = j;
        std::size_t next = j + 1;
        while (next < samples_.size() && samples_[next].time == samples_[j].time)
            ++next;
        const double base = x_of(samples_[j].time);
        const double room = (next < samples_.size() ? x_of(samples_[next].time) : x_end) - base;
        xs[j] = base + std::min(static_cast<double>(j - first) * same_time_gap, 0.45 * room);
    }
    for (int i = 1; i <= n; ++i) {
        const double high = chrono_row * i, low = high + chrono_high_to_low;
        s.text(1, high + 1, trace_caption(traces_[static_cast<std::size_t>(i - 1)]) + " :",
               colour_black);
        s.line(chrono_trace_left - 0.5, high, chrono_trace_left - 0.5, low, colour_black);
        s.line(chrono_trace_left - 0.5, low, x_end, low, colour_black);
        const std::size_t k = static_cast<std::size_t>(i - 1);
        for (std::size_t j = 0; j < samples_.size(); ++j) {
            const int level = samples_[j].levels[k];
            const double x1 = xs[j];
            const double x2 = j + 1 < samples_.size() ? xs[j + 1] : x_end;
            if (j > 0 && samples_[j - 1].levels[k] != level) s.line(x1, high, x1, low, colour_red);
            s.line(x1, level ? high : low, x2, level ? high : low, colour_red);
        }
    }

    // The time axis: a tick and a number every step, the step keeping them 8 mm apart.
    const double axis = chrono_row * (n + 1) + axis_gap;
    s.line(chrono_trace_left, axis, x_end, axis, colour_black);
    double step = 1;
    for (double m :
         {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0}) {
        step = m;
        if (m * scale >= 8) break;
    }
    if (step * scale < 8) step = std::ceil(8 / scale);
    font_spec small = chrono_name_font();
    s.set_font(small);
    for (double t = 0; x_of(t) <= x_end + 1e-9; t += step) {
        const double x = x_of(t);
        s.line(x, axis, x, axis + 1, colour_black);
        const std::string label = seconds(t);
        s.text(x - s.text_width(label) / 2, axis + 1.3, label, colour_black);
    }
    s.text(x_end + 1.5, axis - s.text_height("s") / 2, "s", colour_black);
}

} // namespace pelor
