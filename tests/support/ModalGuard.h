#pragma once

// The guard every test program of the suite carries (ModalGuard.cpp is
// linked into each): a modal dialog that the code under test opens and no
// test helper takes up fails the running test, and is rejected so that the
// program goes on instead of waiting for a click until the test's time
// limit.
//
// A dialog counts as taken up once a helper claims it (the helpers of
// WindowTestSupport.h, PickerTestSupport.h and FileDialogTestSupport.h do
// when they act on one; the steps of WindowTestSupport.h release it again
// when they end) or once it is closed; one that stays open and
// unclaimed for kGraceMilliseconds while an event loop runs (the dialog's
// own, as exec() runs it) is unexpected. Once the running test has failed
// (a check inside a helper's step on a dialog, say), every dialog that holds
// an event loop is closed at once, claimed or not: the test ends instead of
// waiting for a click until its time limit.

class QWidget;

namespace modalguard {

// How long an unclaimed modal dialog may stay open: far longer than a
// helper's polling takes to find it, far shorter than a test's time limit.
constexpr int kGraceMilliseconds = 2000;
// How long a dialog may stay open once a helper's step on it has ended: the
// code under test may still close it after a few polls of its own.
constexpr int kAfterStepGraceMilliseconds = 10000;

// Marks a modal dialog as one the test handles: the guard leaves it alone.
void claim(QWidget* modal);

// A helper's step on a claimed dialog has ended: the guard watches the
// dialog again, and one still open kAfterStepGraceMilliseconds later fails
// the test and is rejected (a step that expected the code to close it).
void release(QWidget* modal);

// Whether the guard runs in this program (a QApplication program).
bool isActive();

// Installs the guard in the running QApplication (done at its start-up).
void install();

} // namespace modalguard
