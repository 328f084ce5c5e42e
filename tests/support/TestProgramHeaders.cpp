// Compiles the precompiled header of the test programs (TestProgramHeaders.h).
