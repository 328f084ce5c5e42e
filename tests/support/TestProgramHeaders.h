#pragma once

// The headers nearly every test program includes, compiled once for all of
// them (the precompiled header of the test programs, tests/support/
// CMakeLists.txt): Qt Test with the widgets most tests build, the Thrift
// headers the wire tests and the application context bring, and the
// standard library's containers. Kept to what most programs parse anyway:
// every program loads all of it.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
