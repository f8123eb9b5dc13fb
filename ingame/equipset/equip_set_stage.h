#pragma once
// The text dispatcher's equipment-set stage (while enEquipSet is on): runs the machine on every
// drawn text and leaves the text to the game. Game window thread only.
#include "ingame/text_dispatcher.h"

int EquipSetStage(const TextCall& call, LONG& result);
