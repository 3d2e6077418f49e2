// Rounding to a step.

#include "fwkc/sdk/Geom.h"

#include <climits>
#include <cmath>

double SignedRound(double x, double step)
{
    double sign = x < 0 ? -1.0 : 1.0;
    return sign * std::trunc(std::fabs(x) / step + 0.5) * step;
}

int Truncate(double x)
{
    double f = std::floor(x);
    // A converted NaN or out-of-range value is undefined; callers get a usable int instead.
    if (std::isnan(f))
        return 0;
    if (f >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (f <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(f);
}

double RoundDown(double x, double step)
{
    double s = std::fabs(step);
    return x > 0 ? s * std::floor(x / s) : -s * std::floor(-x / s);
}

double RoundUp(double x, double step)
{
    double s = std::fabs(step);
    return x > 0 ? s * std::ceil(x / s) : -s * std::ceil(-x / s);
}

double RoundLow(double x, double step)
{
    return step * std::floor(x / step);
}

double RoundHigh(double x, double step)
{
    return step * std::ceil(x / step);
}

double Round(double x, double step)
{
    // Nearest multiple of the step; a half goes up, as RoundHigh would take it.
    return step * std::floor(x / step + 0.5);
}
