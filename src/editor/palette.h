#pragma once
// The library pages, the palette and the description panel's demonstration, as rules.

#include "symbols/library.h"
#include "symbols/symbol_definition.h"

#include <optional>
#include <string>
#include <vector>

namespace pelor {

struct library_page {
    std::string caption;      // the menu item's caption
    std::vector<int> symbols; // symbol_table indices in palette order
    bool custom = false;
};

// One page per section of the menu file, filled in two passes (sections below 100 first,
// then 100 and above), enabled entries only, never the end record or blank entries; then the custom
// page (caption `custom_caption`) when the custom library was read to its end: every entry 200..400
// of section 200 but the end record.
std::vector<library_page> build_library_pages(const std::vector<symbol_definition>& table,
                                              const library_menu_file& menu, bool custom_ok,
                                              const std::string& custom_caption);

// A section caption as the menu shows it: trimmed, with a final "." when it is then exactly
// 20 characters long.
std::string page_caption(const std::string& stored);

inline constexpr int palette_slot_count = 15;
// The palette's scroll: a value above count - visible_slots (when above 0) is refused and
// the last accepted value is returned.
int accept_palette_scroll(int value, int count, int visible_slots, int last_accepted);
// The palette colour of a symbol: black below section 100 and for custom symbols, orange
// otherwise.
bool palette_orange(const symbol_definition& def);

// The demonstration button of the description panel.
struct demo_button {
    int caption = 0; // message number
    bool enabled = false;
};
// Caption and availability when the panel opens; none when the button keeps what it had.
std::optional<demo_button> demo_button_for(const symbol_definition& def);

struct demo_step {
    bool draws = false; // a state not listed for the mode draws nothing
    int etat = 0;       // state drawn
    int state_after = 0;
    int sound = 0;    // sound wanted, 0..6
    int caption = 0;  // message number
    int flashing = 0; // +1 starts the flashing timer, -1 stops it
};
// One click of the demonstration button from `state`.
demo_step demonstration_step(const symbol_definition& def, int state);

// Operating the preview with the mouse: the état to draw and the new state, or none when
// the press or release changes nothing.
struct preview_change {
    int etat = 0;
    int state = 0;
};
std::optional<preview_change> preview_press(const symbol_definition& def, int state,
                                            bool left_button);
std::optional<preview_change> preview_release(const symbol_definition& def, int state);

} // namespace pelor
