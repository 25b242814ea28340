#include "editor/palette.h"

#include "common/codepage.h"
#include "symbols/symbol_file.h"

#include <algorithm>
#include <array>

namespace pelor {

std::string page_caption(const std::string& stored) {
    std::string c = trim(stored);
    if (utf8_length(c) == 20) c += ".";
    return c;
}

std::vector<library_page> build_library_pages(const std::vector<symbol_definition>& table,
                                              const library_menu_file& menu, bool custom_ok,
                                              const std::string& custom_caption) {
    std::vector<library_page> pages;
    const int sections = std::clamp(menu.section_count, 0, menu_section_slots);
    const int last_library = std::min<int>(200, static_cast<int>(table.size()) - 1);
    // The entries a page may show, in page order: sections below 100 first. Worked out once
    // rather than for every page.
    std::vector<int> shown;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i <= last_library; ++i) {
            if ((pass == 0) != (table[i].library_section() < 100)) continue;
            if (i < menu_enable_slots && menu.enable_flags[i] == 0) continue;
            // Only symbols of the library: not its end record, not the blank entries after.
            if (is_end_record(table[i]) || trim(table[i].description).empty()) continue;
            shown.push_back(i);
        }
    for (int s = 0; s < sections; ++s) {
        library_page page;
        page.caption = page_caption(menu.captions[s]);
        std::array<int, menu_matching_codes> codes{};
        for (int j = 0; j < menu_matching_codes; ++j)
            codes[static_cast<std::size_t>(j)] = menu.code_value(s, j);
        for (const int i : shown)
            if (std::find(codes.begin(), codes.end(), table[i].library_section()) != codes.end())
                page.symbols.push_back(i);
        pages.push_back(std::move(page));
    }
    if (custom_ok) {
        library_page page;
        page.caption = custom_caption;
        page.custom = true;
        for (int i = custom_first_entry; i < static_cast<int>(table.size()) && i <= 400; ++i)
            // The end record ("FIN") marks where the next custom symbol goes; it is no symbol.
            if (table[i].library_section() == custom_library_section && !is_end_record(table[i]))
                page.symbols.push_back(i);
        pages.push_back(std::move(page));
    }
    return pages;
}

int accept_palette_scroll(int value, int count, int visible_slots, int last_accepted) {
    const int limit = count - visible_slots;
    if (value > limit && value > 0) return last_accepted;
    return value;
}

bool palette_orange(const symbol_definition& def) {
    const int s = def.library_section();
    return !(s < 100 || s == custom_library_section);
}

std::optional<demo_button> demo_button_for(const symbol_definition& def) {
    const int mode = def.behaviour_mode;
    if (mode == 0) {
        demo_button b;
        switch (def.sub_kind) {
        case 0:
        case 2:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 19:
        case 22:
            b = {215, true};
            break;
        default:
            b = {249, false};
        }
        const int section = def.library_section();
        if (section == 18 || section == 21) b = {249, false};
        if (section == 50 || section == 51) b = {215, false};
        return b;
    }
    switch (mode) {
    case 1:
    case 6:
    case 7:
    case 10:
    case 11:
    case 16:
    case 17:
    case 18:
    case 19:
    case 25:
    case 26:
        return demo_button{215, true};
    case 3:
    case 5:
    case 13:
    case 51:
        return demo_button{249, false};
    default:
        return std::nullopt;
    }
}

demo_step demonstration_step(const symbol_definition& def, int state) {
    // Rows: state before -> état drawn, state after, sound, caption.
    struct row {
        int before, etat, after, sound, caption;
    };
    auto pick = [state](std::initializer_list<row> rows) {
        for (const row& r : rows)
            if (r.before == state) return demo_step{true, r.etat, r.after, r.sound, r.caption, 0};
        return demo_step{};
    };
    switch (def.behaviour_mode) {
    case 6:
    case 16:
        return pick({{0, 1, 1, 1, 213}, {1, 2, 2, 2, 214}, {2, 0, 0, 0, 215}});
    case 7:
    case 14:
    case 17:
    case 20:
        return pick({{0, 3, 1, 3, 213},
                     {1, 4, 2, 4, 214},
                     {2, 1, 3, 1, 218},
                     {3, 2, 4, 2, 219},
                     {4, 0, 0, 0, 215}});
    case 9:
        return pick({{0, 1, 1, 5, 220}, {1, 0, 0, 0, 215}});
    case 10:
    case 11: {
        const bool kr = trim(def.name_prefixes[0]).rfind("KR", 0) == 0;
        return pick({{0, 1, 1, kr ? 0 : 1, 220}, {1, 0, 0, 0, 215}});
    }
    case 15:
        return pick({{0, 1, 1, 6, 220}, {1, 0, 0, 0, 215}});
    case 18: {
        demo_step s = pick({{0, 1, 1, 0, 220}, {1, 0, 0, 0, 215}});
        if (s.draws) s.flashing = state == 0 ? 1 : -1;
        return s;
    }
    case 19:
        return pick({{0, 1, 1, 0, 216}, {1, 2, 2, 0, 217}, {2, 0, 0, 0, 215}});
    case 25:
    case 26:
        return pick({{0, 2, 1, 0, 216}, {1, 1, 2, 0, 217}, {2, 0, 0, 0, 215}});
    default:
        return pick({{0, 1, 1, 0, 220}, {1, 0, 0, 0, 215}});
    }
}

std::optional<preview_change> preview_press(const symbol_definition& def, int state,
                                            bool left_button) {
    const int mode = def.behaviour_mode;
    if (mode != 0 && mode != 11 && mode != 13) return std::nullopt;
    const int k = def.sub_kind;
    if ((k >= 3 && k <= 9) || k == 15 || k == 16) return preview_change{1, state};
    if (k == 17) {
        if (state == 0) return left_button ? preview_change{1, 1} : preview_change{2, 2};
        return preview_change{0, 0};
    }
    if (k == 18) {
        const int next = left_button ? std::min(state + 1, 2) : std::max(state - 1, 0);
        return preview_change{next, next};
    }
    return std::nullopt;
}

std::optional<preview_change> preview_release(const symbol_definition& def, int state) {
    const int k = def.sub_kind;
    if (k == 3 || k == 4 || k == 15 || k == 16) return preview_change{0, state};
    if (k >= 5 && k <= 9) return state == 0 ? preview_change{1, 1} : preview_change{0, 0};
    return std::nullopt;
}

} // namespace pelor
