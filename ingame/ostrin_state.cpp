#include "ingame/ostrin_state.h"

COstrinState OstrinState;
