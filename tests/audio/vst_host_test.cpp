#include "tests/audio/program_folder.h"
