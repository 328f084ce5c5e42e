/*
 * Moves ACME provider records between their Thrift form and the shared objects the console edits,
 * field by field. Incoming lists are converted and then sorted by id, so lookups and display do
 * not depend on the order in which the server sent them. The comparison and the two converters
 * each spell out the fields, so a new field has to be added to all three, or it is dropped in
 * transit or ignored when providers are compared.
 */
#include "security/QACMEProvider.h"

#include "security_types.h"

#include <algorithm>

namespace veltrano::data::security {

namespace wire = ::veltrano::thrift::security;

QString securityTextFromWire(const std::string& text)
{
    // The whole text, an embedded NUL and what follows it included.
    return fromWireText(text);
}

// The update stamp counts too: two providers with identical settings but different stamps are
// unequal.
bool QACMEProvider::operator==(const QACMEProvider& o) const
{
    return m_lastUpdated == o.m_lastUpdated && m_id == o.m_id && m_description == o.m_description
        && m_direcotryUrl == o.m_direcotryUrl && m_externalAccountBinding == o.m_externalAccountBinding
        && m_externalAccountBindingKeyIdentifier == o.m_externalAccountBindingKeyIdentifier
        && m_externalAccountBindingHMAC == o.m_externalAccountBindingHMAC
        && m_documentationLink == o.m_documentationLink && m_renewDaysBeforeExpiry == o.m_renewDaysBeforeExpiry
        && m_eccCertificate == o.m_eccCertificate;
}

QACMEProviderPtr QACMEProvider::fromThrift(const wire::ACMEProvider& r)
{
    auto p = QACMEProviderPtr::create();
    p->m_lastUpdated = r.lastUpdated;
    // The cast keeps the 32 bits, so a wire id of -1 becomes 4294967295 and sorts last; toThrift
    // casts it back to -1.
    p->m_id = static_cast<quint32>(r.id);
    p->m_description = securityTextFromWire(r.description);
    p->m_direcotryUrl = securityTextFromWire(r.direcotryUrl);
    p->m_externalAccountBinding = r.externalAccountBinding;
    p->m_externalAccountBindingKeyIdentifier = securityTextFromWire(r.externalAccountBindingKeyIdentifier);
    p->m_externalAccountBindingHMAC = securityTextFromWire(r.externalAccountBindingHMAC);
    p->m_documentationLink = securityTextFromWire(r.documentationLink);
    p->m_renewDaysBeforeExpiry = r.renewDaysBeforeExpiry;
    p->m_eccCertificate = r.eccCertificate;
    return p;
}

// The pointer is dereferenced at once, so it must not be null.
wire::ACMEProvider QACMEProvider::toThrift(const QACMEProviderPtr& p)
{
    wire::ACMEProvider r;
    r.__set_lastUpdated(p->m_lastUpdated);
    r.__set_id(static_cast<int32_t>(p->m_id));
    r.__set_description(toWireText(p->m_description));
    r.__set_direcotryUrl(toWireText(p->m_direcotryUrl));
    r.__set_externalAccountBinding(p->m_externalAccountBinding);
    r.__set_externalAccountBindingKeyIdentifier(toWireText(p->m_externalAccountBindingKeyIdentifier));
    // Assigning the member directly bypasses the generated setter, which would also raise the
    // isset flag; hence the separate line that follows.
    r.externalAccountBindingHMAC = secretToWire(p->m_externalAccountBindingHMAC.text());
    r.__isset.externalAccountBindingHMAC = true;
    r.__set_documentationLink(toWireText(p->m_documentationLink));
    r.__set_renewDaysBeforeExpiry(p->m_renewDaysBeforeExpiry);
    r.__set_eccCertificate(p->m_eccCertificate);
    return r;
}

QList<QACMEProviderPtr> QACMEProvider::fromThriftList(const std::vector<wire::ACMEProvider>& list)
{
    return sortedById(convertFromThriftList<QACMEProvider>(list));
}

// The list is taken by value, so the caller's own list keeps its order. The comparison
// dereferences both pointers, so the list must hold no null entries.
QList<QACMEProviderPtr> QACMEProvider::sortedById(QList<QACMEProviderPtr> providers)
{
    // Providers that share an id keep the server's order.
    std::stable_sort(providers.begin(), providers.end(),
                     [](const QACMEProviderPtr& a, const QACMEProviderPtr& b) { return a->id() < b->id(); });
    return providers;
}

std::vector<wire::ACMEProvider> QACMEProvider::toThriftList(const QList<QACMEProviderPtr>& list)
{
    return secretRecords<QACMEProvider>(list);
}

QACMEProviderPtr findAcmeProvider(const QList<QACMEProviderPtr>& providers, int id)
{
    // The same cast as in fromThrift, so a negative id still finds its provider: -1 looks for
    // 4294967295.
    const auto wanted = static_cast<quint32>(id);
    for (const QACMEProviderPtr& provider : providers) {
        if (provider && provider->id() == wanted)
            return provider;
    }
    return QACMEProviderPtr();
}

} // namespace veltrano::data::security
