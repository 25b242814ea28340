#pragma once
// Three-phase receptors and motors: the pure rules on potential codes. Each function takes
// the codes of its points by reference (it may write images back) and returns a state.

namespace pelor {

// (231, 232, 233) and its rotations.
bool direct_order(int x, int y, int z);
// (231, 233, 232) and its rotations.
bool reverse_order(int x, int y, int z);
// A phase's image through a motor winding: 231 -> 34, 232 -> 37, 233 -> 40, 50 and 30 -> 30;
// images keep their code; 0 for any other code.
int motor_image(int code);

void pass_winding_end_image(int& x, int& y);
int motor_four_terminals(int& u, int& v, int& w, int& s);
int motor_star_delta(int& u1, int& v1, int& w1, int& u2, int& v2, int& w2);
int motor_two_speed(int& u1, int& v1, int& w1, int& u2, int& v2, int& w2);

} // namespace pelor
