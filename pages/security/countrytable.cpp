/*
 * Holds the built-in list of countries and special networks and hands it out as Country records.
 * The constant rows are plain literals; on first use they are converted one by one into a single
 * list, which then stays unchanged for the rest of the program. Callers either read that list by
 * reference or ask for a copy of the rows of one continent. A new row in an array therefore
 * reaches every caller without further code, as long as its continent code is one that
 * continentName() and the country tree know.
 */
#include "countrytable.h"

#include <QPair>

#include <iterator>

namespace veltrano::gui::security {

namespace {

// Both arrays fill this struct by position, so a change to the order of the fields means a change
// to every row. It holds just pointers to literals and a flag, so the arrays need no Qt strings
// until the table is built.
struct Row {
    // Identifies the entry in the stored text, so it has to be unique and free of commas, which
    // separate the codes there. Its lower-case form also names the flag image.
    const char* code;
    const char* name; // UTF-8
    // Groups the rows, and shares its alphabet with the country codes: "NA" is North America here
    // but Namibia as a code, and "AF", "AS" and "SA" are double in the same way. The two columns
    // must not be swapped. A row with a continent the tree does not list would be in the table but
    // would get no entry to tick.
    const char* continent;
    // Independent of the continent: Switzerland is under "EU" with false, while French Guiana is
    // under "SA" with true. Code that wants the EU selection has to read this flag and not compare
    // the continent code with "EU".
    bool inEU;
};

// The countries by continent, each continent's rows in the order of their
// names. The EU flag marks the member states and the territories with codes
// of their own that "Select EU countries" ticks as well.
const Row kCountries[] = {
    // EU
    {"AL", "Albania", "EU", false},
    {"AD", "Andorra", "EU", false},
    {"AT", "Austria", "EU", true},
    {"BY", "Belarus", "EU", false},
    {"BE", "Belgium", "EU", true},
    {"BA", "Bosnia and Herzegovina", "EU", false},
    {"BG", "Bulgaria", "EU", true},
    {"HR", "Croatia", "EU", true},
    {"CY", "Cyprus", "EU", true},
    {"CZ", "Czechia", "EU", true},
    {"DK", "Denmark", "EU", true},
    {"EE", "Estonia", "EU", true},
    {"FO", "Faroe Islands", "EU", false},
    {"FI", "Finland", "EU", true},
    {"FR", "France", "EU", true},
    {"DE", "Germany", "EU", true},
    {"GI", "Gibraltar", "EU", false},
    {"GR", "Greece", "EU", true},
    {"GG", "Guernsey", "EU", false},
    {"HU", "Hungary", "EU", true},
    {"IS", "Iceland", "EU", false},
    {"IE", "Ireland", "EU", true},
    {"IM", "Isle of Man", "EU", false},
    {"IT", "Italy", "EU", true},
    {"JE", "Jersey", "EU", false},
    {"XK", "Kosovo", "EU", false},
    {"LV", "Latvia", "EU", true},
    {"LI", "Liechtenstein", "EU", false},
    {"LT", "Lithuania", "EU", true},
    {"LU", "Luxembourg", "EU", true},
    {"MT", "Malta", "EU", true},
    {"MD", "Moldova", "EU", false},
    {"MC", "Monaco", "EU", false},
    {"ME", "Montenegro", "EU", false},
    {"NL", "Netherlands", "EU", true},
    {"MK", "North Macedonia", "EU", false},
    {"NO", "Norway", "EU", false},
    {"PL", "Poland", "EU", true},
    {"PT", "Portugal", "EU", true},
    {"RO", "Romania", "EU", true},
    {"RU", "Russia", "EU", false},
    {"SM", "San Marino", "EU", false},
    {"RS", "Serbia", "EU", false},
    {"SK", "Slovakia", "EU", true},
    {"SI", "Slovenia", "EU", true},
    {"ES", "Spain", "EU", true},
    {"SJ", "Svalbard and Jan Mayen", "EU", false},
    {"SE", "Sweden", "EU", true},
    {"CH", "Switzerland", "EU", false},
    {"UA", "Ukraine", "EU", false},
    {"GB", "United Kingdom", "EU", false},
    {"VA", "Vatican City", "EU", false},
    {"AX", "\u00c5land Islands", "EU", true},
    // AF
    {"DZ", "Algeria", "AF", false},
    {"AO", "Angola", "AF", false},
    {"BJ", "Benin", "AF", false},
    {"BW", "Botswana", "AF", false},
    {"BF", "Burkina Faso", "AF", false},
    {"BI", "Burundi", "AF", false},
    {"CV", "Cabo Verde", "AF", false},
    {"CM", "Cameroon", "AF", false},
    {"CF", "Central African Republic", "AF", false},
    {"TD", "Chad", "AF", false},
    {"KM", "Comoros", "AF", false},
    {"CG", "Congo Republic", "AF", false},
    {"CD", "DR Congo", "AF", false},
    {"DJ", "Djibouti", "AF", false},
    {"EG", "Egypt", "AF", false},
    {"GQ", "Equatorial Guinea", "AF", false},
    {"ER", "Eritrea", "AF", false},
    {"SZ", "Eswatini", "AF", false},
    {"ET", "Ethiopia", "AF", false},
    {"GA", "Gabon", "AF", false},
    {"GM", "Gambia", "AF", false},
    {"GH", "Ghana", "AF", false},
    {"GN", "Guinea", "AF", false},
    {"GW", "Guinea-Bissau", "AF", false},
    {"CI", "Ivory Coast", "AF", false},
    {"KE", "Kenya", "AF", false},
    {"LS", "Lesotho", "AF", false},
    {"LR", "Liberia", "AF", false},
    {"LY", "Libya", "AF", false},
    {"MG", "Madagascar", "AF", false},
    {"MW", "Malawi", "AF", false},
    {"ML", "Mali", "AF", false},
    {"MR", "Mauritania", "AF", false},
    {"MU", "Mauritius", "AF", false},
    {"YT", "Mayotte", "AF", true},
    {"MA", "Morocco", "AF", false},
    {"MZ", "Mozambique", "AF", false},
    {"NA", "Namibia", "AF", false},
    {"NE", "Niger", "AF", false},
    {"NG", "Nigeria", "AF", false},
    {"RW", "Rwanda", "AF", false},
    {"RE", "R\u00e9union", "AF", true},
    {"SH", "Saint Helena", "AF", false},
    {"SN", "Senegal", "AF", false},
    {"SC", "Seychelles", "AF", false},
    {"SL", "Sierra Leone", "AF", false},
    {"SO", "Somalia", "AF", false},
    {"ZA", "South Africa", "AF", false},
    {"SS", "South Sudan", "AF", false},
    {"SD", "Sudan", "AF", false},
    {"ST", "S\u00e3o Tom\u00e9 and Pr\u00edncipe", "AF", false},
    {"TZ", "Tanzania", "AF", false},
    {"TG", "Togo", "AF", false},
    {"TN", "Tunisia", "AF", false},
    {"UG", "Uganda", "AF", false},
    {"EH", "Western Sahara", "AF", false},
    {"ZM", "Zambia", "AF", false},
    {"ZW", "Zimbabwe", "AF", false},
    // AS
    {"AF", "Afghanistan", "AS", false},
    {"AM", "Armenia", "AS", false},
    {"AZ", "Azerbaijan", "AS", false},
    {"BH", "Bahrain", "AS", false},
    {"BD", "Bangladesh", "AS", false},
    {"BT", "Bhutan", "AS", false},
    {"IO", "British Indian Ocean Territory", "AS", false},
    {"BN", "Brunei", "AS", false},
    {"KH", "Cambodia", "AS", false},
    {"CN", "China", "AS", false},
    {"CC", "Cocos (Keeling) Islands", "AS", false},
    {"GE", "Georgia", "AS", false},
    {"HK", "Hong Kong", "AS", false},
    {"IN", "India", "AS", false},
    {"ID", "Indonesia", "AS", false},
    {"IR", "Iran", "AS", false},
    {"IQ", "Iraq", "AS", false},
    {"IL", "Israel", "AS", false},
    {"JP", "Japan", "AS", false},
    {"JO", "Jordan", "AS", false},
    {"KZ", "Kazakhstan", "AS", false},
    {"KW", "Kuwait", "AS", false},
    {"KG", "Kyrgyzstan", "AS", false},
    {"LA", "Laos", "AS", false},
    {"LB", "Lebanon", "AS", false},
    {"MO", "Macao", "AS", false},
    {"MY", "Malaysia", "AS", false},
    {"MV", "Maldives", "AS", false},
    {"MN", "Mongolia", "AS", false},
    {"MM", "Myanmar", "AS", false},
    {"NP", "Nepal", "AS", false},
    {"KP", "North Korea", "AS", false},
    {"OM", "Oman", "AS", false},
    {"PK", "Pakistan", "AS", false},
    {"PS", "Palestine", "AS", false},
    {"PH", "Philippines", "AS", false},
    {"QA", "Qatar", "AS", false},
    {"SA", "Saudi Arabia", "AS", false},
    {"SG", "Singapore", "AS", false},
    {"KR", "South Korea", "AS", false},
    {"LK", "Sri Lanka", "AS", false},
    {"SY", "Syria", "AS", false},
    {"TW", "Taiwan", "AS", false},
    {"TJ", "Tajikistan", "AS", false},
    {"TH", "Thailand", "AS", false},
    {"TR", "Turkey", "AS", false},
    {"TM", "Turkmenistan", "AS", false},
    {"AE", "United Arab Emirates", "AS", false},
    {"UZ", "Uzbekistan", "AS", false},
    {"VN", "Vietnam", "AS", false},
    {"YE", "Yemen", "AS", false},
    // AN
    {"AQ", "Antarctica", "AN", false},
    {"BV", "Bouvet Island", "AN", false},
    {"TF", "French Southern Territories", "AN", false},
    {"HM", "Heard and McDonald Islands", "AN", false},
    {"GS", "South Georgia and the South Sandwich Islands", "AN", false},
    // OC
    {"AS", "American Samoa", "OC", false},
    {"AU", "Australia", "OC", false},
    {"CX", "Christmas Island", "OC", false},
    {"CK", "Cook Islands", "OC", false},
    {"FM", "Federated States of Micronesia", "OC", false},
    {"FJ", "Fiji", "OC", false},
    {"PF", "French Polynesia", "OC", false},
    {"GU", "Guam", "OC", false},
    {"KI", "Kiribati", "OC", false},
    {"MH", "Marshall Islands", "OC", false},
    {"NR", "Nauru", "OC", false},
    {"NC", "New Caledonia", "OC", false},
    {"NZ", "New Zealand", "OC", false},
    {"NU", "Niue", "OC", false},
    {"NF", "Norfolk Island", "OC", false},
    {"MP", "Northern Mariana Islands", "OC", false},
    {"PW", "Palau", "OC", false},
    {"PG", "Papua New Guinea", "OC", false},
    {"PN", "Pitcairn Islands", "OC", false},
    {"WS", "Samoa", "OC", false},
    {"SB", "Solomon Islands", "OC", false},
    {"TL", "Timor-Leste", "OC", false},
    {"TK", "Tokelau", "OC", false},
    {"TO", "Tonga", "OC", false},
    {"TV", "Tuvalu", "OC", false},
    {"UM", "U.S. Outlying Islands", "OC", false},
    {"VU", "Vanuatu", "OC", false},
    {"WF", "Wallis and Futuna", "OC", false},
    // NA
    {"AI", "Anguilla", "NA", false},
    {"AG", "Antigua and Barbuda", "NA", false},
    {"AW", "Aruba", "NA", false},
    {"BS", "Bahamas", "NA", false},
    {"BB", "Barbados", "NA", false},
    {"BZ", "Belize", "NA", false},
    {"BM", "Bermuda", "NA", false},
    {"BQ", "Bonaire, Sint Eustatius, and Saba", "NA", false},
    {"VG", "British Virgin Islands", "NA", false},
    {"CA", "Canada", "NA", false},
    {"KY", "Cayman Islands", "NA", false},
    {"CR", "Costa Rica", "NA", false},
    {"CU", "Cuba", "NA", false},
    {"CW", "Cura\u00e7ao", "NA", false},
    {"DM", "Dominica", "NA", false},
    {"DO", "Dominican Republic", "NA", false},
    {"SV", "El Salvador", "NA", false},
    {"GL", "Greenland", "NA", false},
    {"GD", "Grenada", "NA", false},
    {"GP", "Guadeloupe", "NA", true},
    {"GT", "Guatemala", "NA", false},
    {"HT", "Haiti", "NA", false},
    {"HN", "Honduras", "NA", false},
    {"JM", "Jamaica", "NA", false},
    {"MQ", "Martinique", "NA", true},
    {"MX", "Mexico", "NA", false},
    {"MS", "Montserrat", "NA", false},
    {"NI", "Nicaragua", "NA", false},
    {"PA", "Panama", "NA", false},
    {"PR", "Puerto Rico", "NA", false},
    {"BL", "Saint Barth\u00e9lemy", "NA", false},
    {"LC", "Saint Lucia", "NA", false},
    {"MF", "Saint Martin", "NA", true},
    {"PM", "Saint Pierre and Miquelon", "NA", false},
    {"SX", "Sint Maarten", "NA", false},
    {"KN", "St Kitts and Nevis", "NA", false},
    {"VC", "St Vincent and Grenadines", "NA", false},
    {"TT", "Trinidad and Tobago", "NA", false},
    {"TC", "Turks and Caicos Islands", "NA", false},
    {"VI", "U.S. Virgin Islands", "NA", false},
    {"US", "United States", "NA", false},
    // SA
    {"AR", "Argentina", "SA", false},
    {"BO", "Bolivia", "SA", false},
    {"BR", "Brazil", "SA", false},
    {"CL", "Chile", "SA", false},
    {"CO", "Colombia", "SA", false},
    {"EC", "Ecuador", "SA", false},
    {"FK", "Falkland Islands", "SA", false},
    {"GF", "French Guiana", "SA", true},
    {"GY", "Guyana", "SA", false},
    {"PY", "Paraguay", "SA", false},
    {"PE", "Peru", "SA", false},
    {"SR", "Suriname", "SA", false},
    {"UY", "Uruguay", "SA", false},
    {"VE", "Venezuela", "SA", false},
};

// These use the same struct as the countries so that one conversion serves both. Their codes are
// lower-case words instead of two capital letters, and they are compared exactly, so "Private" in
// a stored text would not match "private". The missing continent is what sets them apart from the
// countries in countryRows().
const Row kSpecialNetworks[] = {
    {"loopback", "Loopback", "", false},
    {"private", "Private Networks", "", false},
    {"unknown", "Unknown", "", false},
};

// Looks the code up in a short list, exactly and with regard to case: "EU" gives "Europe", "eu"
// gives nothing. An unknown code is no error but yields a null string, which is also what the
// special networks get as their continent name.
QString continentName(const QString& code)
{
    static const QPair<const char*, const char*> names[] = {
        {"AF", "Africa"}, {"AN", "Antarctica"}, {"AS", "Asia"},          {"EU", "Europe"},
        {"NA", "North America"}, {"OC", "Oceania"}, {"SA", "South America"},
    };
    for (const auto& entry : names) {
        // QLatin1String wraps the literal without copying it, so a comparison allocates nothing; a
        // QString is made only for the entry that matches.
        if (code == QLatin1String(entry.first))
            return QString::fromLatin1(entry.second);
    }
    return QString();
}

// Converts one constant row into the record that the rest of the program uses. Nothing is checked
// here: an unknown continent code or a flag image that does not exist goes through unnoticed.
Country toCountry(const Row& row)
{
    Country country;
    // The same for each row, since the table has its names in English only.
    country.language = QStringLiteral("en");
    country.continentCode = QString::fromLatin1(row.continent);
    // Reads the field set just before, so the continent code has to be assigned first.
    country.continentName = continentName(country.continentCode);
    country.code = QString::fromLatin1(row.code);
    // Names go beyond ASCII, unlike the codes. Read as Latin-1, the two UTF-8 bytes of the "Å" in
    // "Åland Islands" would turn into two wrong characters.
    country.name = QString::fromUtf8(row.name);
    country.inEU = row.inEU;
    // The ":/" prefix is a path in Qt's resource system, so the images are compiled into the
    // program. "DE" gives ":/flags/de.png" and "private" gives ":/flags/private.png". toLower()
    // returns a new string, so the code itself keeps its capitals.
    country.flagPath = QStringLiteral(":/flags/") + country.code.toLower() + QStringLiteral(".png");
    return country;
}

// The special networks go in first, then the countries in the order of their array. countryRows()
// keeps this order within a continent; the tree sorts its own copy again.
QList<Country> buildTable()
{
    QList<Country> table;
    // The sizes come from the arrays themselves, so the reservation follows when rows are added.
    // The cast is there because std::size() gives a size_t and the list counts in int.
    table.reserve(int(std::size(kSpecialNetworks) + std::size(kCountries)));
    for (const Row& row : kSpecialNetworks)
        table.append(toCountry(row));
    for (const Row& row : kCountries)
        table.append(toCountry(row));
    return table;
}

} // namespace

// Returns a reference to the one shared list, which callers may keep but cannot change through it.
const QList<Country>& countryTable()
{
    // A local static is built at the first call, and C++ makes other threads wait until that is
    // done. Its construction thus does not depend on the order in which other static objects are
    // set up.
    static const QList<Country> table = buildTable();
    return table;
}

// Copies the matching records into a new list that belongs to the caller, who may sort or change
// it without touching the shared table. A code that no row has gives an empty list.
QList<Country> countryRows(const QString& continentCode)
{
    QList<Country> rows;
    for (const Country& country : countryTable()) {
        // An exact comparison, except that Qt treats a null and an empty string as equal; a null
        // argument therefore selects the rows without a continent.
        if (country.continentCode == continentCode)
            rows.append(country);
    }
    return rows;
}

} // namespace veltrano::gui::security
