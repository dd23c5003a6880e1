#pragma once
// Level 6 opened on a fresh record, with the bot's eyes.
#include "LevelFixture.h"
#include "Levels/FindNumLevel.h"
#include "support/bots/FindNumBot.h"

namespace findnum {

class FindNumTest : public levels::LevelFixture<test::FindNumBot, 6> {};

} // namespace findnum
