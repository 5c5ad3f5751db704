#include "TypeEdits.h"
