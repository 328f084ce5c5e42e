#pragma once

// What the sequence properties of this folder (tst_*sequences.cpp) share
// beyond RowSequence.h: the addresses typed into the address dialogs and the
// forms the dialogs store them in, and the security configuration's lists in
// the order Save sends them.

#include "RowSequence.h"

#include "AppContextQuorvaneAdmin.h"
#include "RDSecurityAdminService.h"
#include "security/QServerConfig.h"
#include "security_types.h"

#include <QAbstractItemView>
#include <QHash>
#include <QHostAddress>
#include <QPushButton>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace quorvane::testsupport::rowseq {


inline veltrano::kmqquorvane::AppContextQuorvaneAdmin* ctx()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
}

// What an address dialog takes of a typed text: the network and its prefix
// length as Qt writes them; empty for a text it refuses (a prefix of 0
// among them).
inline std::string rangeOf(const std::string& typed)
{
    const auto subnet = QHostAddress::parseSubnet(QString::fromStdString(typed));
    if (subnet.second <= 0)
        return {};
    return (subnet.first.toString() + QLatin1Char('/') + QString::number(subnet.second)).toStdString();
}

// A text typed into an address dialog: a usable one in any form, one the
// dialog refuses, or one of `listed` (to be found again).
inline rc::Gen<std::string> typedAddress(const std::vector<std::string>& listed)
{
    const auto generated = rc::gen::map(
        rc::gen::tuple(rc::gen::inRange(0, 256), rc::gen::inRange(0, 256), rc::gen::inRange(0, 256),
                       rc::gen::element(8, 16, 24, 30, 32)),
        [](const std::tuple<int, int, int, int>& t) {
            return "10." + std::to_string(std::get<0>(t)) + "." + std::to_string(std::get<1>(t)) + "."
                + std::to_string(std::get<2>(t)) + "/" + std::to_string(std::get<3>(t));
        });
    const auto usable = rc::gen::element<std::string>("192.168.1.77/24", "10.1", "10.0.0.5", "fe80::1:2/64",
                                                      "2001:DB8::7", "10.1.2.3/255.255.0.0", "::ffff:192.0.2.7",
                                                      "192.0.2.0/24");
    const auto refused = rc::gen::element<std::string>("0.0.0.0/0", "300.1.1.1", "rds01.lab.local",
                                                       "10.0.0.1-10.0.0.9", "");
    const auto again = listed.empty() ? generated : rc::gen::elementOf(listed);
    return rc::gen::weightedOneOf<std::string>(
        {{4, generated}, {2, usable}, {1, refused}, {listed.empty() ? 0u : 2u, again}});
}

// The entries of one list of the security configuration in the order Save
// sends them: each entry of the list as the pages hold it (`list`, sorted
// for them) at its place in what toThrift writes. Found on a copy of the
// configuration whose entries carry their row as marker.
template <typename Ptr, typename Wire>
QList<Ptr> inSendingOrder(const QList<Ptr>& (veltrano::data::security::QServerConfig::*list)() const,
                          std::vector<Wire> veltrano::thrift::security::ServerConfig::*sent)
{
    const auto config = ctx()->rdsecServerConfig();
    if (!config)
        return {};
    const QList<Ptr>& shown = ((*config).*list)();
    const auto copy = config->clone();
    const QList<Ptr>& copied = ((*copy).*list)();
    for (int row = 0; row < copied.size(); ++row)
        copied.at(row)->setLastUpdated(row);
    const auto written = veltrano::data::security::QServerConfig::toThrift(copy);
    QList<Ptr> order;
    for (const Wire& record : written.*sent) {
        if (record.lastUpdated < 0 || record.lastUpdated >= shown.size())
            RC_FAIL("the sending order of a security list could not be told");
        order.append(shown.at(int(record.lastUpdated)));
    }
    return order;
}

// The security configuration as Save would send it now.
inline veltrano::thrift::security::ServerConfig securitySent()
{
    return veltrano::data::security::QServerConfig::toThrift(ctx()->rdsecServerConfig());
}

// Presses Save and gives the security configuration it sent (the only area
// it may write).
inline veltrano::thrift::security::ServerConfig savedSecurity(Session& session)
{
    const auto calls = session.save("sec:saveAllData");
    RC_ASSERT(calls.size() == 1u);
    return quorvane::testsupport::sentArguments<veltrano::thrift::security::RDSecurityAdminService_saveAllData_args>(
               calls.back())
        .config.serverconfig;
}


// The entries of a list a view shows selected, as rows of the model's list
// (the entries in the order Save sends them), and the one that is current.
// Held by entry, not by key: two rows of one address or name are two
// entries. A click selects the rows clicked (the last one current); a
// refill of the list keeps them on their entries; a Delete leaves none.
struct RowSelection {
    static constexpr std::size_t kNone = std::size_t(-1);
    std::vector<std::size_t> rows; // ascending
    std::size_t current = kNone;

    // Rows clicked in this order, the first plainly and the others with
    // Ctrl held.
    void clicked(const std::vector<std::size_t>& order)
    {
        rows = order;
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        current = order.empty() ? kNone : order.back();
    }
    void clear()
    {
        rows.clear();
        current = kNone;
    }
    // The one row an Edit acts on: the current row while it is selected.
    bool hasCurrent() const { return current != kNone && std::binary_search(rows.begin(), rows.end(), current); }
    // After a reload of the stored list (`stored` rows): the entries loaded
    // again stay selected; those made since the load are gone.
    void keepStored(std::size_t stored)
    {
        rows.erase(std::remove_if(rows.begin(), rows.end(), [stored](std::size_t r) { return r >= stored; }), rows.end());
        if (current != kNone && current >= stored)
            current = kNone;
    }
};

// A row of those `shown` to act on: now and then one added since the load
// (a row from `stored` on), which a reload takes away again.
inline std::size_t pickRow(const std::vector<std::size_t>& shown, std::size_t stored)
{
    std::vector<std::size_t> added;
    for (std::size_t r : shown) {
        if (r >= stored)
            added.push_back(r);
    }
    if (!added.empty() && *rc::gen::weightedElement<bool>({{1, true}, {2, false}}))
        return *rc::gen::elementOf(added);
    return *rc::gen::elementOf(shown);
}

// The rows clicked for an action on `row` of those `shown`: `row`, and now
// and then some others clicked before it with Ctrl held (`row` is clicked
// last, so current).
inline std::vector<std::size_t> clickOrder(const std::vector<std::size_t>& shown, std::size_t row)
{
    std::vector<std::size_t> order;
    if (shown.size() > 1 && *rc::gen::weightedElement<bool>({{1, true}, {2, false}})) {
        for (std::size_t r : someOf(shown, 4)) {
            if (r != row)
                order.push_back(r);
        }
    }
    order.push_back(row);
    return order;
}

inline std::string clickText(const std::vector<std::size_t>& order)
{
    if (order.size() == 1)
        return "row " + std::to_string(order.front() + 1);
    const std::vector<std::size_t> others(order.begin(), order.end() - 1);
    return "row " + std::to_string(order.back() + 1) + " (" + rowsText(others)
        + " clicked before it)";
}

// Rows of a list clicked and left selected for a later action: a row of
// those shown (now and then one added since the load), and now and then
// others clicked before it with Ctrl held. `rows` is the list in the model,
// `selection` the rows it shows selected.
template <typename State, typename Wire>
Action<State> clickRowsAction(const std::string& name, std::vector<Wire> State::*rows,
                                                             RowSelection State::*selection,
                                                             const ListView& shown)
{
    return {name + " rows clicked", 1, [rows](const Model<State>& m) { return !shownRows(m.now.*rows).empty(); },
            [name, rows, selection, shown](const Model<State>& m) {
                const std::vector<std::size_t> listed = shownRows(m.now.*rows);
                const std::vector<std::size_t> order = clickOrder(listed, pickRow(listed, ((*m.stored).*rows).size()));
                Step<State> step;
                step.text = name + " " + clickText(order) + " clicked";
                step.valid = [rows, order](const Model<State>& m) { return allShown(m.now.*rows, order); };
                step.change = [selection, order](Model<State>& m) { (m.now.*selection).clicked(order); };
                step.act = [shown, order](const Model<State>&, Session& s) {
                    s.clickRows(shown.view(), shown.rowsOf(order));
                };
                return step;
            }};
}

inline std::string selectionText(const std::vector<std::size_t>& rows)
{
    return rows.empty() ? std::string("none") : rowsText(rows);
}

// Fails the case when `view` shows other entries selected than `model`.
template <typename Ptr>
void expectSelectedEntries(const std::string& what, const QAbstractItemView* view, int role, const QList<Ptr>& sent,
                     const RowSelection& model)
{
    const std::vector<std::size_t> shown = selectedRowsOf(view, role, sent);
    if (shown != model.rows)
        RC_FAIL(what + ": the list shows " + selectionText(shown) + " selected, the model " + selectionText(model.rows));
}

} // namespace quorvane::testsupport::rowseq
