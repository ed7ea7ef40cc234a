// Sines and tangents of whole degrees.  A steadily growing angle passed to
// SinDeg gives a repeating positive half-wave (0 up to 1 and back, period
// 180 degrees), which screens and the scenario engine use for pulsing.
#pragma once

constexpr int DEGREE_TABLE_SIZE = 180;

extern double g_sinTable[DEGREE_TABLE_SIZE];
extern double g_tanTable[DEGREE_TABLE_SIZE];

// Fills both tables (the scenario object's constructor calls it once).
void InitDegreeTables();
// g_sinTable[degrees mod 180]; negative angles wrap into the table too.
double SinDeg(int degrees);
// g_tanTable[degrees mod 180].
double TanDeg(int degrees);
