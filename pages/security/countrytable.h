#pragma once

// Everything GeoIP protection can allow: three special networks and the
// countries and territories with their continent, English name, membership in
// "Select EU countries" and flag. The codes are what the security
// configuration stores in geoipAllowedIsos.

#include <QList>
#include <QString>

namespace veltrano::gui::security {

struct Country {
    QString language;      // "en"
    QString continentCode; // AF, AN, AS, EU, NA, OC, SA; empty for a special network
    QString continentName; // matching the code; empty for a special network
    QString code;          // ISO 3166-1 alpha-2 (and XK); "loopback", "private", "unknown"
    QString name;          // English display name
    bool inEU = false;     // ticked by "Select EU countries"
    QString flagPath;      // ":/flags/<lower-case code>.png"
};

// The fixed table, special networks first; built once on first use and never
// changed.
const QList<Country>& countryTable();

// The rows of one continent (code "EU", ...) or, for the empty code, the
// special networks; in table order.
QList<Country> countryRows(const QString& continentCode);

} // namespace veltrano::gui::security
