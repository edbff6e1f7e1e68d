#!/usr/bin/env python3
"""Writes resources/data/places.txt, the places (climate) file that ships with Quorvel.

Usage: python3 scripts/make_places.py [OUTPUT]    (default: resources/data/places.txt)

Python 3 standard library only; no network. The output is deterministic: running the script again
gives the same bytes, so the committed file can be checked against it.

The file
--------
One record of 38 lines per city, without header, lines ended by LF (the program reads CR, LF and
CR LF alike):
  line 1      the city name, then a TAB (nothing after it)
  line 2      the latitude in degrees, north positive
  lines 3-38  twelve month blocks, January first, three lines each: the month's name (not read by
              the program), the direct irradiance on the horizontal plane, the diffuse irradiance on
              the horizontal plane, W/m2
An irradiance line holds twelve values separated by TABs, running outwards from solar noon: value 1
for 12:00, value k for (13 - k):00 and (11 + k):00, value 12 for 1:00 and 23:00 (solar time).
Record 1 is the default site (used when the project names no city); the program's city list
offers records 2 onwards, here in alphabetical order.

The model: ASHRAE clear-sky model
---------------------------------
The values are those of a cloudless day, from the clear-sky model of the ASHRAE Handbook of
Fundamentals (ASHRAE, Atlanta, 1985, chapter 27, table 1), which goes back to
  Threlkeld, J. L. and Jordan, R. C. (1958), "Direct solar radiation available on clear days",
  ASHRAE Transactions 64, 45-56,
and is reproduced in many textbooks (e.g. McQuiston, Parker and Spitler, "Heating, Ventilating
and Air Conditioning", and Kreith and Kreider, "Principles of Solar Engineering"). For the 21st day
of each month it gives an apparent extraterrestrial irradiance A (W/m2), an atmospheric extinction
coefficient B and a diffuse-radiation factor C, and from the solar altitude beta:
  beam-normal irradiance        E_DN = A / exp(B / sin beta)
  direct on the horizontal      E_DN sin beta
  diffuse on the horizontal     C E_DN
and nothing while the sun is below the horizon. The clearness number of the model is taken as 1.

The solar altitude is that of the whole solar hour on the 21st day of the month, with the
declination of Cooper's formula (Cooper, P. I. (1969), "The absorption of radiation in solar
stills", Solar Energy 12, 333-346): delta = 23.45 deg sin(360 (284 + n) / 365), n the day of the
year. The program computes the sun with the same formula, so the file's daylight hours agree with
the sun it draws.

The table describes the seasons of the northern hemisphere (the moisture and dust of the
atmosphere, and the Earth-Sun distance, which is least in January). South of the equator a month
takes the coefficients of the month six months away, so that its season matches, and A is
rescaled by the ratio of the Earth-Sun distance factors of the two months (the eccentricity
correction E0 = 1 + 0.033 cos(360 n / 365) of Duffie and Beckman, "Solar Engineering of Thermal
Processes").

What the model leaves out: clouds (real monthly means are lower, much lower in cloudy climates),
the site's altitude, and local turbidity (the coefficients are those of a moderately clear, humid
atmosphere of the United States). The data thus describe a clear day at the city's latitude; two
cities at the same latitude receive the same values. Latitudes are those of the city centres,
rounded to 0.01 degree.
"""

import math
import os
import sys

# ASHRAE clear-sky coefficients for the 21st day of each month: A (W/m2), B, C.
ASHRAE = [
    (1230.0, 0.142, 0.058),  # January
    (1215.0, 0.144, 0.060),
    (1186.0, 0.156, 0.071),
    (1136.0, 0.180, 0.097),
    (1104.0, 0.196, 0.121),
    (1088.0, 0.205, 0.134),
    (1085.0, 0.207, 0.136),
    (1107.0, 0.201, 0.122),
    (1151.0, 0.177, 0.092),
    (1192.0, 0.160, 0.073),
    (1221.0, 0.149, 0.063),
    (1233.0, 0.142, 0.057),  # December
]

MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]
MONTH_LENGTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
DAY = 21  # the day of the month the coefficients are given for

# Record 1: the default site.
DEFAULT_SITE = ("Default site (Rome, Italy)", 41.90)

# Cities and latitudes (degrees, north positive). Names in ASCII, "City, Country".
CITIES = [
    # Capitals of Europe
    ("Amsterdam, Netherlands", 52.37), ("Andorra la Vella, Andorra", 42.51),
    ("Ankara, Turkey", 39.93), ("Athens, Greece", 37.98), ("Baku, Azerbaijan", 40.41),
    ("Belgrade, Serbia", 44.79), ("Berlin, Germany", 52.52), ("Bern, Switzerland", 46.95),
    ("Bratislava, Slovakia", 48.15), ("Brussels, Belgium", 50.85), ("Bucharest, Romania", 44.43),
    ("Budapest, Hungary", 47.50), ("Chisinau, Moldova", 47.01), ("Copenhagen, Denmark", 55.68),
    ("Dublin, Ireland", 53.35), ("Helsinki, Finland", 60.17), ("Kyiv, Ukraine", 50.45),
    ("Lisbon, Portugal", 38.72), ("Ljubljana, Slovenia", 46.06),
    ("London, United Kingdom", 51.51), ("Luxembourg, Luxembourg", 49.61),
    ("Madrid, Spain", 40.42), ("Minsk, Belarus", 53.90), ("Monaco, Monaco", 43.73),
    ("Moscow, Russia", 55.76), ("Nicosia, Cyprus", 35.17), ("Oslo, Norway", 59.91),
    ("Paris, France", 48.86), ("Podgorica, Montenegro", 42.44),
    ("Prague, Czech Republic", 50.08), ("Pristina, Kosovo", 42.66),
    ("Reykjavik, Iceland", 64.15), ("Riga, Latvia", 56.95), ("Rome, Italy", 41.90),
    ("San Marino, San Marino", 43.94), ("Sarajevo, Bosnia and Herzegovina", 43.86),
    ("Skopje, North Macedonia", 42.00), ("Sofia, Bulgaria", 42.70),
    ("Stockholm, Sweden", 59.33), ("Tallinn, Estonia", 59.44), ("Tbilisi, Georgia", 41.72),
    ("Tirana, Albania", 41.33), ("Vaduz, Liechtenstein", 47.14), ("Valletta, Malta", 35.90),
    ("Vatican City", 41.90), ("Vienna, Austria", 48.21), ("Vilnius, Lithuania", 54.69),
    ("Warsaw, Poland", 52.23), ("Yerevan, Armenia", 40.18), ("Zagreb, Croatia", 45.81),
    # Italy
    ("Ancona, Italy", 43.62), ("Bari, Italy", 41.12), ("Bologna, Italy", 44.49),
    ("Bolzano, Italy", 46.50), ("Brescia, Italy", 45.54), ("Cagliari, Italy", 39.22),
    ("Catania, Italy", 37.50), ("Florence, Italy", 43.77), ("Genoa, Italy", 44.41),
    ("Messina, Italy", 38.19), ("Milan, Italy", 45.46), ("Naples, Italy", 40.85),
    ("Padua, Italy", 45.41), ("Palermo, Italy", 38.12), ("Parma, Italy", 44.80),
    ("Perugia, Italy", 43.11), ("Trento, Italy", 46.07), ("Trieste, Italy", 45.65),
    ("Turin, Italy", 45.07), ("Venice, Italy", 45.44), ("Verona, Italy", 45.44),
    # Germany
    ("Bremen, Germany", 53.08), ("Cologne, Germany", 50.94), ("Dortmund, Germany", 51.51),
    ("Dresden, Germany", 51.05), ("Dusseldorf, Germany", 51.23), ("Essen, Germany", 51.46),
    ("Frankfurt am Main, Germany", 50.11), ("Hamburg, Germany", 53.55),
    ("Hanover, Germany", 52.37), ("Leipzig, Germany", 51.34), ("Munich, Germany", 48.14),
    ("Nuremberg, Germany", 49.45), ("Stuttgart, Germany", 48.78),
    # France
    ("Bordeaux, France", 44.84), ("Lille, France", 50.63), ("Lyon, France", 45.76),
    ("Marseille, France", 43.30), ("Montpellier, France", 43.61), ("Nantes, France", 47.22),
    ("Nice, France", 43.70), ("Rennes, France", 48.11), ("Strasbourg, France", 48.57),
    ("Toulouse, France", 43.60),
    # Spain
    ("Barcelona, Spain", 41.39), ("Bilbao, Spain", 43.26),
    ("Las Palmas de Gran Canaria, Spain", 28.12), ("Malaga, Spain", 36.72),
    ("Palma, Spain", 39.57), ("Seville, Spain", 37.39), ("Valencia, Spain", 39.47),
    ("Zaragoza, Spain", 41.65),
    # United Kingdom
    ("Belfast, United Kingdom", 54.60), ("Birmingham, United Kingdom", 52.49),
    ("Bristol, United Kingdom", 51.45), ("Cardiff, United Kingdom", 51.48),
    ("Edinburgh, United Kingdom", 55.95), ("Glasgow, United Kingdom", 55.86),
    ("Leeds, United Kingdom", 53.80), ("Liverpool, United Kingdom", 53.41),
    ("Manchester, United Kingdom", 53.48), ("Newcastle upon Tyne, United Kingdom", 54.98),
    ("Sheffield, United Kingdom", 53.38),
    # Other European cities, the far north included
    ("Bergen, Norway", 60.39), ("Geneva, Switzerland", 46.20), ("Gothenburg, Sweden", 57.71),
    ("Istanbul, Turkey", 41.01), ("Krakow, Poland", 50.06), ("Longyearbyen, Svalbard", 78.22),
    ("Murmansk, Russia", 68.97), ("Porto, Portugal", 41.15),
    ("Saint Petersburg, Russia", 59.94), ("Tromso, Norway", 69.65),
    ("Zurich, Switzerland", 47.38),
    # United States
    ("Anchorage, USA", 61.22), ("Atlanta, USA", 33.75), ("Boston, USA", 42.36),
    ("Chicago, USA", 41.88), ("Dallas, USA", 32.78), ("Denver, USA", 39.74),
    ("Fairbanks, USA", 64.84), ("Honolulu, USA", 21.31), ("Houston, USA", 29.76),
    ("Los Angeles, USA", 34.05), ("Miami, USA", 25.76), ("Minneapolis, USA", 44.98),
    ("New York, USA", 40.71), ("Philadelphia, USA", 39.95), ("Phoenix, USA", 33.45),
    ("San Antonio, USA", 29.42), ("San Diego, USA", 32.72), ("San Francisco, USA", 37.77),
    ("Seattle, USA", 47.61), ("Washington, USA", 38.91),
    # Rest of North and Central America, Greenland
    ("Guatemala City, Guatemala", 14.63), ("Havana, Cuba", 23.11), ("Iqaluit, Canada", 63.75),
    ("Mexico City, Mexico", 19.43), ("Montreal, Canada", 45.50), ("Nuuk, Greenland", 64.18),
    ("Ottawa, Canada", 45.42), ("Panama City, Panama", 8.98),
    ("San Jose, Costa Rica", 9.93), ("San Juan, Puerto Rico", 18.47),
    ("Toronto, Canada", 43.65), ("Vancouver, Canada", 49.28),
    # South America
    ("Asuncion, Paraguay", -25.26), ("Bogota, Colombia", 4.71), ("Brasilia, Brazil", -15.79),
    ("Buenos Aires, Argentina", -34.60), ("Caracas, Venezuela", 10.49),
    ("La Paz, Bolivia", -16.50), ("Lima, Peru", -12.05), ("Manaus, Brazil", -3.12),
    ("Montevideo, Uruguay", -34.90), ("Punta Arenas, Chile", -53.16), ("Quito, Ecuador", -0.18),
    ("Rio de Janeiro, Brazil", -22.91), ("Santiago, Chile", -33.45),
    ("Sao Paulo, Brazil", -23.55), ("Ushuaia, Argentina", -54.80),
    # Asia
    ("Almaty, Kazakhstan", 43.24), ("Bangalore, India", 12.97), ("Bangkok, Thailand", 13.76),
    ("Beijing, China", 39.90), ("Colombo, Sri Lanka", 6.93), ("Delhi, India", 28.61),
    ("Dhaka, Bangladesh", 23.81), ("Dubai, United Arab Emirates", 25.20),
    ("Hanoi, Vietnam", 21.03), ("Ho Chi Minh City, Vietnam", 10.82),
    ("Hong Kong, China", 22.32), ("Jakarta, Indonesia", -6.21), ("Jerusalem, Israel", 31.77),
    ("Karachi, Pakistan", 24.86), ("Kathmandu, Nepal", 27.72), ("Kolkata, India", 22.57),
    ("Kuala Lumpur, Malaysia", 3.14), ("Manila, Philippines", 14.60),
    ("Mumbai, India", 19.08), ("Norilsk, Russia", 69.35), ("Riyadh, Saudi Arabia", 24.71),
    ("Seoul, South Korea", 37.57), ("Shanghai, China", 31.23), ("Singapore, Singapore", 1.35),
    ("Taipei, Taiwan", 25.03), ("Tehran, Iran", 35.69), ("Tel Aviv, Israel", 32.09),
    ("Tokyo, Japan", 35.68), ("Ulaanbaatar, Mongolia", 47.92), ("Yakutsk, Russia", 62.03),
    ("Novosibirsk, Russia", 55.03),
    # Africa
    ("Accra, Ghana", 5.60), ("Addis Ababa, Ethiopia", 9.03), ("Algiers, Algeria", 36.75),
    ("Antananarivo, Madagascar", -18.88), ("Cairo, Egypt", 30.04),
    ("Cape Town, South Africa", -33.92), ("Casablanca, Morocco", 33.57),
    ("Dakar, Senegal", 14.72), ("Dar es Salaam, Tanzania", -6.79),
    ("Durban, South Africa", -29.86), ("Harare, Zimbabwe", -17.83),
    ("Johannesburg, South Africa", -26.20), ("Kampala, Uganda", 0.35),
    ("Khartoum, Sudan", 15.50), ("Kinshasa, DR Congo", -4.44), ("Lagos, Nigeria", 6.52),
    ("Luanda, Angola", -8.84), ("Maputo, Mozambique", -25.97), ("Nairobi, Kenya", -1.29),
    ("Tunis, Tunisia", 36.81),
    # Oceania
    ("Adelaide, Australia", -34.93), ("Auckland, New Zealand", -36.85),
    ("Brisbane, Australia", -27.47), ("Canberra, Australia", -35.28),
    ("Christchurch, New Zealand", -43.53), ("Darwin, Australia", -12.46),
    ("Hobart, Australia", -42.88), ("Melbourne, Australia", -37.81),
    ("Perth, Australia", -31.95), ("Suva, Fiji", -18.14), ("Sydney, Australia", -33.87),
    ("Wellington, New Zealand", -41.29),
    # Antarctica
    ("McMurdo Station, Antarctica", -77.85),
]


def day_of_year(month_index):
    return sum(MONTH_LENGTH[:month_index]) + DAY


def declination(n):
    """Cooper's formula, radians."""
    return math.radians(23.45) * math.sin(2.0 * math.pi * (284 + n) / 365.0)


def eccentricity(n):
    """Earth-Sun distance factor (Duffie and Beckman's simple form)."""
    return 1.0 + 0.033 * math.cos(2.0 * math.pi * n / 365.0)


def coefficients(month_index, latitude):
    """A, B, C of the month at the latitude: south of the equator those of the month of the same
    season, A rescaled for the Earth-Sun distance."""
    if latitude >= 0.0:
        return ASHRAE[month_index]
    season = (month_index + 6) % 12
    a, b, c = ASHRAE[season]
    a *= eccentricity(day_of_year(month_index)) / eccentricity(day_of_year(season))
    return a, b, c


def irradiance(month_index, latitude, hour):
    """Direct and diffuse irradiance on the horizontal plane (W/m2) at a whole solar hour."""
    n = day_of_year(month_index)
    delta = declination(n)
    phi = math.radians(latitude)
    omega = math.radians(15.0 * (12 - hour))
    sin_beta = math.sin(phi) * math.sin(delta) + math.cos(phi) * math.cos(delta) * math.cos(omega)
    if sin_beta <= 0.0:
        return 0.0, 0.0
    a, b, c = coefficients(month_index, latitude)
    normal = a * math.exp(-b / sin_beta)
    return normal * sin_beta, c * normal


def value(x):
    return "%.1f" % (x + 0.0)  # + 0.0 turns -0.0 into 0.0


def record(name, latitude):
    lines = [name + "\t", "%.2f" % latitude]
    for m, month in enumerate(MONTHS):
        # Value k is for (13 - k):00, which the file shares with (11 + k):00.
        pairs = [irradiance(m, latitude, 13 - k) for k in range(1, 13)]
        lines.append(month)
        lines.append("\t".join(value(p[0]) for p in pairs))
        lines.append("\t".join(value(p[1]) for p in pairs))
    assert len(lines) == 38
    return lines


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "data", "places.txt")
    names = [c[0] for c in CITIES]
    assert len(set(names)) == len(names), "duplicate city"
    assert all(n.isascii() and "\t" not in n and len(n) < 256 for n in names)
    assert all(-90.0 <= c[1] <= 90.0 for c in CITIES)
    sites = [DEFAULT_SITE] + sorted(CITIES, key=lambda c: c[0].lower())
    assert len(sites) <= 254, "the program indexes at most 254 records"
    text = "".join(line + "\n" for site in sites for line in record(*site))
    with open(out, "w", encoding="ascii", newline="") as f:
        f.write(text)
    print("%s: %d records" % (out, len(sites)))


if __name__ == "__main__":
    main()
