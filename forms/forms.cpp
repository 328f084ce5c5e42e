// Compiles the frame's form once, so that uic checks it at build time and its
// header is generated before any target that links this library is built.
#include "ui_mainwindow.h"
