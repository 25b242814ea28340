// pelor-sounds OUTDIR: writes the wave files of the program home (16-bit mono PCM).
//
//   mot2.wav  motor running (state 1)        mot3.wav  the other way, or in delta (2)
//   mot4.wav  low speed (state 3)            mot.wav   low speed, the other way (4)
//   carillon.wav  bell                       ronfl.wav  buzzer
//   fin.wav   short soft click ending a sound courtcc.wav  short-circuit crack
//
// The looping sounds hold a whole number of periods so that they loop without a click.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;

void put16(std::vector<std::uint8_t>& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool write_wav(const std::filesystem::path& file, const std::vector<double>& s) {
    std::vector<std::uint8_t> b;
    const auto data_size = static_cast<std::uint32_t>(s.size() * 2);
    for (char c : std::string("RIFF"))
        b.push_back(static_cast<std::uint8_t>(c));
    put32(b, 36 + data_size);
    for (char c : std::string("WAVEfmt "))
        b.push_back(static_cast<std::uint8_t>(c));
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, rate);
    put32(b, rate * 2);
    put16(b, 2);
    put16(b, 16);
    for (char c : std::string("data"))
        b.push_back(static_cast<std::uint8_t>(c));
    put32(b, data_size);
    for (double v : s) {
        const double c = std::max(-1.0, std::min(1.0, v));
        put16(b, static_cast<int>(std::lround(c * 32000)));
    }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

// A motor: mains hum at twice the supply frequency with a rotation ripple; one second,
// whole periods of every component.
std::vector<double> motor(double hum, double ripple, double level) {
    std::vector<double> s(rate);
    for (int i = 0; i < rate; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double base = 0.55 * std::sin(2 * pi * hum * t) +
                            0.25 * std::sin(2 * pi * 2 * hum * t) +
                            0.12 * std::sin(2 * pi * 3 * hum * t);
        const double mod = 0.75 + 0.25 * std::sin(2 * pi * ripple * t);
        s[i] = level * base * mod;
    }
    return s;
}

std::vector<double> bell() {
    const int n = rate * 3 / 2;
    std::vector<double> s(n, 0.0);
    const double notes[2] = {659.25, 523.25};
    for (int k = 0; k < 2; ++k) {
        const int start = k * rate * 6 / 10;
        for (int i = start; i < n; ++i) {
            const double t = static_cast<double>(i - start) / rate;
            const double env = std::exp(-3.5 * t);
            s[i] +=
                0.45 * env *
                (std::sin(2 * pi * notes[k] * t) + 0.4 * std::sin(2 * pi * notes[k] * 2.76 * t) +
                 0.2 * std::sin(2 * pi * notes[k] * 5.4 * t));
        }
    }
    return s;
}

std::vector<double> buzzer() {
    std::vector<double> s(rate / 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double sq = std::sin(2 * pi * 200 * t) > 0 ? 1.0 : -1.0;
        s[i] = 0.35 * sq * (0.8 + 0.2 * std::sin(2 * pi * 100 * t));
    }
    return s;
}

std::vector<double> click() {
    std::vector<double> s(rate / 8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        s[i] = 0.4 * std::exp(-40 * t) * std::sin(2 * pi * 880 * t);
    }
    return s;
}

std::vector<double> crack() {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<double> s(rate * 2 / 5);
    double low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        low = 0.7 * low + 0.3 * noise(rng);
        s[i] = 0.9 * std::exp(-9 * t) * low + 0.3 * std::exp(-5 * t) * std::sin(2 * pi * 100 * t);
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelor-sounds OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const struct {
        const char* name;
        std::vector<double> samples;
    } files[] = {
        // Full speed ripples twice as fast as low speed; the second state of each is a
        // little fuller (the other direction, or delta after star).
        {"mot2.wav", motor(100, 25, 0.6)},
        {"mot3.wav", motor(100, 25, 0.7)},
        {"mot4.wav", motor(100, 12, 0.5)},
        {"mot.wav", motor(100, 12, 0.55)},
        {"carillon.wav", bell()},
        {"ronfl.wav", buzzer()},
        {"fin.wav", click()},
        {"courtcc.wav", crack()},
    };
    for (const auto& f : files)
        if (!write_wav(out / f.name, f.samples)) {
            std::fprintf(stderr, "pelor-sounds: cannot write %s\n", (out / f.name).c_str());
            return 1;
        }
    return 0;
}
