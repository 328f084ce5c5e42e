#pragma once

// The guard every test program of the suite carries (ModalGuard.cpp is
// linked into each): a modal dialog that the code under test opens and no
// test helper takes up fails the running test, and is rejected so that the
// program goes on instead of waiting for a click until the test's time
// limit.
//
// A dialog counts as taken up once a helper claims it (the helpers of
// WindowTestSupport.h, PickerTestSupport.h and FileDialogTestSupport.h do
// when they act on one) or once it is closed; one that stays open and
// unclaimed for kGraceMilliseconds while an event loop runs (the dialog's
// own, as exec() runs it) is unexpected.

class QWidget;

namespace modalguard {

// How long an unclaimed modal dialog may stay open: far longer than a
// helper's polling takes to find it, far shorter than a test's time limit.
constexpr int kGraceMilliseconds = 2000;

// Marks a modal dialog as one the test handles: the guard leaves it alone.
void claim(QWidget* modal);

// Whether the guard runs in this program (a QApplication program).
bool isActive();

// Installs the guard in the running QApplication (done at its start-up).
void install();

} // namespace modalguard
