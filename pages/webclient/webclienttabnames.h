/*
 * Gives the objects of the shared tabs their names on the web client page, one constant table for
 * each tab, each row pairing the shared form's name with the page's. createSharedTabs() hands the
 * tables for the policies and the messages to the tabs' constructors together with the data
 * sources. Both columns are plain text, so the compiler does not notice a misspelt name. The
 * arrays have no closing entry: their length is part of their type, and a row can be added without
 * changing a count. Being inline, each table is one object however many sources include it.
 */
#pragma once

// The names the objects of the tabs the RD Web Client page shares with the
// RD Gateway page bear on it, by the names of the shared forms
// (pages/policies, pages/connectionpage); null: the page's form has no such
// part. The switches and fields only one page's sources provide are left
// out by the tabs themselves.

#include "PageTab.h"

namespace veltrano::gui::webclient {

// The generated layout names are numbered across all the tables in this header without a repeat:
// verticalLayout_77 is in the overview table, _78 here, _79 and _80 in the next one. A new layout
// needs a number not yet taken, or a search by name could find the wrong object.
inline constexpr TabObjectName kWebClientClientPoliciesNames[] = {
    {"clientPoliciesTab", "webclientClientPoliciesTab"},
    {"clientPoliciesLayout", "verticalLayout_78"},
    {"clientPoliciesUseGateway", "webclientClientPoliciesUseGatewayCheckBox"},
    {"clientPolicyList", "webclientClientPoliciesList"},
    {"clientPolicySummary", "webclientClientPoliciesSummary"},
    {"clientPolicyButtonFrame", "webclientClientPoliciesFrame"},
    {"clientPolicyButtonLayout", "horizontalLayout_37"},
    {"createClientPolicyButton", "webclientClientPoliciesCreatePushButton"},
};

// Several names here are easily confused. StatusFrame holds the details, StatusFrame1 is the outer
// frame and StatusFrame2 the one for the fields, whereas webclientServerPoliciesFrame, without
// Status, is the frame of the buttons. Each field has two rows, a label for its caption and a text
// for its value, and the value's name ends in TextLabel. The spelling Titel is part of the name;
// correcting it here alone would rename the object.
inline constexpr TabObjectName kWebClientServerPoliciesNames[] = {
    {"serverPoliciesTab", "webclientServerPoliciesTab"},
    {"serverPoliciesLayout", "verticalLayout_79"},
    {"serverPoliciesUseGateway", "webclientServerPoliciesUseGatewayCheckBox"},
    {"serverPolicyList", "webclientServerPoliciesList"},
    {"serverPolicyDetails", "webclientServerPoliciesStatusFrame"},
    {"serverPolicyDetailsLayout", "verticalLayout_80"},
    {"userGroupTitle", "webclientServerPoliciesStatusTitelLabel"},
    {"serverPolicyOuterFrame", "webclientServerPoliciesStatusFrame1"},
    {"serverPolicyOuterLayout", "horizontalLayout_38"},
    {"userGroupList", "webclientServerPoliciesUserGroupList"},
    {"serverPolicyFieldsFrame", "webclientServerPoliciesStatusFrame2"},
    {"serverPolicyFieldsLayout", "formLayout_2"},
    {"statusLabel", "webclientServerPoliciesStatusLabel"},
    {"statusText", "webclientServerPoliciesStatusTextLabel"},
    {"descriptionLabel", "webclientServerPoliciesDescriptionLabel"},
    {"descriptionText", "webclientServerPoliciesDescriptionTextLabel"},
    {"addressesLabel", "webclientServerPoliciesAllowedServerLabel"},
    {"addressesText", "webclientServerPoliciesAllowedServerTextLabel"},
    {"portsLabel", "webclientServerPoliciesAllowedPortLabel"},
    {"portsText", "webclientServerPoliciesAllowedPortTextLabel"},
    {"serverPolicyButtonFrame", "webclientServerPoliciesFrame"},
    {"serverPolicyButtonLayout", "horizontalLayout_39"},
    {"createServerPolicyButton", "webclientServerPoliciesCreatePushButton"},
};

// The two sessionDetailsEnd rows are null while the two sessionInfoEnd rows are named, so whatever
// reads the second column must allow for null before treating it as text. m_userDetailInfoWidget_2
// lacks the webclient prefix of the other widgets, so a search by that prefix misses it. The
// target's fields are in the left widget, the byte counts in the right one.
inline constexpr TabObjectName kWebClientMonitoringNames[] = {
    {"monitoringTab", "webclientMonitoring"},
    {"monitoringTabLayout", "verticalLayout_81"},
    {"sessionList", "webclientMonitoringList"},
    {"sessionInfoFrame", "webclientMonitoringInfoFrame"},
    {"sessionInfoLayout", "verticalLayout_82"},
    {"sessionInfoTitle", "webclientMonitoringInfoFrameTitelLabel"},
    {"sessionDetailsStack", "webclientMonitoringInfoFrameStackedWidget"},
    {"noSessionPage", "webclientMonitoringInfoFrameNoConnectionTab"},
    {"noSessionLayout", "verticalLayout_83"},
    {"noSessionLabel", "webclientMonitoringInfoFrameNoConnectionLabel"},
    {"sessionDetailsPage", "webclientMonitoringInfoFrameTab"},
    {"sessionDetailsLayout", "horizontalLayout_40"},
    {"targetFields", "webclientMonitoringInfoFrameLeftWidget"},
    {"targetFieldsLayout", "gridLayout_32"},
    {"targetComputerLabel", "webclientMonitoringTargetComputerLabel"},
    {"targetComputerText", "webclientMonitoringTargetComputerTextLabel"},
    {"targetPortLabel", "webclientMonitoringTargetPortLabel"},
    {"targetPortText", "webclientMonitoringTargetPortTextLabel"},
    {"byteFields", "webclientMonitoringInfoFrameRightWidget"},
    {"byteFieldsLayout", "gridLayout_33"},
    {"sentToServerLabel", "webclientMonitoringSentToServerLabel"},
    {"sentToServerText", "webclientMonitoringSentToServerTextLabel"},
    {"sentToClientLabel", "webclientMonitoringSentToClientLabel"},
    {"sentToClientText", "webclientMonitoringSentToClientTextLabel"},
    {"sessionDetailsEnd", nullptr},
    {"sessionDetailsEndLayout", nullptr},
    {"sessionInfoEnd", "m_userDetailInfoWidget_2"},
    {"sessionInfoEndLayout", "verticalLayout_84"},
};

// Only the plain editor has a name; the rich one is null, so on this page the logon message is
// edited as plain text. The shared form says logonMessage where the page says ConsentMessage, the
// same word as in the configuration's consentMessageEnabled and in the page's rdwcConsent slots.
inline constexpr TabObjectName kWebClientLogonMessageNames[] = {
    {"logonMessageTab", "webclientConsentMessageTab"},
    {"logonMessageLayout", "verticalLayout_86"},
    {"logonMessageUseGateway", "webclientConsentMessageUseGatewayCheckBox"},
    {"logonMessageEnable", "webclientConsentMessageEnableCheckBox"},
    {"logonMessageHint", "webclientConsentMessageLabel"},
    {"logonMessageRichEdit", nullptr},
    {"logonMessagePlainEdit", "webclientConsentMessageTextEdit"},
    {"logonMessageButtonFrame", "webclientConsentMessageFrame"},
    {"logonMessageButtonLayout", "horizontalLayout_42"},
    {"logonMessagePreview", "webclientConsentMessagePreviewPushButton"},
};

// The page's names cannot be derived from the logon table by swapping the prefix: the enabling
// check box is webclientSystemMessageCheckBox here, without the Enable its logon counterpart has.
// The period takes four edit fields, a date and a time each for start and end, which matches the
// four separate date and time slots of the page.
inline constexpr TabObjectName kWebClientSystemMessageNames[] = {
    {"systemMessageTab", "webclientSystemMessageTab"},
    {"systemMessageLayout", "verticalLayout_87"},
    {"systemMessageUseGateway", "webclientSystemMessageUseGatewayCheckBox"},
    {"systemMessageEnable", "webclientSystemMessageCheckBox"},
    {"systemMessageHint", "webclientSystemMessageLabel"},
    {"systemMessageEdit", "webclientSystemMessageTextEdit"},
    {"periodFrame", "webclientSystemMessageFrame"},
    {"periodLayout", "gridLayout_34"},
    {"startLabel", "webclientSystemMessageStartLabel"},
    {"startDate", "webclientSystemMessageStartDateEdit"},
    {"startTime", "webclientSystemMessageStartTimeEdit"},
    {"previewFrame", "webclientSystemMessagePreviewFrame"},
    {"previewLayout", "horizontalLayout_43"},
    {"systemMessagePreview", "webclientSystemMessagePreviewPushButton"},
    {"endLabel", "webclientSystemMessageEndLabel"},
    {"endDate", "webclientSystemMessageEndDateEdit"},
    {"endTime", "webclientSystemMessageEndTimeEdit"},
    {"warningFrame", "webclientSystemMessageWarningFrame"},
    {"warningLayout", "horizontalLayout_44"},
    {"warningLabel", "webclientSystemMessageWarningLabel"},
};

// The two columns differ in more than the prefix. What the shared form calls resources is named
// NumberOfServers on the page, and the values of the two policy rows end in CountLabel where the
// other values end in TextLabel. Tite is again the spelling the names really have. This table is
// not among those createSharedTabs() passes on itself.
inline constexpr TabObjectName kWebClientOverviewNames[] = {
    {"overviewTab", "webclientServerOverViewTab"},
    {"overviewLayout", "verticalLayout_77"},
    {"titleBox", "webclientOverviewTiteWidget"},
    {"titleLayout", "horizontalLayout_36"},
    {"titleLabel", "webclientOverviewTiteLabel"},
    {"statusGroup", "webclientOverviewConnectionStatusGroupBox"},
    {"statusLayout", "gridLayout_31"},
    {"connectionsLabel", "webclientOverviewTotalNumberOfConnectionsLabel"},
    {"connectionsText", "webclientOverviewTotalNumberOfConnectionsTextLabel"},
    {"monitorButton", "webclientOverviewMonitoringPushButton"},
    {"usersLabel", "webclientOverviewNumberOfUsersLabel"},
    {"usersText", "webclientOverviewNumberOfUsersTextLabel"},
    {"resourcesLabel", "webclientOverviewNumberOfServersLabel"},
    {"resourcesText", "webclientOverviewNumberOfServersTextLabel"},
    {"clientPoliciesLabel", "webclientOverviewClientPoliciesLabel"},
    {"clientPoliciesText", "webclientOverviewClientPoliciesCountLabel"},
    {"clientPoliciesButton", "webclientOverviewClientPoliciesPushButton"},
    {"serverPoliciesLabel", "webclientOverviewServerPoliciesLabel"},
    {"serverPoliciesText", "webclientOverviewServerPoliciesCountLabel"},
    {"serverPoliciesButton", "webclientOverviewServerPoliciesPushButton"},
};

} // namespace veltrano::gui::webclient
