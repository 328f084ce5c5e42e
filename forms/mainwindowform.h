#pragma once

class QWidget;

namespace veltrano {
namespace gui {

// Links the keyboard focus chain of the main window in the order the form
// gives. Call it right after Ui_MainWindow::setupUi with the same window.
//
// setupUi already links the chain, but Qt moves a tab widget together with
// all of its pages when it is put into the chain, which splits the chain of
// this form into separate loops (Tab from the server page's tab bar would
// never reach the fields of its tabs). Linking the widgets that really take
// the focus (a tab widget's tab bar, a date edit's line edit) again gives the
// intended chain.
void relinkMainWindowFocusChain(QWidget* window);

} // namespace gui
} // namespace veltrano
