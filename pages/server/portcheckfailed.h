#pragma once

// The warning when the server finds a port it is to listen on not free.

#include <QString>

namespace veltrano::gui::server {

// "Port check failed for port N, please use another port!" with the
// server's reason as details.
void showPortCheckFailed(int port, const QString& errorText);

} // namespace veltrano::gui::server
