/*
 * Turns bytes into a circuit_input and back. read_circuit_input takes, in order, a custom-symbol
 * count and its symbols, the renumber flag, a cell count and its cells, a 16-bit wire count and
 * its wires, then actions until the input ends. It folds each value into its range by a modulo, so
 * any bytes give a usable circuit. write_circuit_input writes the same fields in the same order
 * and undoes the reader's shifts, so a circuit whose values are already in range reads back as the
 * same circuit, apart from non-whole equipotentials.
 */
#include "simulator_input.h"

#include "common/codepage.h"

#include <algorithm>
#include <cstring>

namespace pelor::fuzz {

namespace {

// Equipotential numbers beyond the plain ones: what a damaged file may carry.
constexpr float odd_equipotentials[] = {-1.0f,    -0.5f, 0.5f,  400.0f, 401.0f,
                                        32767.5f, 1e9f,  -1e9f, 3.4e38f};
// Raw 16-bit values below this read as plain equipotentials e % 1000; values from it up to 65535
// pick from the odd list by e % 9.
constexpr int plain_equipotential_limit = 60000;

// Collects bytes, keeping only the low bits of each value: byte(300) gives 44, and u16(-1) gives
// 0xFF 0xFF, which i16 reads as -1.
class writer {
  public:
    void byte(int v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    void u16(int v) {
        byte(v & 0xFF);
        byte((v >> 8) & 0xFF);
    }
    bytes take() { return std::move(out_); }

  private:
    bytes out_;
};

// Folds a non-negative value into a connection point 0..18: 25 gives 6.
int point(int v) {
    return v % 19;
}

} // namespace

const std::vector<std::string>& name_pool() {
    static const std::vector<std::string> pool = {
        "",    "KM1", "KM2",  "KM3",  "KA1", "KA2", "S1", "S2", "S3", "H1", "H2",
        "Q1",  "QS1", "F1",   "X1",   "X2",  "TE1", "B1", "B2", "M1", "T1", "SA1",
        "SB1", "KT1", "KM 1", " KM1", "X",   "A1",  "K1", "P1", "U1", "HL1"};
    return pool;
}

circuit_input read_circuit_input(input& in) {
    circuit_input c;
    // Up to 8 custom symbols; this loop does not stop at the end of the input, so a short input
    // gives symbols read as zeros.
    const int customs = in.byte() % 9;
    for (int k = 0; k < customs; ++k) {
        circuit_input::custom_symbol s;
        s.mode = in.byte();
        s.sub_kind = in.byte();
        for (int& p : s.points)
            p = point(in.byte());
        s.rated_voltage = in.i16();
        s.current_kind = in.byte();
        s.sensor_kind = in.byte();
        s.preset = in.i16();
        c.customs.push_back(s);
    }
    c.renumber = in.byte() & 1;
    const int cells = in.byte();
    // Cells and wires stop when the input runs out, so a count larger than the data left is cut to
    // what the data holds.
    for (int k = 0; k < cells && !in.empty(); ++k) {
        circuit_input::placed_cell x;
        x.folio = in.byte() % folio_count;
        x.column = in.byte() % 15;
        x.row = in.byte() % 10;
        const int symbol = in.u16();
        // With the high bit set the symbol is a custom entry 200..208, otherwise a library entry
        // 0..200: 0x8003 gives 203, and 450 gives 48.
        x.symbol = symbol & 0x8000 ? 200 + (symbol & 0x7FFF) % 9 : symbol % 201;
        x.orientation = in.byte() & 1;
        x.instance = in.u16() % (max_instance + 1);
        const int name = in.byte();
        // With the high bit set the byte picks a pool name by its low 7 bits; otherwise it is a
        // length, capped at 5, of raw CP1252 text.
        if (name & 0x80) {
            x.name = name_pool()[static_cast<std::size_t>(name & 0x7F) % name_pool().size()];
        } else {
            const bytes raw = in.take(static_cast<std::size_t>(std::min(name, 5)));
            x.name = cp1252_to_utf8(std::string(raw.begin(), raw.end()));
        }
        x.preset = in.i16();
        for (int& v : x.values)
            v = in.byte() % 17;
        c.cells.push_back(x);
    }
    const int wires = in.u16() % (max_conductor + 1);
    for (int k = 0; k < wires && !in.empty(); ++k) {
        circuit_input::wire w;
        w.from_cell = in.byte();
        w.from_point = point(in.byte());
        w.to_cell = in.byte();
        w.to_point = point(in.byte());
        const int e = in.u16();
        // For example, 1234 reads as 234.0, and 60006 reads as the odd entry 60006 % 9 = 3, which
        // is 400.0.
        w.equipotential =
            e < plain_equipotential_limit
                ? static_cast<float>(e % 1000)
                : odd_equipotentials[static_cast<std::size_t>(e) % std::size(odd_equipotentials)];
        c.wires.push_back(w);
    }
    while (!in.empty()) {
        circuit_input::action a;
        a.what = in.byte() % circuit_input::op_count;
        switch (a.what) {
        case circuit_input::action_at:
            a.a = in.i16();
            a.b = in.i16();
            a.c = in.byte() & 1;
            a.d = 1 + (in.byte() & 1);
            break;
        case circuit_input::temperature:
            a.a = in.byte() % 5;
            a.b = in.byte() % 81 - 20;
            break;
        default:
            a.a = in.byte();
            a.b = in.byte();
        }
        c.actions.push_back(a);
    }
    return c;
}

bytes write_circuit_input(const circuit_input& c) {
    writer w;
    w.byte(static_cast<int>(std::min<std::size_t>(c.customs.size(), 8)));
    for (std::size_t k = 0; k < c.customs.size() && k < 8; ++k) {
        const auto& s = c.customs[k];
        w.byte(s.mode);
        w.byte(s.sub_kind);
        for (int p : s.points)
            w.byte(p);
        w.u16(s.rated_voltage);
        w.byte(s.current_kind);
        w.byte(s.sensor_kind);
        w.u16(s.preset);
    }
    w.byte(c.renumber ? 1 : 0);
    w.byte(static_cast<int>(std::min<std::size_t>(c.cells.size(), 255)));
    for (std::size_t k = 0; k < c.cells.size() && k < 255; ++k) {
        const auto& x = c.cells[k];
        w.byte(x.folio);
        w.byte(x.column);
        w.byte(x.row);
        w.u16(x.symbol >= 200 ? 0x8000 | (x.symbol - 200) : x.symbol);
        w.byte(x.orientation);
        w.u16(x.instance);
        // The name is always written in its length form, cut to 5 CP1252 bytes, so its byte never
        // has the high bit set.
        const std::string raw = utf8_to_cp1252(x.name).substr(0, 5);
        w.byte(static_cast<int>(raw.size()));
        for (char ch : raw)
            w.byte(static_cast<unsigned char>(ch));
        w.u16(x.preset);
        for (int v : x.values)
            w.byte(v);
    }
    w.u16(static_cast<int>(std::min<std::size_t>(c.wires.size(), max_conductor)));
    for (std::size_t k = 0; k < c.wires.size() && k < static_cast<std::size_t>(max_conductor);
         ++k) {
        const auto& x = c.wires[k];
        w.byte(x.from_cell);
        w.byte(x.from_point);
        w.byte(x.to_cell);
        w.byte(x.to_point);
        const float e = x.equipotential;
        // Whole values 0..999 are written as they are; any other value is written as the limit,
        // which reads back as entry 60000 % 9 = 6, that is 1e9.
        w.u16(e >= 0 && e < 1000 && e == static_cast<float>(static_cast<int>(e))
                  ? static_cast<int>(e)
                  : plain_equipotential_limit);
    }
    for (const auto& a : c.actions) {
        w.byte(a.what);
        switch (a.what) {
        case circuit_input::action_at:
            w.u16(a.a);
            w.u16(a.b);
            w.byte(a.c);
            // d and the temperature's b are shifted back by what the reader adds.
            w.byte(a.d - 1);
            break;
        case circuit_input::temperature:
            w.byte(a.a);
            w.byte(a.b + 20);
            break;
        default:
            w.byte(a.a);
            w.byte(a.b);
        }
    }
    return w.take();
}

} // namespace pelor::fuzz
