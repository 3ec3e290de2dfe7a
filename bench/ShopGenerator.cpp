// Fills an empty shop database with months or years of plausible business, written with bare prepared statements.
#include "ShopGenerator.h"

#include "BareStatement.h"

#include "data/Database.h"
#include "data/DatabaseSchema.h"
#include "sales/LinePricing.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Builds a whole trading history and writes it through prepared statements: master rows and
// opening stock first, then invoices in date order, and last the closing stock, customer balances
// and invoice series. Stock and debts are kept in memory while invoices are made, so the closing
// rows agree with the movements and bills already written. Random choices come from one seeded
// Dice, so adding, removing or moving a draw changes what is drawn after it. The fill takes row
// ids to count up from 1 in insertion order, which is why it needs empty tables.
constexpr int tiles = 1;
constexpr int marble = 2;
constexpr int granite = 3;
constexpr int kota = 4;

constexpr qint64 msPerDay = 86400000;
// The counter is open 09:30–20:00 in India: 04:00–14:30 UTC.
constexpr qint64 openingMs = 4 * 3600000;
// Ten and a half hours, which has to match the opening hours above: 10.5 × 3600000.
constexpr qint64 businessMsPerDay = 37800000;

struct CivilDate
{
    int year;
    unsigned month;
    unsigned day;
};

// Days since 1970-01-01 to a proleptic Gregorian date, without going through a time zone library:
// the generator formats a few million timestamps.
CivilDate civilFromDays(qint64 days)
{
    // Moves day 0 from 1970-01-01 to 0000-03-01. With years starting in March the leap day falls
    // at the end of a year, so month lengths follow one fixed pattern.
    days += 719468;
    // An era is 400 years, or 146097 days, after which the calendar repeats. The negative branch
    // makes the division round down, so dayOfEra stays within 0..146096.
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    // Takes the leap days out before dividing by 365. For 1970-01-01 dayOfEra is 135080, so
    // (135080 - 92 + 3 - 0) / 365 gives year 369 of era 4.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Five months counted from March last 153 days, which this straight-line formula relies on.
    // Day 306 of the year gives (1530 + 2) / 153 = 10, which is January, and the next line then
    // gives day 1.
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February belong to the previous March-based year, so they add one: 369 + 4 × 400
    // + 1 = 1970.
    return {int(yearOfEra + era * 400 + (month <= 2)), month, day};
}

// Text in a fixed buffer returned by value, so formatting allocates nothing. A Stamp has to
// outlive the use of its `text` pointer, which is why callers keep it in a local variable.
struct Stamp
{
    char text[32];
};

// Division that rounds down for negative values too; the divisor must be positive. With a day as
// divisor, -1 ms gives -1, the last day of 1969, where plain division would give 0.
qint64 floorDiv(qint64 value, qint64 divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// "2022-03-01T10:15:00.000Z": how sales keep their date.
Stamp isoStamp(qint64 ms)
{
    const qint64 days = floorDiv(ms, msPerDay);
    // Rounding the day down keeps this within 0..86399999, so the hours, minutes and seconds below
    // cannot turn negative.
    const qint64 inDay = ms - days * msPerDay;
    const CivilDate date = civilFromDays(days);
    Stamp stamp;
    std::snprintf(stamp.text, sizeof stamp.text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", date.year, date.month, date.day,
                  int(inDay / 3600000), int(inDay / 60000 % 60), int(inDay / 1000 % 60), int(inDay % 1000));
    return stamp;
}

// "2022-03-01 10:15:00": SQLite's CURRENT_TIMESTAMP, as the created_at columns hold it.
Stamp sqlStamp(qint64 ms)
{
    const qint64 days = floorDiv(ms, msPerDay);
    const qint64 inDay = ms - days * msPerDay;
    const CivilDate date = civilFromDays(days);
    Stamp stamp;
    std::snprintf(stamp.text, sizeof stamp.text, "%04d-%02u-%02u %02d:%02d:%02d", date.year, date.month, date.day,
                  int(inDay / 3600000), int(inDay / 60000 % 60), int(inDay / 1000 % 60));
    return stamp;
}

// "2022-03-01": payment and reminder dates.
Stamp dayStamp(qint64 ms)
{
    const CivilDate date = civilFromDays(floorDiv(ms, msPerDay));
    Stamp stamp;
    std::snprintf(stamp.text, sizeof stamp.text, "%04d-%02u-%02u", date.year, date.month, date.day);
    return stamp;
}

// Rounds to two decimals, so 123.456 becomes 123.46.
double paise(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

// The single source of chance for the generator. The same seed and the same sequence of calls
// repeat the same values, so a draw made conditionally shifts the values that follow it.
class Dice
{
public:
    explicit Dice(quint32 seed) : m_random(seed) {}
    // From 0 up to but not including 1, so chance(0) cannot succeed and chance(1) cannot fail.
    double uniform() { return m_random.generateDouble(); }
    // lowest..highest, both included
    int between(int lowest, int highest) { return lowest + int(m_random.bounded(quint32(highest - lowest + 1))); }
    bool chance(double probability) { return uniform() < probability; }
    template<typename Item, std::size_t count>
    const Item &pick(const Item (&items)[count])
    {
        // Entries are equally likely, so a list gives an item more weight by repeating it, as
        // counterMethods does.
        return items[m_random.bounded(quint32(count))];
    }
    // Index into a list of n where the first items come up far more often: a few designs sell
    // most of the boxes.
    int popular(int n) { return std::min(n - 1, int(std::pow(uniform(), 2.2) * n)); }
    // A choice by weights.
    template<std::size_t count>
    int weighted(const std::array<int, count> &weights)
    {
        // The weights need a positive sum but not a sum of 100. With {80, 8, 7, 5} a roll of 85
        // passes the first entry, becomes 5, and falls below 8, so the answer is index 1.
        int total = 0;
        for (int weight : weights)
            total += weight;
        int roll = int(m_random.bounded(quint32(total)));
        for (std::size_t index = 0; index < count; ++index) {
            if (roll < weights[index])
                return int(index);
            roll -= weights[index];
        }
        return int(count) - 1;
    }
    template<typename Item>
    void shuffle(std::vector<Item> &items)
    {
        // A Fisher-Yates shuffle: working from the back, each place swaps with a random place at
        // or before it. A list of one item or none draws nothing.
        for (std::size_t index = items.size(); index > 1; --index)
            std::swap(items[index - 1], items[m_random.bounded(quint32(index))]);
    }

private:
    QRandomGenerator m_random;
};

// What the invoice loop needs to know of a product, held in memory so that lines are priced and
// stocked without queries. `godowns` stays empty for marble and granite, which therefore get no
// stock rows and no movements.
struct ProductInfo
{
    int category = tiles;
    double price = 0;
    double pieceLength = 0; // Kota: inches
    double pieceWidth = 0;
    std::vector<int> godowns; // where it is stocked, the first one receiving deliveries
};

// Quantity is positive here; the sign is turned when the movement is recorded.
struct Deduction
{
    int godown;
    double quantity;
};

// One invoice line, worked out in full before anything of the invoice is written, because the sale
// row holds the totals and its id is needed by the item rows. Optional fields left empty and a
// null cuttingType are stored as NULL.
struct PlannedLine
{
    int productId = 0;
    double quantity = 0;
    double unitPrice = 0;
    double total = 0;
    bool measured = false;
    // Set for Kota, where a line has one piece size. Marble and granite lines can mix sizes, so
    // theirs are found in slabSizes alone.
    std::optional<double> length;
    std::optional<double> width;
    std::optional<double> area;
    double wastagePercent = 0;
    double polishingCharge = 0;
    double edgeCuttingCharge = 0;
    const char *cuttingType = nullptr;
    QByteArray slabSizes; // null when the line has none
    std::vector<Deduction> deductions;
};

// Stock that ensure() brought in for the invoice being built. It is already in the stock array,
// and its history row is written just before the sale.
struct Delivery
{
    int productId;
    int godown;
    double quantity;
};

const char *const tileSizes[] = {"600x600 mm", "600x1200 mm", "800x800 mm",  "800x1600 mm",
                                 "300x600 mm", "300x450 mm",  "200x1200 mm", "1200x1800 mm"};
// Runs parallel to tileSizes and is read with the same index: entry 1 pairs 600x1200 mm with 2
// tiles per box. A new size needs an entry in both lists at the same place.
const int tilesPerBox[] = {4, 2, 3, 2, 8, 10, 5, 1};
const char *const tileFinishes[] = {"Glossy", "Matt", "Satin", "Carving", "Rustic", "Wooden", "High Gloss", "Sugar"};
const char *const marbleNames[] = {"Makrana White", "Rajnagar",       "Ambaji White", "Katni Beige",
                                   "Udaipur Green", "Banswara White", "Onyx",         "Statuario"};
const char *const graniteNames[] = {"Black Galaxy",    "Tan Brown",     "Absolute Black", "Jet Black",
                                    "Rajasthan Black", "Kashmir White", "Steel Grey",     "Imperial Red"};
const char *const kotaNames[] = {"Kota Blue", "Kota Brown", "Kota Green"};
const int kotaSizes[][2] = {{24, 24}, {24, 36}, {18, 18}, {30, 30}, {24, 18}};
const char *const tileMakers[] = {"Sunrise", "Morbi Star", "Orbit",  "Navkar",       "Lumex",   "Sonara Vitrified",
                                  "Crystal", "Sigma",      "Regal",  "Aura",         "Vento",   "Zenith",
                                  "Prism",   "Silica",     "Galaxy", "Ocean",        "Royal",   "Swastik",
                                  "Omkar",   "Shree Ram",  "Simora", "Varsha Vitro", "Century", "Apex",
                                  "Elite",   "Nova",       "Pearl",  "Titan",        "Vision",  "Quarto Vitro"};
const char *const stoneHouses[] = {
    "Rajnagar Marbles",     "Makrana Stone House", "Kishangarh Marble Co", "Ambaji Marbles",     "South Granites",
    "Jalore Granite Works", "Deccan Stones",       "Ramganj Kota Stone",   "Kota Stone Traders", "Chambal Stones"};
// The length of this list is the largest number of godowns that generate() accepts.
const char *const godownNames[] = {"Main Godown",   "Station Road", "GIDC Shed 12",   "Highway Yard",
                                   "Naroda Godown", "Vatva Shed",   "Changodar Yard", "Shop Back Room"};
const char *const firstNames[] = {"Ramesh", "Suresh", "Mahesh", "Jignesh", "Hitesh", "Kalpesh", "Bhavesh", "Nilesh",
                                  "Amit",   "Rajesh", "Dinesh", "Paresh",  "Mukesh", "Vipul",   "Ketan",   "Chirag",
                                  "Harsh",  "Pooja",  "Priya",  "Neha",    "Komal",  "Hetal",   "Nisha",   "Rekha",
                                  "Sonal",  "Anil",   "Sanjay", "Vijay",   "Ajay",   "Manoj",   "Arvind",  "Prakash",
                                  "Yogesh", "Bharat", "Dilip",  "Girish",  "Jayesh", "Kiran",   "Lalit",   "Mehul"};
const char *const surnames[] = {"Patel",   "Shah",   "Mehta", "Desai",   "Joshi",     "Trivedi", "Parmar", "Chauhan",
                                "Solanki", "Rathod", "Modi",  "Panchal", "Prajapati", "Thakkar", "Soni",   "Vyas",
                                "Bhatt",   "Pandya", "Raval", "Gohil",   "Sharma",    "Verma",   "Gupta",  "Agarwal",
                                "Jain",    "Kumar",  "Singh", "Yadav",   "Mishra",    "Tiwari"};
const char *const firmKinds[] = {"Builders", "Constructions", "Interiors", "Developers", "Infra", "Contractors"};
const char *const areas[] = {"Bopal",     "Satellite", "Maninagar", "Naranpura", "Gota",        "Chandkheda",
                             "Vastrapur", "Thaltej",   "Nikol",     "Sanand",    "Gandhinagar", "Kalol"};
const char *const cuttingTypes[] = {"Straight Cut", "Bevel Edge", "Bullnose", "Mirror Polish"};
// Repeats set the odds: of eleven entries four are cash, three UPI, two bank transfer, and card
// and cheque have one each.
const char *const counterMethods[] = {"CASH", "CASH", "CASH",   "CASH",          "UPI",          "UPI",
                                      "UPI",  "CARD", "CHEQUE", "BANK_TRANSFER", "BANK_TRANSFER"};

// The script a name is written in.
enum class Script { latin, gujarati, devanagari };

// The same kinds of names in Gujarati and Hindi script, for shops whose names are mixed.
const char *const gujaratiTileMakers[] = {"શ્રી રામ સિરામિક", "ઓમકાર સિરામિક", "નવકાર વિટ્રીફાઇડ", "સ્વસ્તિક ટાઇલ્સ"};
const char *const hindiTileMakers[] = {"स्वस्तिक सिरेमिक्स", "श्री राम टाइल्स", "ओम विट्रीफाइड", "सूर्या सिरेमिक"};
const char *const marbleHouses[] = {"Rajnagar Marbles", "Kishangarh Marble Co", "Ambaji Marbles"};
const char *const gujaratiMarbleHouses[] = {"અંબાજી માર્બલ્સ", "મકરાણા સ્ટોન હાઉસ"};
const char *const hindiMarbleHouses[] = {"किशनगढ़ मार्बल कंपनी", "राजनगर मार्बल्स"};
const char *const graniteHouses[] = {"South Granites", "Jalore Granite Works", "Deccan Stones"};
const char *const gujaratiGraniteHouses[] = {"જાલોર ગ્રેનાઇટ વર્ક્સ", "સાઉથ ગ્રેનાઇટ્સ"};
const char *const hindiGraniteHouses[] = {"दक्कन स्टोन्स", "जालोर ग्रेनाइट वर्क्स"};
const char *const kotaHouses[] = {"Ramganj Kota Stone", "Kota Stone Traders", "Chambal Stones"};
const char *const gujaratiKotaHouses[] = {"કોટા સ્ટોન ટ્રેડર્સ", "ચંબલ સ્ટોન્સ"};
const char *const hindiKotaHouses[] = {"रामगंज कोटा स्टोन", "चंबल स्टोन्स"};
// Indexed by godown position just like godownNames, against whose length the shop size is checked,
// so the two lists must stay equally long.
const char *const mixedGodownNames[] = {"Main Godown",  "ગોડાઉન 2",   "गोदाम 3",     "Highway Yard",
                                        "નરોડા ગોડાઉન", "Vatva Shed", "चांगोदर यार्ड", "Shop Back Room"};
const char *const gujaratiFinishes[] = {"ગ્લોસી", "મેટ", "સાટિન", "કાર્વિંગ", "રસ્ટિક", "વુડન", "હાઇ ગ્લોસ", "સુગર"};
const char *const hindiFinishes[] = {"ग्लॉसी", "मैट", "साटिन", "कार्विंग", "रस्टिक", "वुडन", "हाई ग्लॉस", "शुगर"};
const char *const gujaratiMarbleNames[] = {"મકરાણા વ્હાઇટ", "રાજનગર",        "અંબાજી વ્હાઇટ", "કટની બેજ",
                                           "ઉદયપુર ગ્રીન",   "બાંસવાડા વ્હાઇટ", "ઓનિક્સ",       "સ્ટેચ્યુઆરિયો"};
const char *const hindiMarbleNames[] = {"मकराना सफ़ेद", "राजनगर",        "अंबाजी व्हाइट", "कटनी बेज",
                                        "उदयपुर ग्रीन", "बांसवाड़ा व्हाइट", "ओनिक्स",       "स्टैचुआरियो"};
const char *const gujaratiGraniteNames[] = {"બ્લેક ગેલેક્સી",   "ટેન બ્રાઉન",     "એબ્સોલ્યુટ બ્લેક", "જેટ બ્લેક",
                                            "રાજસ્થાન બ્લેક", "કાશ્મીર વ્હાઇટ", "સ્ટીલ ગ્રે",     "ઇમ્પીરિયલ રેડ"};
const char *const hindiGraniteNames[] = {"ब्लैक गैलेक्सी",   "टैन ब्राउन",    "एब्सोल्यूट ब्लैक", "जेट ब्लैक",
                                         "राजस्थान ब्लैक", "कश्मीर व्हाइट", "स्टील ग्रे",     "इम्पीरियल रेड"};
const char *const gujaratiKotaNames[] = {"કોટા બ્લુ", "કોટા બ્રાઉન", "કોટા ગ્રીન"};
const char *const hindiKotaNames[] = {"कोटा ब्लू", "कोटा ब्राउन", "कोटा ग्रीन"};
const char *const gujaratiFirstNames[] = {"રમેશભાઈ", "સુરેશભાઈ", "મહેશભાઈ", "જીગ્નેશ", "હિતેશ", "કલ્પેશ", "ભાવેશ",     "નિલેશ",
                                          "કેતન",    "ચિરાગ",  "હેતલ",    "પૂજા",   "કોમલ", "સોનલ", "દિલીપભાઈ", "ગિરીશ"};
const char *const gujaratiSurnames[] = {"પટેલ",   "શાહ",   "મહેતા",  "દેસાઈ", "જોશી", "ત્રિવેદી",  "પરમાર",
                                        "ચૌહાણ", "સોલંકી", "રાઠોડ", "પંચાલ", "ઠક્કર", "પ્રજાપતિ", "સોની"};
const char *const hindiFirstNames[] = {"सुरेश",  "रमेश",   "राजेश", "अमित", "संजय",   "विजय", "अजय",
                                       "मनोज", "प्रकाश", "अनिल", "पूजा",  "प्रिया", "नेहा",  "रेखा"};
const char *const hindiSurnames[] = {"शर्मा", "वर्मा",  "गुप्ता",   "अग्रवाल", "जैन",   "सिंह",
                                     "यादव", "मिश्रा", "तिवारी", "कुमार",   "चौधरी"};
const char *const gujaratiFirmKinds[] = {"બિલ્ડર્સ", "કન્સ્ટ્રક્શન", "ઇન્ટિરિયર્સ", "ડેવલપર્સ", "ઇન્ફ્રા", "કોન્ટ્રાક્ટર્સ"};
const char *const hindiFirmKinds[] = {"बिल्डर्स", "कंस्ट्रक्शन", "इंटीरियर्स", "डेवलपर्स", "इंफ्रा", "कॉन्ट्रैक्टर्स"};
const char *const gujaratiAreas[] = {"બોપલ",    "સેટેલાઇટ", "મણિનગર", "નારણપુરા", "ગોતા",    "ચાંદખેડા",
                                     "વસ્ત્રાપુર", "થલતેજ",   "નિકોલ",  "સાણંદ",    "ગાંધીનગર", "કલોલ"};
const char *const hindiAreas[] = {"बोपल",    "सैटेलाइट", "मणिनगर", "नारणपुरा", "गोता",    "चांदखेड़ा",
                                  "वस्त्रापुर", "थलतेज",   "निकोल",  "साणंद",    "गांधीनगर", "कलोल"};

// One of the three lists, by script.
template<std::size_t latinCount, std::size_t gujaratiCount, std::size_t devanagariCount>
const char *pickIn(Dice &dice, Script script, const char *const (&latin)[latinCount],
                   const char *const (&gujarati)[gujaratiCount], const char *const (&devanagari)[devanagariCount])
{
    // Makes one draw whichever script is asked for, and the lists may differ in length because
    // each brings its own count.
    switch (script) {
    case Script::gujarati: return dice.pick(gujarati);
    case Script::devanagari: return dice.pick(devanagari);
    default: return dice.pick(latin);
    }
}

// The n-th of a list of names, by script: distinct for every n below the list's length.
template<std::size_t latinCount, std::size_t gujaratiCount, std::size_t devanagariCount>
const char *nthIn(int n, Script script, const char *const (&latin)[latinCount],
                  const char *const (&gujarati)[gujaratiCount], const char *const (&devanagari)[devanagariCount])
{
    // Makes no draw. The remainder keeps the index inside the list, so names repeat from the start
    // once n reaches its length; n must not be negative.
    switch (script) {
    case Script::gujarati: return gujarati[std::size_t(n) % gujaratiCount];
    case Script::devanagari: return devanagari[std::size_t(n) % devanagariCount];
    default: return latin[std::size_t(n) % latinCount];
    }
}

} // namespace

ShopSize ShopSize::demo()
{
    // These numbers must pass the range check in generate(): with mixed scripts at most 20
    // companies, and at least ten invoices for each slow payer bill, here 320 against 60.
    ShopSize size;
    size.companies = 12;
    size.godowns = 4;
    size.products = 300;
    size.customers = 36;
    size.invoices = 320;
    size.months = 6;
    size.unpaidDays = 45;
    size.slowPayerBills = 6;
    size.mixedScripts = true;
    return size;
}

// Just stores its arguments. The size is checked, and the end cut to a whole day, when generate()
// runs.
ShopGenerator::ShopGenerator(ShopSize size, QDateTime end, quint32 seed)
    : m_size(size), m_end(std::move(end)), m_seed(seed)
{}

ShopCounts ShopGenerator::generate()
{
    // Mixed-script company names come from short lists, distinct only up to twenty companies.
    if (m_size.godowns > int(std::size(godownNames)) || m_size.invoices < 10 * m_size.slowPayerBills
        || m_size.customers < 20 || m_size.companies < 8 || m_size.products < 100 || m_size.months < 1
        || (m_size.mixedScripts && m_size.companies > 20)) {
        // Thrown before the database is touched, so a refused size leaves it as it was.
        throw std::invalid_argument("shop size out of the generator's range");
    }
    Dice dice(m_seed);
    // The script of a name: English unless the shop mixes them, and then English in `latinPercent`
    // of the names, the rest shared between Gujarati and Hindi. Draws nothing for an English-only
    // shop, so its names do not change with the option.
    const auto scriptFor = [&](int latinPercent) {
        if (!m_size.mixedScripts)
            return Script::latin;
        const int roll = dice.between(1, 100);
        if (roll <= latinPercent)
            return Script::latin;
        // The part that is not English is halved: with 50 percent English, rolls 51 to 75 give
        // Gujarati and 76 to 100 Hindi. With 70 the ranges are 71 to 85 and 86 to 100.
        return roll <= latinPercent + (100 - latinPercent) / 2 ? Script::gujarati : Script::devanagari;
    };
    ShopCounts counts;
    sqlite3 *database = databaseConnection().handle();

    // A large page cache only while generating: the random-order index inserts would otherwise
    // go to the file for every other row. The application's own setting is put back afterwards.
    qint64 cacheSize = -2000;
    {
        // The inner block ends the query before the setting is changed. The value read is kept in
        // its own form, negative for KiB and positive for pages, so it can be written back as it
        // is.
        BareStatement current(database, "PRAGMA cache_size");
        if (current.next())
            cacheSize = current.integer(0);
    }
    // A negative cache size counts KiB, so this allows 512 MiB.
    bareExecute(database, "PRAGMA cache_size = -524288");
    bareExecute(database, "PRAGMA foreign_keys = OFF");
    // The big tables are filled without their secondary indexes, which the schema routine builds
    // afterwards from sorted rows: far quicker than keeping them up to date row by row.
    {
        // Names are collected first and dropped afterwards, so the schema is not changed while the
        // query is still reading it.
        std::vector<QByteArray> indexes;
        // Indexes without SQL text are those SQLite made itself for UNIQUE and PRIMARY KEY
        // constraints. They cannot be dropped and are left in place.
        BareStatement query(database, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                                      "AND tbl_name IN ('sales', 'sale_items', 'sale_item_stock_deductions', "
                                      "'stock_transactions', 'payments')");
        while (query.next())
            indexes.push_back(query.text(0).toUtf8());
        for (const QByteArray &index : indexes)
            bareExecute(database, QByteArray("DROP INDEX \"" + index + "\"").constData());
    }

    // Cut down to midnight UTC, so the history ends with the last full day before the given time.
    const qint64 endMs = floorDiv(m_end.toMSecsSinceEpoch(), msPerDay) * msPerDay;
    // A month counts as 30.4375 days. Dividing before multiplying by msPerDay keeps whole days: 6
    // months give 1826250 / 10000 = 182 days, so the start falls on midnight as well.
    const qint64 startMs = endMs - qint64(m_size.months) * 304375 / 10000 * msPerDay;
    const qint64 recentMs = qint64(m_size.unpaidDays) * msPerDay;
    const qint64 businessDays = (endMs - startMs) / msPerDay;
    // Master rows are dated 30 days before the first day of sales, ahead of the opening stock and
    // of the bills that refer to them.
    const Stamp openingDay = sqlStamp(startMs - 30 * msPerDay);

    // The statements are prepared once and run again for each row. Values are bound by position,
    // so the arguments of a run() call have to follow the order of the question marks.
    BareStatement insertCompany(database, "INSERT INTO companies (name, created_at, updated_at) VALUES (?, ?, ?)");
    BareStatement insertGodown(database,
                               "INSERT INTO godowns (name, location, created_at, updated_at) VALUES (?, ?, ?, ?)");
    BareStatement insertProduct(database,
                                "INSERT INTO products (design_no, size, quantity_per_box, company_id, category_id, "
                                "price, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Balances start at 0 and are set at the end, once the debts from the invoices are known.
    BareStatement insertCustomer(database,
                                 "INSERT INTO customers (name, phone, address, balance, created_at, updated_at) "
                                 "VALUES (?, ?, ?, 0, ?, ?)");
    BareStatement insertMovement(database,
                                 "INSERT INTO stock_transactions (product_id, godown_id, quantity, transaction_type, "
                                 "reference_type, reference_id, notes, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    BareStatement insertSale(database,
                             "INSERT INTO sales (invoice_number, customer_id, sale_date, reminder_date, subtotal, "
                             "discount, tax, total, paid, balance, payment_status, created_at, updated_at, reference) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Discount and tax are 0 on the lines because the generator applies both to the bill as a
    // whole.
    BareStatement insertItem(database,
                             "INSERT INTO sale_items (sale_id, product_id, quantity, unit_price, discount, tax, total, "
                             "unit_type, length, width, area, wastage_percent, polishing_charge, edge_cutting_charge, "
                             "cutting_type, slab_sizes) VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    BareStatement insertDeduction(database, "INSERT INTO sale_item_stock_deductions (sale_item_id, product_id, "
                                            "godown_id, quantity) VALUES (?, ?, ?, ?)");
    BareStatement insertPayment(database, "INSERT INTO payments (sale_id, customer_id, amount, payment_date, "
                                          "payment_method, notes, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    BareStatement insertStock(database,
                              "INSERT INTO stock (product_id, godown_id, quantity, updated_at) VALUES (?, ?, ?, ?)");
    BareStatement setBalance(database, "UPDATE customers SET balance = ? WHERE id = ?");

    // Without an open transaction SQLite would commit after each insert, which is far slower.
    bareExecute(database, "BEGIN");

    // Companies: tile makers first, then the stone houses, in proportion to what the shop sells.
    const int stoneCompanies = std::max(4, m_size.companies / 4);
    const int tileCompanies = m_size.companies - stoneCompanies;
    // Row ids of the first supplier of each kind. Twelve companies give 4 stone houses and 8 tile
    // makers, so marble starts at 9, granite at 10 and Kota at 11. At least four stone houses are
    // needed for the shares of 4/10 and 3/10 to come to one or more.
    const int marbleFirst = tileCompanies + 1;
    const int graniteFirst = marbleFirst + stoneCompanies * 4 / 10;
    const int kotaFirst = graniteFirst + stoneCompanies * 3 / 10;
    // Mixed-script names by position, so that no two companies share one: every third stone house
    // of a kind in each script, and among the tile makers one in five in Gujarati and one in Hindi.
    const auto mixedCompanyName = [&](int company) -> QByteArray {
        // Loop positions count from 0 and row ids from 1; the boundaries above are row ids.
        const int id = company + 1;
        if (company < tileCompanies) {
            const Script script = company % 5 == 3   ? Script::gujarati
                                  : company % 5 == 4 ? Script::devanagari
                                                     : Script::latin;
            if (script == Script::latin)
                return QByteArray(tileMakers[company % std::size(tileMakers)]) + " Ceramics";
            // Companies 3, 8 and 13 are the Gujarati ones, and dividing by 5 turns them into
            // entries 0, 1 and 2 of their list, with no gaps and no repeats.
            return nthIn(company / 5, script, tileMakers, gujaratiTileMakers, hindiTileMakers);
        }
        const int first = id < graniteFirst ? marbleFirst : id < kotaFirst ? graniteFirst : kotaFirst;
        const int inKind = id - first;
        // Script goes round by remainder and the name by quotient, so houses 0, 1 and 2 of a kind
        // take the first name of each script and house 3 the second English one.
        const Script script = inKind % 3 == 0 ? Script::latin : inKind % 3 == 1 ? Script::gujarati : Script::devanagari;
        if (first == marbleFirst)
            return nthIn(inKind / 3, script, marbleHouses, gujaratiMarbleHouses, hindiMarbleHouses);
        if (first == graniteFirst)
            return nthIn(inKind / 3, script, graniteHouses, gujaratiGraniteHouses, hindiGraniteHouses);
        return nthIn(inKind / 3, script, kotaHouses, gujaratiKotaHouses, hindiKotaHouses);
    };
    for (int company = 0; company < m_size.companies; ++company) {
        if (m_size.mixedScripts) {
            insertCompany.run(mixedCompanyName(company), openingDay.text, openingDay.text);
            continue;
        }
        char name[64];
        // Tile makers past the thirtieth start the list again with " II" added, so company 30 is
        // "Sunrise Ceramics II".
        if (company < tileCompanies)
            std::snprintf(name, sizeof name, "%s Ceramics%s", tileMakers[company % std::size(tileMakers)],
                          company >= int(std::size(tileMakers)) ? " II" : "");
        else
            std::snprintf(name, sizeof name, "%s", stoneHouses[(company - tileCompanies) % std::size(stoneHouses)]);
        // Replaces the name once the list of stone houses has run out. For a tile maker the
        // difference is negative, so its name stays.
        if (company - tileCompanies >= int(std::size(stoneHouses)))
            std::snprintf(name, sizeof name, "Stone House %d", company);
        insertCompany.run(name, openingDay.text, openingDay.text);
    }
    for (int godown = 0; godown < m_size.godowns; ++godown) {
        insertGodown.run((m_size.mixedScripts ? mixedGodownNames : godownNames)[godown],
                         pickIn(dice, scriptFor(50), areas, gujaratiAreas, hindiAreas), openingDay.text,
                         openingDay.text);
    }

    // The stone houses split into marble, granite and Kota suppliers.
    const auto companyFor = [&](int category) {
        // Returns a company row id. Both ends of the ranges are included, hence the -1 before the
        // next kind begins.
        switch (category) {
        case marble: return dice.between(marbleFirst, graniteFirst - 1);
        case granite: return dice.between(graniteFirst, kotaFirst - 1);
        case kota: return dice.between(kotaFirst, m_size.companies);
        default: return dice.between(1, tileCompanies);
        }
    };

    // Slot 0 is unused so that a product's row id is its index; owed is sized the same way for
    // customers.
    std::vector<ProductInfo> products(m_size.products + 1);
    // Indexed by category id from 1 to 4, with slot 0 left empty.
    std::array<std::vector<int>, 5> byCategory;
    for (int id = 1; id <= m_size.products; ++id) {
        ProductInfo &product = products[id];
        // The weights stand in the order of the category ids, so 80 in 100 products are tiles.
        product.category = 1 + dice.weighted(std::array<int, 4>{80, 8, 7, 5});
        const Script script = scriptFor(70);
        char designNo[96];
        // Stays null for marble and granite, which stores NULL: their sizes belong to the slabs on
        // a bill.
        QByteArray size;
        int perBox = 1;
        switch (product.category) {
        case tiles: {
            const int kind = dice.between(0, int(std::size(tileSizes)) - 1);
            // The number stays within 1000..9999, and repeats after 9000 products.
            std::snprintf(designNo, sizeof designNo, "%04d %s", 1000 + id % 9000,
                          pickIn(dice, script, tileFinishes, gujaratiFinishes, hindiFinishes));
            size = tileSizes[kind];
            perBox = tilesPerBox[kind];
            // Drawn as whole paise and then divided, which gives prices from 350.00 to 2800.00
            // with two decimals.
            product.price = dice.between(35000, 280000) / 100.0;
            break;
        }
        case marble:
            std::snprintf(designNo, sizeof designNo, "%s %d",
                          pickIn(dice, script, marbleNames, gujaratiMarbleNames, hindiMarbleNames), id);
            product.price = dice.between(9000, 65000) / 100.0;
            break;
        case granite:
            std::snprintf(designNo, sizeof designNo, "%s %d",
                          pickIn(dice, script, graniteNames, gujaratiGraniteNames, hindiGraniteNames), id);
            product.price = dice.between(7000, 32000) / 100.0;
            break;
        default: {
            const auto &piece = dice.pick(kotaSizes);
            std::snprintf(designNo, sizeof designNo, "%s %d",
                          pickIn(dice, script, kotaNames, gujaratiKotaNames, hindiKotaNames), id);
            size = QByteArray::number(piece[0]) + 'x' + QByteArray::number(piece[1]);
            // Kept beside the size text because the invoice lines compute their area from these
            // numbers.
            product.pieceLength = piece[0];
            product.pieceWidth = piece[1];
            product.price = dice.between(2200, 6500) / 100.0;
            break;
        }
        }
        // The id the database gives this row is not read back; it is taken to equal the loop's
        // `id`, which stock, lines and movements then use.
        insertProduct.run(designNo, size, perBox, companyFor(product.category), product.category, product.price,
                          openingDay.text, openingDay.text);
        byCategory[product.category].push_back(id);
    }
    // popular() favours the front of a list. Shuffling puts random products there instead of those
    // inserted first.
    for (std::vector<int> &list : byCategory)
        dice.shuffle(list);

    const int contractors = std::max(2, m_size.customers / 20);
    // A contractor in shops of every accepted size. With 36 customers there are max(2, 36 / 20) =
    // 2 contractors, so customer 2 is the slow payer; larger shops use customer 37 once they have
    // that many contractors.
    const qint64 slowPayer = std::min<qint64>(37, contractors);
    counts.slowPayerId = slowPayer;
    // The lowest ids get firm names and the rest personal ones. The invoice loop depends on this
    // split when it draws a contractor by id.
    for (int id = 1; id <= m_size.customers; ++id) {
        const Script script = scriptFor(50);
        char name[160];
        if (id <= contractors) {
            // Drawn into a variable first, because C++ does not fix the order in which the
            // arguments of one call are evaluated, and the order of draws decides the names.
            const char *surname = pickIn(dice, script, surnames, gujaratiSurnames, hindiSurnames);
            std::snprintf(name, sizeof name, "%s %s", surname,
                          pickIn(dice, script, firmKinds, gujaratiFirmKinds, hindiFirmKinds));
        } else {
            const char *first = pickIn(dice, script, firstNames, gujaratiFirstNames, hindiFirstNames);
            std::snprintf(name, sizeof name, "%s %s", first,
                          pickIn(dice, script, surnames, gujaratiSurnames, hindiSurnames));
        }
        char phone[16];
        // The step per id keeps the numbers distinct, and they stay at ten digits for more than a
        // million customers.
        std::snprintf(phone, sizeof phone, "9%09lld", 824000000LL + qint64(id) * 131);
        insertCustomer.run(name, phone, pickIn(dice, script, areas, gujaratiAreas, hindiAreas), openingDay.text,
                           openingDay.text);
    }

    // Opening stock of everything that is counted, a few days before the first invoice.
    std::vector<double> stock(std::size_t(m_size.products + 1) * m_size.godowns, 0.0);
    // One flat array, product by product, with godown ids counting from 1. With 4 godowns, product
    // 3 in godown 2 is at 3 × 4 + 1 = 13. It returns a reference, so callers change the stock
    // through it.
    const auto stockAt = [&](int productId, int godown) -> double & {
        return stock[std::size_t(productId) * m_size.godowns + (godown - 1)];
    };
    // Writes and counts a history row but leaves the stock array alone. The caller has to change
    // stockAt() by the same signed quantity, or the closing stock will differ from the history.
    const auto recordMovement = [&](int productId, int godown, double quantity, const char *type,
                                    const char *referenceType, std::optional<qint64> referenceId, const char *notes,
                                    const char *when) {
        insertMovement.run(productId, godown, quantity, type, referenceType, referenceId, notes, when);
        ++counts.stockMovements;
    };
    const Stamp openingStock = sqlStamp(startMs - 5 * msPerDay);
    for (int id = 1; id <= m_size.products; ++id) {
        ProductInfo &product = products[id];
        if (product.category != tiles && product.category != kota)
            continue;
        const int held = product.category == tiles ? dice.between(1, 3) : dice.between(1, 2);
        // Draws again until the godowns are distinct. The first one drawn is the front of the
        // list, where allocate() sends a delivery when the whole shop is short.
        while (int(product.godowns.size()) < held) {
            const int godown = dice.between(1, m_size.godowns);
            if (std::find(product.godowns.begin(), product.godowns.end(), godown) == product.godowns.end())
                product.godowns.push_back(godown);
        }
        for (int godown : product.godowns) {
            // Full tens: 50 to 400 for tiles and 100 to 800 for Kota.
            const double quantity =
                product.category == tiles ? 10.0 * dice.between(5, 40) : 10.0 * dice.between(10, 80);
            stockAt(id, godown) += quantity;
            recordMovement(id, godown, quantity, "IN", nullptr, std::nullopt, "Opening stock", openingStock.text);
        }
    }
    bareExecute(database, "COMMIT");

    // Walk-in numbers are drawn like the counter draws them: five random digits, never reused.
    std::vector<int> walkInNumbers(90000);
    // Numbers run from 10000 to 99999, so each has five digits. Shuffling the full list gives
    // random numbers without checking for duplicates.
    for (int index = 0; index < 90000; ++index)
        walkInNumbers[index] = 10000 + index;
    dice.shuffle(walkInNumbers);
    // Position of the next unused number. When the list is used up, the invoice loop stops making
    // walk-in sales.
    std::size_t nextWalkIn = 0;

    // Spreads the slow payer's open bills over about the last tenth of the invoices. With 320
    // invoices and 6 bills the step is 320 / 10 / 6 = 5, the region 30 and its start 290, so the
    // bills are invoices 294, 299 and so on up to 319. Before that the same customer buys on every
    // 50th invoice.
    const int slowStep = std::max(1, m_size.invoices / 10 / m_size.slowPayerBills);
    const int slowRegion = slowStep * m_size.slowPayerBills;
    const int slowRegionStart = m_size.invoices - slowRegion;
    const int slowEarlierStep = slowStep * 10;

    // Unpaid amount by customer id, added up over the bills and written as the balance at the end.
    std::vector<double> owed(m_size.customers + 1, 0.0);
    std::vector<Delivery> deliveries;
    std::vector<PlannedLine> lines;
    qint64 customerInvoices = 0;
    // Opening hours of the whole period divided evenly over the invoices. For 182 days and 320
    // invoices this is 21498750 ms, close to six business hours from one to the next.
    const double businessStep = double(businessDays) * double(businessMsPerDay) / m_size.invoices;

    // Takes stock from a godown, bringing in a delivery first when the godown is short.
    const auto ensure = [&](int productId, int godown, double needed) {
        double &held = stockAt(productId, godown);
        // The small margin stops a rounding error from causing a delivery when the stock is just
        // enough.
        if (held + 1e-9 >= needed)
            return;
        // Covers the shortage plus 100 to 600 more, rounded up to a full ten. Needing 40 with 15
        // held and a draw of 203 gives 228, so 230 arrive and 245 are held. The quantity needed is
        // not taken off here; allocate() does that.
        const double quantity = 10.0 * std::ceil((needed - held + dice.between(100, 600)) / 10.0);
        held += quantity;
        deliveries.push_back({productId, godown, quantity});
    };
    // Decides which godowns a line is taken from and lowers their stock. `out` must be empty on
    // entry, because the last loop deducts whatever it holds. The product needs at least one
    // godown, so this is called for tiles and Kota only.
    const auto allocate = [&](int productId, double needed, std::vector<Deduction> &out) {
        const ProductInfo &product = products[productId];
        if (dice.chance(0.5)) {
            // Picked by the user in the quantity picker: one godown, or two when one is not enough.
            if (product.godowns.size() >= 2 && needed >= 2 && dice.chance(0.3)) {
                // The larger half goes to the first godown, so 7 splits into 4 and 3. A minimum of
                // 2 keeps both parts above zero.
                const double first = std::ceil(needed / 2);
                const int a = product.godowns[0];
                // Chosen from the godowns after the first, so the two cannot be the same.
                const int b = product.godowns[1 + dice.between(0, int(product.godowns.size()) - 2)];
                ensure(productId, a, first);
                ensure(productId, b, needed - first);
                out.push_back({a, first});
                out.push_back({b, needed - first});
            } else {
                const int godown = product.godowns[dice.between(0, int(product.godowns.size()) - 1)];
                ensure(productId, godown, needed);
                out.push_back({godown, needed});
            }
        } else {
            // Left to the shop: the largest godown first, as the sales store takes it.
            double available = 0;
            for (int godown : product.godowns)
                available += stockAt(productId, godown);
            // Aims at the front godown's own stock plus what the shop lacks. With 5 in front, 12
            // in the shop and 20 needed, the target is 13, so the shortage passed on is 8.
            if (available + 1e-9 < needed)
                ensure(productId, product.godowns.front(),
                       stockAt(productId, product.godowns.front()) + needed - available);
            // Sorts a copy, since the order in the product itself says where deliveries go.
            std::vector<int> order = product.godowns;
            std::sort(order.begin(), order.end(), [&](int a, int b) {
                const double qa = stockAt(productId, a), qb = stockAt(productId, b);
                // Equal stock is settled by the lower id, so the order does not depend on how the
                // sort treats ties.
                return qa != qb ? qa > qb : a < b;
            });
            double remaining = needed;
            for (int godown : order) {
                if (remaining <= 1e-9)
                    break;
                const double take = std::min(stockAt(productId, godown), remaining);
                // A godown that ran out stays in the list, and would otherwise produce a deduction
                // of zero.
                if (take > 0) {
                    out.push_back({godown, take});
                    remaining -= take;
                }
            }
        }
        // The one place where sales lower the stock array. The matching negative movements are
        // written once the sale has its id.
        for (const Deduction &deduction : out)
            stockAt(productId, deduction.godown) -= deduction.quantity;
    };

    bareExecute(database, "BEGIN");
    for (int invoice = 0; invoice < m_size.invoices; ++invoice) {
        // Limits a transaction to 25000 invoices. Invoice 0 is left out because its transaction
        // has just begun.
        if (invoice > 0 && invoice % 25000 == 0) {
            bareExecute(database, "COMMIT");
            bareExecute(database, "BEGIN");
        }
        // Each invoice owns one slot of business time and lands between 0.1 and 0.9 of it. Slots
        // do not overlap, so dates rise with the invoice index, as the numbering and the stock
        // history need.
        const double position = (invoice + 0.5 + (dice.uniform() - 0.5) * 0.8) * businessStep;
        const qint64 businessMs = qint64(position);
        // Turns business time into calendar time by adding the closed hours back. A position of
        // 40000000 ms is one full business day plus 2200000 ms, which is 04:36:40 UTC on the
        // second day.
        const qint64 saleMs =
            startMs + businessMs / businessMsPerDay * msPerDay + openingMs + businessMs % businessMsPerDay;
        const bool recent = endMs - saleMs < recentMs;

        // Who buys: the slow payer on a fixed rhythm, else a walk-in, a contractor or anyone.
        qint64 customer = 0;
        bool slowPayerBill = false;
        if (invoice >= slowRegionStart && (invoice - slowRegionStart) % slowStep == slowStep - 1) {
            customer = slowPayer;
            slowPayerBill = true;
        } else if (invoice < slowRegionStart && invoice % slowEarlierStep == slowEarlierStep - 1) {
            // Earlier bills of the slow payer. They leave slowPayerBill false, so they come out as
            // paid below.
            customer = slowPayer;
        } else if (dice.chance(0.2) && nextWalkIn < walkInNumbers.size()) {
            customer = 0;
        } else {
            do {
                // Draws again when it hits the slow payer, whose bills come from the fixed rhythm
                // alone. The loop can end because there are at least two contractors.
                customer = dice.chance(0.35) ? dice.between(1, contractors) : dice.between(1, m_size.customers);
            } while (customer == slowPayer);
        }

        lines.clear();
        deliveries.clear();
        // One to ten lines, leaning to short bills: 51 in 100 have three lines or fewer.
        const int lineCount = 1 + dice.weighted(std::array<int, 10>{18, 18, 15, 12, 10, 8, 7, 5, 4, 3});
        double subtotal = 0;
        for (int index = 0; index < lineCount; ++index) {
            const int category = 1 + dice.weighted(std::array<int, 4>{78, 8, 7, 7});
            // A small catalogue may have nothing in a rarer category, and the line then becomes a
            // tile. That is why the branches below test product.category and not `category`.
            const std::vector<int> &choices = byCategory[category].empty() ? byCategory[tiles] : byCategory[category];
            PlannedLine line;
            line.productId = choices[dice.popular(int(choices.size()))];
            const ProductInfo &product = products[line.productId];
            // Three lines in ten are sold 1 to 5 percent below the list price, rounded to paise.
            line.unitPrice =
                dice.chance(0.3) ? paise(product.price * (1.0 - dice.between(1, 5) / 100.0)) : product.price;
            if (product.category == tiles) {
                // Squaring the draw favours small orders within 1 to 40 boxes: a draw of 0.5 gives
                // 1 + 10 = 11.
                line.quantity = 1 + int(std::pow(dice.uniform(), 2.0) * 40);
                line.total = line.quantity * line.unitPrice;
                allocate(line.productId, line.quantity, line.deductions);
            } else if (product.category == kota) {
                line.measured = true;
                // From 10 to 159 pieces, again leaning to the low end.
                line.quantity = 10 + int(std::pow(dice.uniform(), 2.0) * 150);
                line.length = product.pieceLength;
                line.width = product.pieceWidth;
                // The pieces of a Kota line share one size, so its single entry carries the full
                // quantity and supplies the area of the line.
                const SlabSize piece =
                    LinePricing::slabSize(product.pieceLength, product.pieceWidth, line.quantity, true);
                line.area = piece.area;
                line.slabSizes = LinePricing::slabSizesToJson({piece}).toUtf8();
                line.total = LinePricing::measuredLineTotal(piece.area, line.unitPrice, 0, 0, 0);
                allocate(line.productId, line.quantity, line.deductions);
            } else {
                // Marble and granite are sold by the measured slab and take nothing from the godowns.
                line.measured = true;
                QList<SlabSize> sizes;
                double area = 0;
                double pieces = 0;
                // One to four different slab sizes on a line, half of the lines having just one.
                const int sizeCount = 1 + dice.weighted(std::array<int, 4>{50, 25, 15, 10});
                for (int size = 0; size < sizeCount; ++size) {
                    const SlabSize slab = LinePricing::slabSize(dice.between(60, 120), dice.between(24, 72),
                                                                dice.between(1, 6), dice.chance(0.7));
                    sizes.append(slab);
                    area += slab.area;
                    pieces += slab.qty;
                }
                // Counts slabs, while the price is worked out from the area summed over the sizes.
                line.quantity = pieces;
                line.area = area;
                line.slabSizes = LinePricing::slabSizesToJson(sizes).toUtf8();
                if (dice.chance(0.2))
                    line.wastagePercent = dice.chance(0.5) ? 5 : 10;
                if (dice.chance(0.15))
                    line.polishingCharge = 100.0 * dice.between(5, 30);
                if (dice.chance(0.1))
                    line.edgeCuttingCharge = 50.0 * dice.between(4, 30);
                if (dice.chance(0.15))
                    line.cuttingType = dice.pick(cuttingTypes);
                // Comes after the optional charges because they are part of the total.
                line.total = LinePricing::measuredLineTotal(area, line.unitPrice, line.wastagePercent,
                                                            line.polishingCharge, line.edgeCuttingCharge);
            }
            subtotal += line.total;
            // The line is moved away, so its total has to be added to the subtotal first.
            lines.push_back(std::move(line));
        }

        double discount = 0;
        // A quarter of the bills get a discount. Half of those drop what lies above the last full
        // hundred, so 4560 loses 60, and the others lose 2 to 5 percent.
        if (dice.chance(0.25))
            discount = dice.chance(0.5) ? std::fmod(subtotal, 100.0) : paise(subtotal * dice.between(2, 5) / 100.0);
        // Tax is taken on the amount after discount, and about a third of the bills carry none.
        const double tax = dice.chance(0.65) ? paise((subtotal - discount) * 0.18) : 0.0;
        const double total = subtotal - discount + tax;

        // What was paid, and when.
        const char *status = "PAID";
        // The starting values describe a walk-in, who pays in full at once. A named customer's
        // outcome may change them below.
        double paidAtCounter = total;
        double paidLater = 0;
        qint64 laterMs = 0;
        if (customer != 0) {
            int outcome; // 0 paid, 1 partial, 2 pending
            // The slow payer's bills in the last stretch stay open: 15 in 100 are partly paid and
            // the rest not at all.
            if (slowPayerBill)
                outcome = dice.chance(0.15) ? 1 : 2;
            else if (customer == slowPayer)
                outcome = 0;
            else
                outcome = recent ? dice.weighted(std::array<int, 3>{55, 20, 25})
                                 : dice.weighted(std::array<int, 3>{96, 3, 1});
            // Drawn whatever the outcome is, though a pending bill makes no use of it.
            const double share = paise(total * dice.between(20, 80) / 100.0);
            if (outcome == 0) {
                laterMs = saleMs + dice.between(3, 60) * msPerDay;
                // A later payment has to fall before the end of the history. When it would not,
                // the bill keeps its starting values and counts as paid at the counter.
                if (dice.chance(0.25) && laterMs < endMs) {
                    paidAtCounter = dice.chance(0.4) ? 0.0 : share;
                    paidLater = total - paidAtCounter;
                }
            } else if (outcome == 1) {
                status = "PARTIAL";
                paidAtCounter = share;
            } else {
                status = "PENDING";
                paidAtCounter = 0;
            }
        }
        const double paid = paidAtCounter + paidLater;
        // Adding two part payments can miss the total by a rounding error. Less than half a paisa
        // counts as settled, so a bill marked PAID has a balance of exactly 0.
        const double balance = std::abs(total - paid) < 0.005 ? 0.0 : total - paid;
        if (balance > 0)
            ++counts.unpaidSales;

        char invoiceNumber[32];
        if (customer != 0) {
            // Numbers of named customers run 1, 2, 3 without gaps, because walk-in sales take
            // theirs from the shuffled list.
            std::snprintf(invoiceNumber, sizeof invoiceNumber, "%lld", ++customerInvoices);
        } else {
            std::snprintf(invoiceNumber, sizeof invoiceNumber, "walking-%05d", walkInNumbers[nextWalkIn++]);
            ++counts.walkInSales;
        }
        const Stamp saleDate = isoStamp(saleMs);
        const Stamp created = sqlStamp(saleMs);
        const Stamp reminder = dayStamp(saleMs + 30 * msPerDay);
        const bool withReminder = balance > 0 && dice.chance(0.2);
        // Zeroed, so an empty first character tells the insert below to store NULL.
        char reference[48] = {};
        if (customer != 0 && dice.chance(0.08))
            std::snprintf(reference, sizeof reference, "Site: %s", dice.pick(areas));

        // Deliveries that made this sale possible arrived earlier the same day.
        const Stamp deliveredAt = sqlStamp(saleMs - 2 * 3600000);
        // Written ahead of the sale's own movements, so a running sum in row order does not dip
        // below zero.
        for (const Delivery &delivery : deliveries) {
            recordMovement(delivery.productId, delivery.godown, delivery.quantity, "IN", nullptr, std::nullopt,
                           "Stock in", deliveredAt.text);
        }

        // The returned row id links the items, movements and payments that follow, so the sale has
        // to be inserted first.
        const qint64 saleId =
            insertSale.run(invoiceNumber, customer != 0 ? std::optional<qint64>(customer) : std::nullopt, saleDate.text,
                           withReminder ? reminder.text : nullptr, subtotal, discount, tax, total, paid, balance,
                           status, created.text, created.text, reference[0] ? reference : nullptr);
        for (const PlannedLine &line : lines) {
            const qint64 itemId =
                insertItem.run(saleId, line.productId, line.quantity, line.unitPrice, line.total,
                               line.measured ? "SQFT" : "BOX", line.length, line.width, line.area, line.wastagePercent,
                               line.polishingCharge, line.edgeCuttingCharge, line.cuttingType, line.slabSizes);
            ++counts.saleItems;
            // Empty for marble and granite lines, which leave no trace in the stock history.
            for (const Deduction &deduction : line.deductions) {
                insertDeduction.run(itemId, line.productId, deduction.godown, deduction.quantity);
                // Negative because stock leaves, while the deduction row above keeps the positive
                // quantity. Both come from the same entry that lowered the stock array.
                recordMovement(line.productId, deduction.godown, -deduction.quantity, "SALE", "SALE", saleId, nullptr,
                               created.text);
                ++counts.stockDeductions;
            }
        }
        if (customer != 0) {
            // Amounts below half a paisa get no payment row, which covers pending bills and bills
            // paid entirely later.
            if (paidAtCounter >= 0.005) {
                insertPayment.run(saleId, customer, paidAtCounter, created.text, dice.pick(counterMethods), nullptr,
                                  created.text);
                ++counts.payments;
            }
            if (paidLater >= 0.005) {
                const Stamp day = dayStamp(laterMs);
                // Six hours are added to the time of the sale. Sales fall between 04:00 and 14:30
                // UTC, so the result lies between 10:00 and 20:30, on the same date as `day`.
                const Stamp at = sqlStamp(laterMs + openingMs + 2 * 3600000);
                insertPayment.run(saleId, customer, paidLater, day.text, dice.pick(counterMethods), nullptr, at.text);
                ++counts.payments;
            }
            // Customers start at zero, so the sum of their bills' balances equals what was billed
            // less what was received.
            owed[customer] += balance;
        }
    }

    // Stock rows hold what the history adds up to, zero included: a godown that ran out keeps its row.
    const Stamp now = sqlStamp(endMs);
    // Marble and granite have no godowns here, so they get no stock rows.
    for (int id = 1; id <= m_size.products; ++id) {
        for (int godown : products[id].godowns)
            insertStock.run(id, godown, stockAt(id, godown), now.text);
    }
    for (int id = 1; id <= m_size.customers; ++id) {
        // The insert already set 0, so customers who owe nothing need no update.
        if (owed[id] >= 0.005)
            setBalance.run(owed[id], id);
    }
    // The series of invoice numbers goes on after the history, as the counter's next bill does.
    bareExecute(database, "UPDATE invoice_series SET last_number = (SELECT COALESCE(MAX(CAST(invoice_number AS "
                          "INTEGER)), 0) FROM sales WHERE invoice_number GLOB '[0-9]*') WHERE prefix = ''");
    bareExecute(database, "COMMIT");
    // Brings back the indexes dropped at the start, while the large page cache is still in force.
    initDatabase();
    bareExecute(database, "PRAGMA foreign_keys = ON");
    // Writes back the value read at the start, or -2000 when the query gave no row.
    bareExecute(database, QByteArray("PRAGMA cache_size = " + QByteArray::number(cacheSize)).constData());
    checkpointDatabase();
    return counts;
}
