// Every object of the frame's form (forms/mainwindow.ui), in form order, with
// its class. Each page's objects are checked with that page's tests
// (tests/pages/<area>/<area>page_objects.h).
#pragma once

#include "FormObjectsTestSupport.h"

static const FormObject kFormObjects[] = {
    {"centralWidget", "QWidget"},
    {"gridLayout_2", "QGridLayout"},
    {"updateAvailableLabel", "veltrano::qt::QClickableLabel"},
    {"warningErrorLabel", "veltrano::qt::QClickableLabel"},
    {"m_sideBar", "SideBar"},
    {"m_stackedWidget", "QStackedWidget"},
    {"frame", "QFrame"},
    {"horizontalLayout", "QHBoxLayout"},
    {"refreshButton", "QPushButton"},
    {"saveButton", "QPushButton"},
    {"exitButton", "QPushButton"},
    {"m_menuBar", "QMenuBar"},
};
