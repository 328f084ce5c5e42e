#pragma once

// Fills the stand-in with the data of a large installation, for tests and
// benchmarks of the console's loads at scale.

#include <cstddef>

namespace quorvane::standin {

class StandinServer;

// At scale n: n web-access resources, n users, n/2 groups, n/5 policies of
// each kind, n blocked clients, n/2 Wake-on-LAN entries and n logon-hours
// rules, made from the sample data of each list.
void seedAtScale(StandinServer& server, int n);

// Bytes on the wire of the largest answer the stand-in gives to a load.
size_t largestLoadAnswerBytes(StandinServer& server);

} // namespace quorvane::standin
