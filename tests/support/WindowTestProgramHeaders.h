#pragma once

// The precompiled header of the window tests (the test programs that link
// windowtestsupport, tests/support/CMakeLists.txt): the headers of every test
// program and the window test helpers with all they bring (the main window,
// the application context, the stand-in and the Thrift services). Parsing
// those took each of these programs about two seconds; loaded from here it
// takes a fraction of that. The programs still include what they use: with
// QUORVANE_TEST_PRECOMPILED_HEADER off this header is not seen.

#include "TestProgramHeaders.h"

#include "WindowTestSupport.h"
