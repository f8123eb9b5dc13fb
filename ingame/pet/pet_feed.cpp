#include "ingame/pet/pet_feed.h"

volatile bool PetIconBuilderRunning = false;

void BuildPetIcons() {}

void SendPetInfo() {}
