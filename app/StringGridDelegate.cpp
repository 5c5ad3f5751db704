#include "StringGridDelegate.h"
