/*
 * Maps object names of the shared forms to the names the same objects bear on the gateway page,
 * one table for each shared tab. In each pair the form's name stands first and the page's second,
 * so clientPolicyList becomes page3_capsListe. The tables are passed to the tab constructors, five
 * of them in the page's build() and the overview's in GatewayOverviewTab. Being inline constexpr,
 * they can be included by several source files and still be one object each.
 */
#pragma once

// The names the objects of the tabs the RD Gateway page shares with the
// RD Web Client page bear on it, by the names of the shared forms
// (pages/policies, pages/connectionpage); null: the page's form has no such
// part. The switches and fields only one page's sources provide are left
// out by the tabs themselves.

#include "PageTab.h"

namespace veltrano::gui::gateway {

// No page name occurs twice in the six tables, layouts included. Keep it so when adding a pair,
// because a Qt lookup by object name cannot tell two objects with the same name apart. Such
// lookups compare the exact spelling, so names like page3_ceateCapsFrame have to be used as they
// stand.
inline constexpr TabObjectName kGatewayClientPoliciesNames[] = {
    {"clientPoliciesTab", "CapList"},
    {"clientPoliciesLayout", "verticalLayout_5"},
    {"clientPolicyList", "page3_capsListe"},
    {"clientPolicySummary", "page3_capSummary"},
    {"clientPolicyButtonFrame", "page3_ceateCapsFrame"},
    {"clientPolicyButtonLayout", "horizontalLayout_3"},
    {"createClientPolicyButton", "page3_createCapButton"},
};

// The page names of the address and port fields are easily mixed up: addressesText is
// page4_resourcesPortText, although that name contains "Port", while the ports are shown in
// page4_allowedPortText.
inline constexpr TabObjectName kGatewayServerPoliciesNames[] = {
    {"serverPoliciesTab", "RapList"},
    {"serverPoliciesLayout", "verticalLayout_7"},
    {"serverPolicyList", "page4_rapsListe"},
    {"serverPolicyDetails", "page4_statusFrame"},
    {"serverPolicyDetailsLayout", "verticalLayout_6"},
    {"userGroupTitle", "page4_userGroupLabel"},
    {"serverPolicyOuterFrame", "page4_outerStatusFrame"},
    {"serverPolicyOuterLayout", "horizontalLayout_4"},
    {"userGroupList", "page4_userGroupList"},
    {"serverPolicyFieldsFrame", "page4_innerStatusFrame"},
    {"serverPolicyFieldsLayout", "formLayout"},
    {"statusLabel", "page4_statusLabel"},
    {"statusText", "page4_statusText"},
    {"descriptionLabel", "page4_descriptionLabel"},
    {"descriptionText", "page4_descriptionText"},
    {"addressesLabel", "page4_resourcesLabel"},
    {"addressesText", "page4_resourcesPortText"},
    {"portsLabel", "page4_allowedPortLabel"},
    {"portsText", "page4_allowedPortText"},
    {"serverPolicyButtonFrame", "page4_ceateRapsFrame"},
    {"serverPolicyButtonLayout", "horizontalLayout_5"},
    {"createServerPolicyButton", "page4_createRapButton"},
};

// The prefix of a page name does not tell which tab it belongs to: this table has page5_, page4_
// and page2_ names side by side, and page4_ is also used by the server policies. The byte counters
// are named by direction on the form and as sent or received on the page: sentToServerText is
// m_kBSent and sentToClientText is m_kBRec. The last two pairs are null, as this page has no
// sessionInfoEnd part.
inline constexpr TabObjectName kGatewayMonitoringNames[] = {
    {"monitoringTab", "monitoring"},
    {"monitoringTabLayout", "verticalLayout_15"},
    {"sessionList", "page5_monitoringList"},
    {"sessionInfoFrame", "page4_monitoringInfoFrame"},
    {"sessionInfoLayout", "verticalLayout_14"},
    {"sessionInfoTitle", "page2_label"},
    {"sessionDetailsStack", "m_monitoringStackedWidget"},
    {"noSessionPage", "page"},
    {"noSessionLayout", "verticalLayout_8"},
    {"noSessionLabel", "m_noSelectionLabel"},
    {"sessionDetailsPage", "monitoringWidget"},
    {"sessionDetailsLayout", "horizontalLayout_9"},
    {"targetFields", "m_userInfoWidget"},
    {"targetFieldsLayout", "gridLayout_3"},
    {"targetComputerLabel", "m_targetComputerLabel"},
    {"targetComputerText", "m_targetComputer"},
    {"targetPortLabel", "m_targetPortLabel"},
    {"targetPortText", "m_targetPort"},
    {"connectionTypeLabel", "m_connectionTypeLabel"},
    {"connectionTypeText", "m_connectionType"},
    {"byteFields", "m_userInfoWidget_2"},
    {"byteFieldsLayout", "gridLayout_18"},
    {"sentToServerLabel", "m_kBSentLabel"},
    {"sentToServerText", "m_kBSent"},
    {"sentToClientLabel", "m_kBRecLabel"},
    {"sentToClientText", "m_kBRec"},
    {"sessionDetailsEnd", "m_userDetailInfoWidget"},
    {"sessionDetailsEndLayout", "verticalLayout_9"},
    {"sessionInfoEnd", nullptr},
    {"sessionInfoEndLayout", nullptr},
};

// Of the two editors the shared form names, the gateway has the rich one only, so
// logonMessagePlainEdit is null. The tab itself is called consentMessageTab on the page, which
// matches the consent wording of the gateway settings and not the form's name.
inline constexpr TabObjectName kGatewayLogonMessageNames[] = {
    {"logonMessageTab", "consentMessageTab"},
    {"logonMessageLayout", "verticalLayout_38"},
    {"logonMessageEnable", "m_enableLogonMessage"},
    {"logonMessageHint", "m_enableLogonMessageText"},
    {"logonMessageRichEdit", "m_logonMessageTextEdit"},
    {"logonMessagePlainEdit", nullptr},
    {"logonMessageButtonFrame", "frame_8"},
    {"logonMessageButtonLayout", "horizontalLayout_22"},
    {"logonMessagePreview", "m_logonMessagePreview"},
};

// The tab has the same name on the form and on the page. The frames differ only by number, frame_6
// for the preview and frame_7 for the warning, and frame_8 is already taken by the logon message
// table.
inline constexpr TabObjectName kGatewaySystemMessageNames[] = {
    {"systemMessageTab", "systemMessageTab"},
    {"systemMessageLayout", "verticalLayout_18"},
    {"systemMessageEnable", "m_enableSystemMessaging"},
    {"systemMessageHint", "m_enableSystemMessagingText"},
    {"systemMessageEdit", "m_SystemMessage"},
    {"periodFrame", "m_systemMessageBox"},
    {"periodLayout", "gridLayout_8"},
    {"startLabel", "m_startLabel"},
    {"startDate", "m_startDate"},
    {"startTime", "m_startTime"},
    {"previewFrame", "frame_6"},
    {"previewLayout", "horizontalLayout_14"},
    {"systemMessagePreview", "m_systemMessagePreview"},
    {"endLabel", "m_endLabel"},
    {"endDate", "m_endDate"},
    {"endTime", "m_endTime"},
    {"warningFrame", "frame_7"},
    {"warningLayout", "horizontalLayout_15"},
    {"warningLabel", "m_dateWarning"},
};

// What the form calls client and server policies, the page names call connection and resource
// policies, just as the statistic does in gatewayoverviewtab.cpp. The pairs with
// Number_of_Resources are something else: they belong to the count of connected resources, not to
// the resource policies.
inline constexpr TabObjectName kGatewayOverviewNames[] = {
    {"overviewTab", "serverOverView"},
    {"overviewLayout", "verticalLayout_3"},
    {"titleBox", "page_1_title_box"},
    {"titleLayout", "horizontalLayout_2"},
    {"titleLabel", "page_1_header_label"},
    {"statusGroup", "connectionStatusGroupBox"},
    {"statusLayout", "gridLayout"},
    {"connectionsLabel", "page1_ConStatus_Number_of_Connections_Label"},
    {"connectionsText", "page1_ConStatus_Number_of_Connections"},
    {"monitorButton", "page1_ConStatus_Monitor"},
    {"usersLabel", "page1_ConStatus_Number_of_Users_Label"},
    {"usersText", "page1_ConStatus_Number_of_Users"},
    {"resourcesLabel", "page1_ConStatus_Number_of_Resources_Label"},
    {"resourcesText", "page1_ConStatus_Number_of_Resources"},
    {"clientPoliciesLabel", "page1_CFGStatus_connectionPolicies_Label"},
    {"clientPoliciesText", "page1_CFGStatus_connectionPolicies"},
    {"clientPoliciesButton", "page1_CFGStatus_viewConnectionPolicies"},
    {"serverPoliciesLabel", "page1_CFGStatus_rsourcePolicies_Label"},
    {"serverPoliciesText", "page1_CFGStatus_rsourcePolicies"},
    {"serverPoliciesButton", "page1_CFGStatus_viewResourcePolicies"},
};

} // namespace veltrano::gui::gateway
