"""The test signal: an 8-bit sine wave, the same for the files and the live feed."""

import math

CENTRE = 128
AMPLITUDE = 100


def sample(i, period):
    return round(CENTRE + AMPLITUDE * math.sin(2 * math.pi * i / period))


def samples(count, period, start=0):
    return bytes(sample(start + i, period) for i in range(count))
