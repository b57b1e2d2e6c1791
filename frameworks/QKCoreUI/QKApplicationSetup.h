#pragma once

#include "QKCoreUI/QKAppSetup.h"

// The same class under its other name.
using QKApplicationSetup = QKAppSetup;
