#include "ProgressDialog.h"
