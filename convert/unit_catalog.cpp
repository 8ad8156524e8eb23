// The built-in tables of the converter: category names, the 126 units of the physical
// categories with their texts and factors, and the known currency codes with their names.
#include "convert/unit_catalog.h"

#include <numbers>

#include "base/fixed_text.h"

namespace quillo {

namespace {

struct BuiltInUnit {
    const wchar_t* text;
    double factor;
};

// Sizes that several units are built on, each in the base unit of its category (m, L, kg, N,
// Pa, J), from the 1959 international yard and pound and the standard gravity.
constexpr double kInch = 0.0254;
constexpr double kFoot = 0.3048;
constexpr double kYard = 0.9144;
constexpr double kMile = 1609.344;
constexpr double kCubicInch = kInch * kInch * kInch * 1000.0;  // in litres
constexpr double kUsGallon = 231.0 * kCubicInch;
constexpr double kUsFluidOunce = kUsGallon / 128.0;
constexpr double kUsTeaspoon = kUsFluidOunce / 6.0;
constexpr double kUsDryGallon = 268.8025 * kCubicInch;
constexpr double kUkGallon = 4.54609;
constexpr double kUkFluidOunce = kUkGallon / 160.0;
constexpr double kPound = 0.45359237;
constexpr double kTroyOunce = 0.0311034768;
constexpr double kStandardGravity = 9.80665;
constexpr double kPoundForce = kPound * kStandardGravity;
// The conventional mercury column: density 13.5951 g/cm³ under the standard gravity.
constexpr double kMillimetreOfMercury = 13595.1 * kStandardGravity * 0.001;
constexpr double kThermochemicalCalorie = 4.184;
constexpr double kInternationalTableBtu = 1055.05585262;
constexpr double kRevolution = 2.0 * std::numbers::pi;
constexpr double kBarInPascal = 100000.0;

// In slot order; the factor is how many of the unit make one base unit of its category,
// so each is one over the unit's size. Temperature converts by formulas, so its factors are
// never used.
constexpr BuiltInUnit builtInUnits[kBuiltInUnitCount] = {
    // Temperature
    {L"F\tFahrenheit", 1.0},
    {L"\u00B0C\tCelsius", 1.0},
    {L"K\tKelvin", 1.0},
    // Length, base m
    {L"m\tMeter", 1.0},
    {L"cm\tCentimeter", 100.0},
    {L"mm\tMillimeter", 1000.0},
    {L"in\tInch", 1.0 / kInch},
    {L"ft\tFoot", 1.0 / kFoot},
    {L"yd\tYard", 1.0 / kYard},
    {L"rd\tRod", 1.0 / (16.5 * kFoot)},
    {L"mi\tMile", 1.0 / kMile},
    {L"nmi\tNautical mi", 1.0 / 1852.0},
    {L"km\tKilometer", 0.001},
    // Area, base m²; the acre is the international one, 43 560 ft²
    {L"m\u00B2\tSq.Meter", 1.0},
    {L"cm\u00B2\tSq.Centimeter", 10000.0},
    {L"in\u00B2\tSq.Inch", 1.0 / (kInch * kInch)},
    {L"ft\u00B2\tSq.Foot", 1.0 / (kFoot * kFoot)},
    {L"yd\u00B2\tSq.Yard", 1.0 / (kYard * kYard)},
    {L"ac\tAcre", 1.0 / (43560.0 * kFoot * kFoot)},
    {L"ha\tHectare", 0.0001},
    {L"mi\u00B2\tSq.Mile", 1.0 / (kMile * kMile)},
    {L"km\u00B2\tSq.Kilometer", 1e-06},
    // Volume, base L
    {L"mL\tMilliliter", 1000.0},
    {L"dL\tDeciliter", 10.0},
    {L"L\tLiter", 1.0},
    {L"m\u00B3\tCubic Meter", 0.001},
    {L"yd\u00B3\tCubic Yard", 1.0 / (46656.0 * kCubicInch)},
    {L"ft\u00B3\tCubic Foot", 1.0 / (1728.0 * kCubicInch)},
    {L"in\u00B3\tCubic Inch", 1.0 / kCubicInch},
    {L"gal\tGallon dry US", 1.0 / kUsDryGallon},
    {L"gal\tGallon US", 1.0 / kUsGallon},
    {L"GAL\tGallon UK", 1.0 / kUkGallon},
    {L"floz\tFluid Ounce US", 1.0 / kUsFluidOunce},
    {L"flOZ\tFluid Ounce UK", 1.0 / kUkFluidOunce},
    // drop, dash, pinch and coffee spoon: 1/76, 1/16, 1/8 and 1/4 of a US teaspoon
    {L"drp\tDrop", 76.0 / kUsTeaspoon},
    {L"dsh\tDash", 16.0 / kUsTeaspoon},
    {L"Pch\tPinch", 8.0 / kUsTeaspoon},
    {L"cs\tCoffee Spoon", 4.0 / kUsTeaspoon},
    {L"fld\tFluid dram", 8.0 / kUsFluidOunce},
    {L"ts\tTeaspoon US", 1.0 / kUsTeaspoon},
    {L"TS\tTeaspoon UK", 1000.0 / 5.0},  // the 5 mL spoon
    {L"tbs\tTablespoon US", 1.0 / (3.0 * kUsTeaspoon)},
    {L"TBS\tTablespoon UK", 1000.0 / 15.0},  // the 15 mL spoon
    {L"gi\tGill US", 1.0 / (4.0 * kUsFluidOunce)},
    {L"GI\tGill UK", 1.0 / (5.0 * kUkFluidOunce)},
    {L"c\tCup US", 1.0 / (8.0 * kUsFluidOunce)},
    {L"dpt\tPint dry US", 8.0 / kUsDryGallon},
    {L"pt\tPint US", 8.0 / kUsGallon},
    {L"PT\tPint UK", 8.0 / kUkGallon},
    {L"dqt\tQuart dry US", 4.0 / kUsDryGallon},
    {L"qt\tQuart US", 4.0 / kUsGallon},
    {L"QT\tQuart UK", 4.0 / kUkGallon},
    {L"pk\tPeck dry", 1.0 / (2.0 * kUsDryGallon)},
    {L"bu\tBushel dry", 1.0 / (8.0 * kUsDryGallon)},
    {L"bbl\tBarrel US (oil)", 1.0 / (42.0 * kUsGallon)},
    {L"BBL\tBarrel UK (oil)", 1.0 / (36.0 * kUkGallon)},
    // Angle, base rad; the mil is 1/6400 and the point 1/32 of a revolution
    {L"rad\tRadian", 1.0},
    {L"mil\tMil", 6400.0 / kRevolution},
    {L"gra\tGrade", 400.0 / kRevolution},
    {L"deg\tDegree", 360.0 / kRevolution},
    {L"min\tMinute", 360.0 * 60.0 / kRevolution},
    {L"s\tSecond", 360.0 * 3600.0 / kRevolution},
    {L"pt\tPoint", 32.0 / kRevolution},
    {L"rev\tRevolution", 1.0 / kRevolution},
    // Time, base s
    {L"ms\tMillisecond", 1000.0},
    {L"s\tSecond", 1.0},
    {L"mn\tMinute", 1.0 / 60.0},
    {L"h\tHour", 1.0 / 3600.0},
    {L"d\tDay", 1.0 / 86400.0},
    // Speed, base m/s; the UK (Admiralty) knot is 6080 ft per hour
    {L"m/s\tMeter per Second", 1.0},
    {L"ft/s\tFoot per Second", 1.0 / kFoot},
    {L"in/s\tInch per Second", 1.0 / kInch},
    {L"km/h\tKilometer per Hour", 3600.0 / 1000.0},
    {L"mph\tMile per Hour", 3600.0 / kMile},
    {L"kn\tKnot UK (nmi/h)", 3600.0 / (6080.0 * kFoot)},
    {L"kn\tKnot (nmi/h)", 3600.0 / 1852.0},
    {L"M\tMach (340 m/s)", 1.0 / 340.0},
    // Acceleration, base m/s²; the celo is 1 ft/s², the galileo 1 cm/s²
    {L"in/s\u00B2\tInch/sq.second", 1.0 / kInch},
    {L"m/s\u00B2\tMeter/sq.second", 1.0},
    {L"km/s\u00B2\tKilometer/sq.second", 0.001},
    {L"km/h\u00B2\tKilometer/sq.hour", 3600.0 * 3600.0 / 1000.0},
    {L"mi/s\u00B2\tMile/sq.second", 1.0 / kMile},
    {L"mi/h\u00B2\tMile/sq.hour", 3600.0 * 3600.0 / kMile},
    {L"G\tGravity", 1.0 / kStandardGravity},
    {L"gal\tGalileo", 100.0},
    {L"celo\tCelo", 1.0 / kFoot},
    // Mass, base kg
    {L"kg\tKilogram", 1.0},
    {L"g\tGram", 1000.0},
    {L"gr\tGrain", 1.0 / 64.79891e-6},
    {L"oz\tOunce", 16.0 / kPound},
    {L"ozT\tOunce (Troy)", 1.0 / kTroyOunce},
    {L"lb\tPound", 1.0 / kPound},
    {L"lb\tPound (Troy)", 1.0 / (12.0 * kTroyOunce)},
    {L"st\tStone", 1.0 / (14.0 * kPound)},
    {L"t\tTon metric", 0.001},
    {L"shtn\tShort Ton US", 1.0 / (2000.0 * kPound)},
    {L"ton\tLong Ton UK", 1.0 / (2240.0 * kPound)},
    // Force, base N; the poundal is 1 lb ft/s²
    {L"N\tNewton", 1.0},
    {L"P\tPoundal", 1.0 / (kPound * kFoot)},
    {L"ozf\tOunce-force", 16.0 / kPoundForce},
    {L"lbf\tPound-force", 1.0 / kPoundForce},
    {L"kgf\tkpond: kg-force", 1.0 / kStandardGravity},
    {L"gf\tGram-force", 1000.0 / kStandardGravity},
    {L"Kip\t1000 lbf", 1.0 / (1000.0 * kPoundForce)},
    {L"dyn\tDyne", 100000.0},
    // Pressure, base bar; the water column is the conventional one, 1000 kg/m³
    {L"bar\tBar", 1.0},
    {L"mbar\tMillibar", 1000.0},
    {L"Pa\tPascal", kBarInPascal},
    {L"hPa\tHectoPascal", kBarInPascal / 100.0},
    {L"atm\tAtmosphere", kBarInPascal / 101325.0},
    {L"psi\tPound / sq.inch", kBarInPascal* kInch* kInch / kPoundForce},
    {L"psf\tPound / sq.foot", kBarInPascal* kFoot* kFoot / kPoundForce},
    {L"mmH2O\tmm of Water", kBarInPascal / (1000.0 * kStandardGravity * 0.001)},
    {L"mmHg\tmm of Mercury", kBarInPascal / kMillimetreOfMercury},
    {L"inHg\tInch of Mercury", kBarInPascal / (25.4 * kMillimetreOfMercury)},
    // Energy, base J; this Btu is the thermochemical one: what warms a pound by 1 °F
    // (5/9 °C) at 1 cal_th per gram and °C
    {L"J\tJoule", 1.0},
    {L"cal\tCalorie (th)", 1.0 / kThermochemicalCalorie},
    {L"kWh\tkilo Watt hour", 1.0 / 3600000.0},
    {L"Btu\tBritish thermal unit", 1.0 / (kThermochemicalCalorie * kPound * 1000.0 * 5.0 / 9.0)},
    // Power, base W; the base unit's label keeps its trailing blank; btu/h uses the
    // international table Btu
    {L"W \tWatt", 1.0},
    {L"J/s\tJ/s", 1.0},
    {L"kW\tkilo Watt", 0.001},
    {L"cal/s\tCalorie / s", 1.0 / kThermochemicalCalorie},
    {L"hp\tHorse Power (electric)", 1.0 / 746.0},
    {L"hp(m)\tHorse Power (metric)", 1.0 / 735.49875},
    {L"btu/h\tBritish therm. unit / h", 3600.0 / kInternationalTableBtu},
};

}  // namespace

const wchar_t* const categoryNames[kCategoryCount] = {
    L"Temperature",  L"Length", L"Area",  L"Volume",   L"Angle",  L"Time",  L"Speed",
    L"Acceleration", L"Mass",   L"Force", L"Pressure", L"Energy", L"Power", L"Currency",
};

// Close to alphabetical but not quite (DKK before DEM, FRF before FKP and FIM, NLG before
// NGN); lookups never rely on the order.
const wchar_t* const currencyCatalog[kCurrencyCatalogSize] = {
    L"AED\tUAE, Dirham",
    L"AFA\tAfghanistan, Afghani",
    L"ALL\tAlbania, Leke",
    L"AMD\tArmenia, Dram",
    L"ANG\tNeth. Antilles, Gulden",
    L"AOA\tAngola, Kwanza",
    L"ARS\tArgentina, Peso",
    L"ATS\tAustria, Schilling [old]",
    L"AUD\tAustralia, Dollar",
    L"AWG\tAruba, Guilder",
    L"AZM\tAzerbaijan, Manats",
    L"BAM\tBosnia-Herzegovina, Marka",
    L"BBD\tBarbados, Dollars",
    L"BDT\tBangladesh, Taka",
    L"BEF\tBelgium, Franc [old]",
    L"BGN\tBulgaria, Leva",
    L"BHD\tBahrain, Dinar",
    L"BIF\tBurundi, Franc",
    L"BMD\tBermuda, Dollar",
    L"BND\tBrunei Darussalam, Dollar",
    L"BOB\tBolivia, Boliviano",
    L"BRL\tBrazil, Brazil Real",
    L"BSD\tBahamas, Dollar",
    L"BTN\tBhutan, Ngultrum",
    L"BWP\tBotswana, Pula",
    L"BYR\tBelarus, Ruble",
    L"BZD\tBelize, Dollar",
    L"CAD\tCanada, Dollar",
    L"CDF\tCongo, Congolese Franc",
    L"CHF\tSwitzerland, Franc",
    L"CLP\tChile, Peso",
    L"CNY\tChina, Yuan Renminbi",
    L"COP\tColombia, Peso",
    L"CRC\tCosta Rica, Colon",
    L"CSD\tSerbia, Dinar",
    L"CUP\tCuba, Peso",
    L"CVE\tCape Verde, Escudo",
    L"CYP\tCyprus, Pound",
    L"CZK\tCzech Republic, Koruny",
    L"DJF\tDjibouti, Francs",
    L"DKK\tDenmark, Kroner",
    L"DEM\tGermany, D. Mark [old]",
    L"DOP\tDominican Republic, Peso",
    L"DZD\tAlgeria, Algeria Dinar",
    L"EEK\tEstonia, Kroon",
    L"EGP\tEgypt, Pound",
    L"ERN\tEritrea, Nakfa",
    L"ESP\tSpain, Peseta [old]",
    L"ETB\tEthiopia, Birr",
    L"EUR\tEuro Countries, Euro",
    L"FJD\tFiji, Dollar",
    L"FRF\tFrance, Franc [old]",
    L"FKP\tFalkland Islands, Pound",
    L"FIM\tFinland, Markka [old]",
    L"GBP\tUnited Kingdom, Pound",
    L"GEL\tGeorgia, Lari",
    L"GGP\tGuernsey, Pound",
    L"GHC\tGhana, Cedis",
    L"GIP\tGibraltar, Pound",
    L"GMD\tGambia, Dalasi",
    L"GNF\tGuinea, Franc",
    L"GRD\tGreece, Drachma [old]",
    L"GTQ\tGuatemala, Quetzal",
    L"GYD\tGuyana, Dollar",
    L"HKD\tHong Kong, Dollar",
    L"HNL\tHonduras, Lempira",
    L"HRK\tCroatia, Kuna",
    L"HTG\tHaiti, Gourde",
    L"HUF\tHungary, Forint",
    L"IDR\tIndonesia, Rupiah",
    L"IEP\tIreland, Pound [old]",
    L"ILS\tIsrael, New Shekel",
    L"IMP\tIsle of Man, Pound",
    L"INR\tIndia, Rupee",
    L"IQD\tIraq, Dinar",
    L"IRR\tIran, Rial",
    L"ISK\tIceland, Krona",
    L"ITL\tItaly, Lira [old]",
    L"JEP\tJersey, Pound",
    L"JMD\tJamaica, Dollar",
    L"JOD\tJordan, Dinar",
    L"JPY\tJapan, Yen",
    L"KES\tKenya, Shilling",
    L"KGS\tKyrgyzstan, Som",
    L"KHR\tCambodia, Riel",
    L"KMF\tComoros, Franc",
    L"KPW\tKorea (North), Won",
    L"KRW\tKorea (South), Won",
    L"KWD\tKuwait, Dinar",
    L"KYD\tCayman Islands, Dollar",
    L"KZT\tKazakhstan, Tenge",
    L"LAK\tLaos, Kip",
    L"LBP\tLebanon, Pound",
    L"LKR\tSri Lanka, Rupee",
    L"LRD\tLiberia, Dollar",
    L"LSL\tLesotho, Maloti",
    L"LTL\tLithuania, Litai",
    L"LUF\tLuxemburg, Franc [old]",
    L"LVL\tLatvia, Lati",
    L"LYD\tLibya, Dinar",
    L"MAD\tMorocco, Dirham",
    L"MDL\tMoldova, Lei",
    L"MGA\tMadagascar, Ariary",
    L"MKD\tMacedonia, Denar",
    L"MMK\tMyanmar (Burma), Kyat",
    L"MNT\tMongolia, Tugrik",
    L"MOP\tMacau, Pataca",
    L"MRO\tMauritania, Ouguiya",
    L"MTL\tMalta, Lira",
    L"MUR\tMauritius, Rupee",
    L"MVR\tMaldives, Rufiyaa",
    L"MWK\tMalawi, Kwacha",
    L"MXN\tMexico, Peso",
    L"MYR\tMalaysia, Ringgit",
    L"MZM\tMozambique, Metical",
    L"NAD\tNamibia, Dollar",
    L"NLG\tNetherlands, Guilder [old]",
    L"NGN\tNigeria, Naira",
    L"NIO\tNicaragua, Cordoba",
    L"NOK\tNorway, Krone",
    L"NPR\tNepal, Nepal Rupee",
    L"NZD\tNew Zealand, Dollar",
    L"OMR\tOman, Rial",
    L"PAB\tPanama, Balboa",
    L"PEN\tPeru, Nuevo Sol",
    L"PGK\tPapua New Guinea, Kina",
    L"PHP\tPhilippines, Peso",
    L"PKR\tPakistan, Rupee",
    L"PLN\tPoland, Zloty",
    L"PTE\tPortugal, Escudo [old]",
    L"PYG\tParaguay, Guarani",
    L"QAR\tQatar, Rial",
    L"RON\tRomania, New Lei",
    L"RUB\tRussia, Ruble",
    L"RWF\tRwanda, Rwanda Franc",
    L"SAR\tSaudi Arabia, Riyal",
    L"SBD\tSolomon Islands, Dollar",
    L"SCR\tSeychelles, Rupee",
    L"SDD\tSudan, Dinar",
    L"SEK\tSweden, Krona",
    L"SGD\tSingapore, Dollar",
    L"SHP\tSaint Helena, Pound",
    L"SIT\tSlovenia, Tolar",
    L"SKK\tSlovakia, Koruna",
    L"SLL\tSierra Leone, Leone",
    L"SOS\tSomalia, Shilling",
    L"SRD\tSuriname, Dollar",
    L"STD\tS\u00E3o Tome & Principe, Dobra",
    L"SVC\tEl Salvador, Colon",
    L"SYP\tSyria, Pound",
    L"SZL\tSwaziland, Emalangeni",
    L"THB\tThailand, Baht",
    L"TJS\tTajikistan, Somoni",
    L"TMM\tTurkmenistan, Manat",
    L"TND\tTunisia, Dinar",
    L"TOP\tTonga, Pa'anga",
    L"TRL\tTurkey, Lira [phased out]",
    L"TRY\tTurkey, New Lira",
    L"TTD\tTrinidad & Tobago, Dollar",
    L"TVD\tTuvalu, Tuvalu Dollar",
    L"TWD\tTaiwan, New Dollar",
    L"TZS\tTanzania, Shilling",
    L"UAH\tUkraine, Hryvnia",
    L"UGX\tUganda, Shilling",
    L"USD\tUSA, Dollar",
    L"UYU\tUruguay, Peso",
    L"UZS\tUzbekistan, Sum",
    L"VEB\tVenezuela, Bolivar",
    L"VND\tViet Nam, Dong",
    L"VUV\tVanuatu, Vatu",
    L"WST\tSamoa, Tala",
    L"XAF\tCFA, Franc",
    L"XCD\tEast Caribbean Dollar",
    L"XOF\tCFA, Franc",
    L"XPF\tCFP, Franc",
    L"YER\tYemen, Rial",
    L"ZAR\tSouth Africa, Rand",
    L"ZMK\tZambia, Kwacha",
    L"ZWD\tZimbabwe, Z. Dollar",
};

void initUnitCatalog(UnitCatalog& units) {
    for (int slot = 0; slot < kUnitSlotCount; ++slot) {
        const bool builtIn = slot < kBuiltInUnitCount;
        assignTruncated(units.unitNames[slot], builtIn ? builtInUnits[slot].text : L"");
        units.unitFactors[slot] = builtIn ? builtInUnits[slot].factor : 0.0;
    }
    for (int c = 0; c < kCategoryCount; ++c) {
        units.unitStart[c] = kUnitStart[c];
        units.unitCount[c] = kBuiltInUnitCounts[c];
    }
}

}  // namespace quillo
