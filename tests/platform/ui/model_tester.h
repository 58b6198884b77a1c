#pragma once
// Qt's model tester lives in the shared test support.
#include "support/model_tester.h"
