#include "EndeForm.h"
