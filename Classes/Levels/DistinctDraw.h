#pragma once
// The "draw again until it is new" draw of the levels that place things on
// fixed places or cells: each value comes from draw(), redrawn while an
// earlier value of the same call has it. The order of the random draws is
// part of the game (a fixed seed replays a round), so every level uses this
// one function.
//
//   auto places = drawDistinct(n, [n] { return int(eng::arc4random() % n); });  // a permutation
#include <functional>
#include <vector>

std::vector<int> drawDistinct(int count, const std::function<int()>& draw);
// A uniform permutation of 0 .. count − 1 drawn with arc4random() % count.
std::vector<int> drawPlaces(int count);
