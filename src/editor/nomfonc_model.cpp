#include "editor/nomfonc_model.h"

#include "common/codepage.h"
#include "editor/cables.h"
#include "editor/nets.h"
#include "editor/terminals.h"

#include <algorithm>

namespace pelor {

int encode_sensor_preset(sensor_panel kind, const sensor_settings& v) {
    switch (kind) {
    case sensor_panel::temperature:
        return -(v.zone * 10000 + (v.set_point2 + 20) * 100 + (v.set_point1 + 20));
    case sensor_panel::pressure:
        return -(v.set_point2 * 100 + v.set_point1);
    case sensor_panel::level:
        // The tank (zone 0..2) as a temperature sensor's zone; levels in per cent.
        return -(v.zone * 10000 + v.set_point2 * 100 + v.set_point1);
    case sensor_panel::none:
        break;
    }
    return 0;
}

sensor_settings decode_sensor_preset(sensor_panel kind, int preset) {
    sensor_settings v;
    const int code = preset < 0 ? -preset : 0;
    switch (kind) {
    case sensor_panel::temperature:
        v.zone = std::clamp(code / 10000, 0, 2);
        v.set_point2 = std::clamp(code % 10000 / 100 - 20, -20, 60);
        v.set_point1 = std::clamp(code % 100 - 20, -20, 60);
        break;
    case sensor_panel::pressure:
        v.set_point2 = std::clamp(code / 100, 0, 99);
        v.set_point1 = std::clamp(code % 100, 0, 99);
        break;
    case sensor_panel::level:
        v.zone = std::clamp(code / 10000, 0, 2);
        v.set_point2 = std::clamp(code % 10000 / 100, 0, 99);
        v.set_point1 = std::clamp(code % 100, 0, 99);
        break;
    case sensor_panel::none:
        break;
    }
    v.set_point2 = std::max(v.set_point2, v.set_point1);
    return v;
}

std::string nomfonc_model::name() const {
    if (prefixes.empty()) return {};
    const int i = std::clamp(prefix_index, 0, static_cast<int>(prefixes.size()) - 1);
    return make_name(prefixes[static_cast<std::size_t>(i)], number);
}

namespace {

const symbol_definition* model_symbol(const symbol_list& symbols, const nomfonc_model& m) {
    if (m.symbol < 0 || static_cast<std::size_t>(m.symbol) >= symbols.size()) return nullptr;
    return &symbols[static_cast<std::size_t>(m.symbol)];
}

int digit(const std::string& label, std::size_t i) {
    return label.size() > i && label[i] >= '0' && label[i] <= '9' ? label[i] - '0' : 0;
}

// The description of a name's nomenclature line, or the padded name when it has none.
std::string nomenclature_of(const schematic& s, const std::string& name) {
    const int line = find_nomenclature_line(s, name);
    if (line >= 0) {
        const std::string& text = s.functional_names[static_cast<std::size_t>(line)];
        if (text.size() > 5 && !trim(text.substr(5)).empty())
            return fit_fixed(name, 5) + text.substr(5);
    }
    return fit_fixed(name, 5);
}

// Rank, strip and nomenclature follow the name shown.
void follow_name(nomfonc_model& m, const schematic& s, const symbol_definition& def) {
    const cell& c = s.at(m.where.folio, m.where.column, m.where.row);
    const std::string name = m.name();
    m.own_rank = trim(c.functional_name) == name ? c.rank : 0;
    if (m.rank_panel && m.rank_enabled) {
        m.rank = first_free_rank(m.tables, name, m.own_rank);
        m.rank_message = 0;
        if (m.rank == 0) {
            m.rank = max_rank;
            m.rank_message = message_ranks_exhausted;
        }
    }
    if (m.strip_panel && !name.empty() && name[0] == 'X') {
        m.terminals = terminal_texts(s, m.where);
        m.strip_list = number_new_terminals(s, name, m.terminals, m.terminal_present);
    }
    m.nomenclature = nomenclature_of(s, name);
    (void)def;
}

} // namespace

rename_action double_click_action(const schematic& s, const symbol_list& symbols,
                                  const cell_ref& where) {
    if (!in_edit_area(where)) return rename_action::none;
    const cell& c = s.at(where.folio, where.column, where.row);
    const symbol_definition* def = symbol_of(symbols, c);
    if (!def) return rename_action::none;
    const int mode = def->behaviour_mode;
    if (mode == 5 || mode == 51 || mode == 52) return rename_action::open_dialog;
    if (c.functional_name.rfind("Ze", 0) == 0) return rename_action::keep_name;
    if (c.preset > 1000) return rename_action::black_box_dialog;
    return rename_action::open_dialog;
}

nomfonc_model open_nomfonc(const schematic& s, const symbol_list& symbols, const cell_ref& where,
                           std::string_view starting_name) {
    nomfonc_model m;
    m.where = where;
    const cell& c = s.at(where.folio, where.column, where.row);
    m.symbol = c.symbol;
    m.instance = c.instance;
    m.orientation = c.orientation == 1 ? 1 : 0;
    const symbol_definition* def = model_symbol(symbols, m);
    if (!def) return m;
    m.tables = rebuild_naming_tables(s, symbols);
    m.name_panels = !(def->behaviour_mode == 5 || def->behaviour_mode == 51);

    // The prefixes, up to ten, stopping at a blank one; a second equal to the first once.
    const std::string first = trim(def->name_prefixes[0]);
    for (int i = 0; i < 10; ++i) {
        const std::string p = trim(def->name_prefixes[i]);
        if (p.empty()) break;
        if (i == 1 && p == first) continue;
        m.prefixes.push_back(name_prefix_of(def->name_prefixes[i]));
    }
    if (blank_prefix(def->name_prefixes[1]))
        m.name_rule = nomfonc_model::rule::unique;
    else if (shares_its_name(*def))
        m.name_rule = nomfonc_model::rule::shared;
    m.prefix_list_enabled =
        !blank_prefix(def->name_prefixes[1]) && trim(def->name_prefixes[2]) != first;

    std::string start = trim(starting_name);
    if (start.empty()) start = first;
    const auto it = std::find(m.prefixes.begin(), m.prefixes.end(), name_prefix(start));
    if (it != m.prefixes.end()) {
        m.prefix_index = static_cast<int>(it - m.prefixes.begin());
        m.number = std::clamp(name_number(start), 1, max_name_number);
    } else {
        m.prefix_index = 0;
        m.number = 1;
    }

    // Rank: auxiliary contacts numbered by rank; timers have a fixed rank.
    for (int i = 0; i < 2; ++i) {
        const std::string& label = def->terminal_labels[static_cast<std::size_t>(i + 1)];
        m.rank_suffixes[static_cast<std::size_t>(i)] =
            trim(label.size() > 1 ? label.substr(1, 1) : "");
    }
    m.rank_panel = numbered_by_rank(*def) || (def->sub_kind >= 11 && def->sub_kind <= 16);
    if (def->sub_kind >= 11 && def->sub_kind <= 14) {
        m.rank_enabled = false;
        m.rank = digit(def->terminal_labels[1], 0);
        m.delay_panel = true;
        m.delay = std::clamp(c.preset == 0 ? 1 : c.preset, 1, 3600);
    } else if (def->behaviour_mode == mode_pulse_counter) {
        m.delay_panel = true;
        m.counter = true;
        m.delay = std::clamp(c.preset <= 0 ? 1 : c.preset, 1, 3600);
    } else if (def->sub_kind == 15 || def->sub_kind == 16) {
        m.rank_enabled = false;
        m.rank = digit(def->terminal_labels[1], 1);
    }

    const int kind = def->sensor_kind();
    if (kind >= 1 && kind <= 3) m.sensor = sensor_panel::temperature;
    if (kind == 4 || kind == 5) m.sensor = sensor_panel::pressure;
    if (kind == sensor_level_high || kind == sensor_level_low) m.sensor = sensor_panel::level;
    if (m.sensor != sensor_panel::none) m.settings = decode_sensor_preset(m.sensor, c.preset);

    m.terminal_boxes = first.rfind("De", 0) == 0;
    m.strip_panel = !first.empty() && first[0] == 'X';
    for (int k = 1; k <= 4; ++k)
        m.terminal_present[k - 1] =
            terminal_box_present(*def, terminal_box_of_text(k, m.orientation), m.orientation);
    m.terminals = terminal_texts(s, where);

    const black_box& b = s.black_box_grid[where.folio][where.column][where.row];
    m.outside = b.outside == -1;
    m.cable_name = cable_key(b.cable_name[0]);
    m.cable_names = cable_names(s);

    follow_name(m, s, *def);
    return m;
}

void set_name(nomfonc_model& m, const schematic& s, const symbol_list& symbols, int prefix_index,
              int number) {
    const symbol_definition* def = model_symbol(symbols, m);
    if (!def || m.prefixes.empty()) return;
    m.prefix_index = std::clamp(prefix_index, 0, static_cast<int>(m.prefixes.size()) - 1);
    m.number = std::clamp(number, 1, max_name_number);
    follow_name(m, s, *def);
}

void set_rank(nomfonc_model& m, int rank) {
    if (!m.rank_enabled) return;
    m.rank = std::clamp(rank, 1, max_rank);
}

std::array<std::string, 2> nomfonc_model::rank_terminals() const {
    return {std::to_string(rank) + rank_suffixes[0], std::to_string(rank) + rank_suffixes[1]};
}

void set_sensor(nomfonc_model& m, const sensor_settings& v) {
    sensor_settings x = v;
    const int low = m.sensor == sensor_panel::temperature ? -20 : 0;
    const int high = m.sensor == sensor_panel::temperature ? 60 : 99;
    x.zone = std::clamp(x.zone, 0, 2);
    x.set_point1 = std::clamp(x.set_point1, low, high);
    x.set_point2 = std::clamp(std::max(x.set_point2, x.set_point1), low, high);
    m.settings = x;
}

void set_nomenclature(nomfonc_model& m, std::string_view text) {
    const std::string typed(text);
    m.nomenclature = fit_fixed(m.name(), 5) + (typed.size() > 5 ? typed.substr(5) : "");
    m.nomenclature = trim_right(fit_fixed(m.nomenclature, 30));
}

int select_strip_terminal(nomfonc_model& m, int k) {
    if (k < 1 || k > 4 || !m.terminal_present[k - 1]) return 0;
    m.selected_terminal = k;
    const int n = unpack_terminal_number(m.terminals[k - 1]);
    m.strip_message = std::find(m.strip_list.begin(), m.strip_list.end(), n) == m.strip_list.end()
                          ? message_strip_number_unknown
                          : 0;
    return m.strip_message;
}

int set_strip_number(nomfonc_model& m, int number) {
    const int k = m.selected_terminal;
    if (k < 1 || k > 4 || number <= 0 || number > 9999) return 0;
    if (std::find(m.strip_list.begin(), m.strip_list.end(), number) != m.strip_list.end()) {
        m.strip_message = message_strip_number_taken;
        return m.strip_message;
    }
    const int old = unpack_terminal_number(m.terminals[k - 1]);
    m.strip_list.erase(std::remove(m.strip_list.begin(), m.strip_list.end(), old),
                       m.strip_list.end());
    m.terminals[k - 1] = pack_terminal_number(number);
    m.strip_list.push_back(number);
    std::sort(m.strip_list.begin(), m.strip_list.end());
    m.strip_message = 0;
    return 0;
}

void set_terminal_box(nomfonc_model& m, int box, std::string_view text) {
    if (box < 1 || box > 4) return;
    // Box b shows stored text k with b = 5 - k horizontally, k vertically.
    const int k = m.orientation == 1 ? box : 5 - box;
    m.terminals[k - 1] = trim(fit_fixed(text, 3));
}

nomfonc_check validate_nomfonc(const nomfonc_model& m) {
    nomfonc_check r;
    if (m.name_panels && !m.prefixes.empty()) {
        const std::string name = m.name();
        const int owner = m.tables.owner(name);
        const bool other = owner != 0 && owner != m.instance;
        switch (m.name_rule) {
        case nomfonc_model::rule::unique:
            r.name_taken = other;
            break;
        case nomfonc_model::rule::shared: {
            // Components that share names (the contacts of one push button) may take each
            // other's; a name that a component of its own owns alone is refused.
            const int sole = m.tables.sole_owner_of(name);
            r.name_taken = sole != 0 && sole != m.instance;
            break;
        }
        case nomfonc_model::rule::unchecked:
            break;
        }
    }
    if (m.rank_panel && m.rank_enabled)
        r.rank_taken = m.rank_message != 0 || !rank_free(m.tables, m.name(), m.rank, m.own_rank);
    r.ok_enabled = !r.name_taken && !r.rank_taken;
    return r;
}

void apply_nomfonc(schematic& s, const symbol_list& symbols, const nomfonc_model& m) {
    const symbol_definition* def = model_symbol(symbols, m);
    if (!def) return;
    cell& c = s.at(m.where.folio, m.where.column, m.where.row);
    black_box& b = s.black_box_grid[m.where.folio][m.where.column][m.where.row];
    if (m.name_panels && !m.prefixes.empty()) {
        const std::string name = m.name();
        c.functional_name = name;
        naming_tables t = rebuild_naming_tables(s, symbols);
        t.add_prefix(name_prefix(name));
        keep_tag_names(s, t);
        const int line = register_nomenclature_line(s, name);
        if (line >= 0) {
            const std::string typed = m.nomenclature.size() > 5 ? m.nomenclature.substr(5) : "";
            // The padded name, then the description; trailing blanks dropped.
            std::string text = trim_right(fit_fixed(fit_fixed(name, 5) + typed, 30));
            if (text.size() < 5) text = fit_fixed(text, 5);
            s.functional_names[static_cast<std::size_t>(line)] = text;
        }
    }
    if (m.rank_panel) c.rank = m.rank;
    if (m.delay_panel) c.preset = m.delay;
    if (m.sensor != sensor_panel::none) c.preset = encode_sensor_preset(m.sensor, m.settings);
    if (m.terminal_boxes || m.strip_panel)
        for (int k = 1; k <= 4; ++k)
            b.pin_label[k] = m.terminals[k - 1];
    b.outside = m.outside ? -1 : 0;
    const std::string cable = trim(fit_fixed(m.cable_name, 5));
    if (m.outside) {
        b.cable_name[0] = cable;
        add_cable(s, cable);
    }
    if (def->library_section() == 21) keep_equipotentials(s, symbols);
}

} // namespace pelor
