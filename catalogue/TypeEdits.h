#pragma once

#include "Catalogue.h"
