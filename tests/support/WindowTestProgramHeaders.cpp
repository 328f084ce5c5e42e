// Compiles the precompiled header of the window tests (WindowTestProgramHeaders.h).
