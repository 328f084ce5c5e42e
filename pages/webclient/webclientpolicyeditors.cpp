// Creating and editing the web client's own policies with the RD Gateway's
// policy editors.

#include "webclientpage.h"

namespace veltrano::gui::webclient {

// The editors come with the RD Gateway page; until then these do nothing.
void WebClientPage::rdwcCreateNewClientPolicy() {}
void WebClientPage::rdwcCreateNewServerPolicy() {}
void WebClientPage::rdwcEditClientPolicySpecific(const QModelIndex&) {}
void WebClientPage::rdwcEditClientPolicy() {}
void WebClientPage::rdwcEditServerPolicySpecific(const QModelIndex&) {}
void WebClientPage::rdwcEditServerPolicy() {}

} // namespace veltrano::gui::webclient
