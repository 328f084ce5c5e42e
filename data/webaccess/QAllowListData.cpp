/*
 * Converts the allow list between its Thrift record and the shared Qt object, and compares two
 * lists field by field.
 */
#include "webaccess/QAllowListData.h"

#include "webaccess_types.h"

namespace veltrano::data::rdwebaccess {

using veltrano::thrift::rdwebaccess::AllowList;

bool QAllowListData::operator==(const QAllowListData& o) const
{
    return m_disabled == o.m_disabled && m_lastUpdated == o.m_lastUpdated && m_items == o.m_items;
}

QAllowListDataPtr QAllowListData::fromThrift(const AllowList& r)
{
    auto d = QAllowListDataPtr::create();
    d->m_disabled = r.disabled;
    d->m_lastUpdated = r.lastUpdated;
    d->m_items = toQStringList(r.items);
    return d;
}

AllowList QAllowListData::toThrift(const QAllowListDataPtr& d)
{
    // The object is read unchecked and must not be null; the result holds its own copies of the
    // names.
    AllowList r;
    r.__set_disabled(d->m_disabled);
    r.__set_lastUpdated(d->m_lastUpdated);
    r.__set_items(toStdStringVector(d->m_items));
    return r;
}

} // namespace veltrano::data::rdwebaccess
