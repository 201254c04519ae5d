#!/usr/bin/env python3
"""Latitude and longitude of a few subfault centres of examples/fault.toml,
by Vincenty's direct formula (T. Vincenty, "Direct and inverse solutions of
geodesics on the ellipsoid with application of nested equations", Survey
Review 23 (176), 1975, equations on p. 89), written here from the paper and
nothing else, for positions_test.cpp to pin GeographicLib's answers against.

The horizontal offset is built in east and north components rather than as
an azimuth from the strike, so the test checks the geometry's signs as well:

    python3 tests/support/vincenty_direct.py
"""
import math

A = 6378137.0                # WGS84 semi-major axis (m)
F = 1 / 298.257223563        # WGS84 flattening
B = (1 - F) * A


def vincenty_direct(lat1, lon1, azimuth, distance):
    """Degrees, degrees, degrees clockwise from north, metres -> lat2, lon2."""
    if distance == 0.0:
        return lat1, lon1
    phi1 = math.radians(lat1)
    alpha1 = math.radians(azimuth)
    tan_u1 = (1 - F) * math.tan(phi1)
    cos_u1 = 1 / math.sqrt(1 + tan_u1 * tan_u1)
    sin_u1 = tan_u1 * cos_u1
    sigma1 = math.atan2(tan_u1, math.cos(alpha1))                      # (1)
    sin_alpha = cos_u1 * math.sin(alpha1)                              # (2)
    cos2_alpha = 1 - sin_alpha * sin_alpha
    u2 = cos2_alpha * (A * A - B * B) / (B * B)
    a = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)))  # (3)
    b = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)))          # (4)
    sigma = distance / (B * a)
    while True:
        cos_2sigma_m = math.cos(2 * sigma1 + sigma)                    # (5)
        sin_sigma, cos_sigma = math.sin(sigma), math.cos(sigma)
        delta = b * sin_sigma * (cos_2sigma_m + b / 4 * (               # (6)
            cos_sigma * (-1 + 2 * cos_2sigma_m ** 2)
            - b / 6 * cos_2sigma_m * (-3 + 4 * sin_sigma ** 2) * (-3 + 4 * cos_2sigma_m ** 2)))
        previous, sigma = sigma, distance / (B * a) + delta            # (7)
        if abs(sigma - previous) < 1e-15:
            break
    cos_2sigma_m = math.cos(2 * sigma1 + sigma)
    sin_sigma, cos_sigma = math.sin(sigma), math.cos(sigma)
    phi2 = math.atan2(                                                 # (8)
        sin_u1 * cos_sigma + cos_u1 * sin_sigma * math.cos(alpha1),
        (1 - F) * math.sqrt(sin_alpha ** 2
                            + (sin_u1 * sin_sigma - cos_u1 * cos_sigma * math.cos(alpha1)) ** 2))
    lam = math.atan2(sin_sigma * math.sin(alpha1),                     # (9)
                     cos_u1 * cos_sigma - sin_u1 * sin_sigma * math.cos(alpha1))
    c = F / 16 * cos2_alpha * (4 + F * (4 - 3 * cos2_alpha))           # (10)
    big_l = lam - (1 - c) * F * sin_alpha * (                          # (11)
        sigma + c * sin_sigma * (cos_2sigma_m + c * cos_sigma * (-1 + 2 * cos_2sigma_m ** 2)))
    return math.degrees(phi2), lon1 + math.degrees(big_l)


# examples/fault.toml
STRIKE, DIP, LENGTH, WIDTH = 312.0, 16.0, 2.0, 2.0
HYPO_W, HYPO_L, HYPO_LAT, HYPO_LON = 14, 11, 38.10, 142.86


def centre(w, l):
    along = (l - HYPO_L) * LENGTH                      # km along strike
    right = (w - HYPO_W) * WIDTH * math.cos(math.radians(DIP))  # km, horizontal, right of strike
    s, r = math.radians(STRIKE), math.radians(STRIKE + 90)
    east = along * math.sin(s) + right * math.sin(r)
    north = along * math.cos(s) + right * math.cos(r)
    azimuth = math.degrees(math.atan2(east, north))
    return vincenty_direct(HYPO_LAT, HYPO_LON, azimuth, 1000 * math.hypot(east, north))


# Imported by exchange_reader_test.py for vincenty_direct alone.
if __name__ == "__main__":
    for w, l in [(14, 11), (1, 1), (22, 43), (14, 43), (1, 11), (22, 1)]:
        lat, lon = centre(w, l)
        print(f"        {{{w}, {l}, {lat!r}, {lon!r}}},")
