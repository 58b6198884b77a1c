#pragma once
// The loopback HTTP server lives in the shared test support.
#include "support/mock_http_server.h"
