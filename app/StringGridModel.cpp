#include "StringGridModel.h"
