#pragma once

#include "Dialogs.h"
