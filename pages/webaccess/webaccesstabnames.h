#pragma once

// The names the objects of the one servers-list form (serverlisttab.ui)
// bear on the web-access page, for its "Remote Desktop Servers" and its
// "RD Gateway Servers" tab.

#include "PageTab.h"

namespace veltrano::gui::webaccess {

inline constexpr TabObjectName kTerminalServersNames[] = {
    {"serverListTab", "TerminalServersTab"},
    {"serverListLayout", "horizontalLayout_7"},
    {"serverList", "terminalServerView"},
    {"serverActionBar", "TerminalServerActionBar"},
    {"serverActionLayout", "verticalLayout_11"},
    {"serverAddButton", "TerminalServerAddButton"},
    {"serverDeleteButton", "TerminalServerDeleteButton"},
    {"serverEditButton", "TerminalServerEditButton"},
};

inline constexpr TabObjectName kGatewayServersNames[] = {
    {"serverListTab", "GatewayServersTab"},
    {"serverListLayout", "horizontalLayout_8"},
    {"serverList", "gatewayServerView"},
    {"serverActionBar", "GatewayServerActionBar"},
    {"serverActionLayout", "verticalLayout_12"},
    {"serverAddButton", "GatewayServerAddButton"},
    {"serverDeleteButton", "GatewayServerDeleteButton"},
    {"serverEditButton", "GatewayServerEditButton"},
};

} // namespace veltrano::gui::webaccess
