#pragma once
// Numbers of glyphor's own messages (its texte.rst, numbered 1 to 150 apart from trazel's).

#include <string>

namespace pelor {
// The title of every message box.
inline const std::string glyphor_box_title = "PELORANDIX 3.0";
} // namespace pelor

namespace pelor::glyphor_msg {

inline constexpr int first = 1;
inline constexpr int last = 150;

inline constexpr int idle = 1;             // instruction line when no tool runs
inline constexpr int text_number = 5;      // menu caption of an empty text, before its number
inline constexpr int record_number = 6;    // record line, before the record number
inline constexpr int type_text = 7;        // first line of the label and name prompts
inline constexpr int label_prompt = 8;     // second line of the terminal-label prompt
inline constexpr int label_title = 9;      // title of the terminal-label dialog
inline constexpr int name_step = 11;       // instruction while the functional name is typed
inline constexpr int name_title = 12;      // title of the functional-name dialog
inline constexpr int name_prompt = 13;     // second line of the functional-name prompt
inline constexpr int connections = 15;     // instruction of the connection and label tools
inline constexpr int text_step = 16;       // instruction while a symbol text is typed
inline constexpr int type_short_text = 17; // first line of the comment and text prompts
inline constexpr int short_text = 18;      // second line of the comment and text prompts
inline constexpr int text_title = 19;      // title of the symbol-text dialog
inline constexpr int comment_label = 20;   // comment line, before the description
inline constexpr int vertical_view = 21;   // instruction in the vertical view
inline constexpr int comment_step = 22;    // instruction while the comment is typed
inline constexpr int comment_title = 23;   // title of the comment dialog
inline constexpr int move_texts = 25;      // instruction of the text-moving tool
inline constexpr int comment_caption = 36; // the comment label at start
inline constexpr int window_title = 40;
inline constexpr int lines_step = 63;
inline constexpr int rectangles_step = 64;
inline constexpr int arcs_step = 65;
inline constexpr int horizontal_view = 66; // instruction in the horizontal view

// Beyond the documented set.
inline constexpr int undo = 73;
inline constexpr int redo = 74;
inline constexpr int preview_title = 75;
inline constexpr int preview_horizontal = 76;
inline constexpr int preview_vertical = 77;
inline constexpr int preview_rest = 78;
inline constexpr int preview_active = 79;
inline constexpr int preview_active_empty = 80;
inline constexpr int warn_heading = 81;
inline constexpr int warn_unreached = 82; // followed by the position number
inline constexpr int warn_outside = 83;
inline constexpr int warn_save_anyway = 84;
inline constexpr int save_failed = 85; // followed by the reason
inline constexpr int err_permission = 86;
inline constexpr int err_not_ready = 87;
inline constexpr int err_device = 88;
inline constexpr int err_bad_name = 89;
inline constexpr int err_other = 90; // followed by the error number
inline constexpr int library_full = 91;
inline constexpr int export_failed = 92; // followed by the reason
inline constexpr int import_failed = 93; // followed by the reason
inline constexpr int import_short = 94;
inline constexpr int library_unreadable = 95; // followed by the reason
inline constexpr int import_folder = 96;      // label over the folder list
inline constexpr int import_file = 97;        // label over the file list
inline constexpr int reserved_comment = 98;   // a comment "FIN" cannot be saved
inline constexpr int err_not_found = 99;
inline constexpr int error_title = 100;

// The behaviour in simulation: its label, the kinds' names (101..113) and what trazel does
// with each (121..133), the warning before saving a symbol without one.
inline constexpr int behaviour_label = 114;
inline constexpr int warn_no_behaviour = 115;

} // namespace pelor::glyphor_msg
