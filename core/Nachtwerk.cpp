#include "Nachtwerk.h"
