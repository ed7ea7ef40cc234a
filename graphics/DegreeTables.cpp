#include "graphics/DegreeTables.h"

#include <cmath>

double g_sinTable[DEGREE_TABLE_SIZE] = {};
double g_tanTable[DEGREE_TABLE_SIZE] = {};

namespace {

// Index into the tables for any angle: the remainder taken into 0..179.
int TableIndex(int degrees)
{
    const int r = degrees % DEGREE_TABLE_SIZE;
    return r < 0 ? r + DEGREE_TABLE_SIZE : r;
}

}  // namespace

void InitDegreeTables()
{
    // Computed in extended precision, stored as doubles.
    const long double step = 3.14159265358979323846264338327950288L * (1.0L / 180.0L);
    for (int i = 0; i < DEGREE_TABLE_SIZE; ++i) {
        const long double a = static_cast<long double>(i) * step;
        g_sinTable[i] = static_cast<double>(std::sin(a));
        g_tanTable[i] = static_cast<double>(std::tan(a));
    }
}

double SinDeg(int degrees) { return g_sinTable[TableIndex(degrees)]; }

double TanDeg(int degrees) { return g_tanTable[TableIndex(degrees)]; }
