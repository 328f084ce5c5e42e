#pragma once

// The titles of the server page's tab bars, in the order of their tabs: the
// page's own tabs and those of its advanced settings. Every tab is a class of
// its own that the page (or the advanced settings) puts in when built; the
// titles are known before, for the width the window opens at.

#include "Page.h"

#include <QtGlobal>

namespace veltrano::gui::server {

// The translation context of the titles.
inline constexpr char kServerTabBarsContext[] = "ServerPage";

// The page's tab widget (0) and the advanced settings' (1, inside the page's).
inline constexpr veltrano::gui::FormTabBar kServerTabBars[] = {
    {0,
     {QT_TRANSLATE_NOOP("ServerPage", "Overview"), QT_TRANSLATE_NOOP("ServerPage", "Settings"),
      QT_TRANSLATE_NOOP("ServerPage", "Certificate"), QT_TRANSLATE_NOOP("ServerPage", "Advanced Settings"),
      QT_TRANSLATE_NOOP("ServerPage", "2FA"), QT_TRANSLATE_NOOP("ServerPage", "2FA - Users"),
      QT_TRANSLATE_NOOP("ServerPage", "NPS"), QT_TRANSLATE_NOOP("ServerPage", "Logging"),
      QT_TRANSLATE_NOOP("ServerPage", "Warnings / Errors"), nullptr}},
    {1,
     {QT_TRANSLATE_NOOP("ServerPage", "Allowed Manager"), QT_TRANSLATE_NOOP("ServerPage", "Authentication"),
      QT_TRANSLATE_NOOP("ServerPage", "SSL"), QT_TRANSLATE_NOOP("ServerPage", "Web Application"),
      QT_TRANSLATE_NOOP("ServerPage", "Reverse Proxy"), QT_TRANSLATE_NOOP("ServerPage", "WOL"),
      QT_TRANSLATE_NOOP("ServerPage", "Backup"), QT_TRANSLATE_NOOP("ServerPage", "KDC Proxy"), nullptr}},
};

} // namespace veltrano::gui::server
