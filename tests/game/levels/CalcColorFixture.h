#pragma once
// Level 4 opened on a fresh record (or on one a test prepares first), with
// the counting bot's eyes and hands.
#include "LevelFixture.h"
#include "support/bots/CalcColorBot.h"

namespace calccolor {

class CalcColorTest : public levels::LevelFixture<test::CalcColorBot, 4> {};

} // namespace calccolor
