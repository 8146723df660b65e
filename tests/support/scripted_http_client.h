#pragma once

// The fake HTTP client under its earlier name.
#include "support/fake_http_client.h"

using ScriptedHttpClient = FakeHttpClient;
