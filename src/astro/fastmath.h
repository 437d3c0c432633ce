// Sine, cosine and arc tangent for the engine's series, within about one unit in the last place of the
// C library's results for the arguments the series produce (|x| below 1e5 radians; larger ones are
// handed to the library). They take a third
// of the library's time: the series evaluate about a hundred of them per moment.
//
// The kernels are the classic minimax polynomials of fdlibm (Sun Microsystems, 1993) on [-pi/4, pi/4]
// and the arc tangent's reduction to |x| <= 7/16; the argument is reduced by multiples of pi/2 in two
// parts (Cody and Waite).
#pragma once

#include <cmath>

namespace qz::astro::fast {

namespace detail {

// Templates of the number type so that lanes of moments (astro/lanes.h) evaluate the same polynomials.
template <class R>
inline R SinKernel(R x, R z) {
    constexpr double s1 = -1.66666666666666324348e-01, s2 = 8.33333333332248946124e-03,
                     s3 = -1.98412698298579493134e-04, s4 = 2.75573137070700676789e-06,
                     s5 = -2.50507602534068634195e-08, s6 = 1.58969099521155010221e-10;
    const R r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
    return x + x * z * (s1 + z * r);
}

template <class R>
inline R CosKernel(R z) {
    constexpr double c1 = 4.16666666666666019037e-02, c2 = -1.38888888888741095749e-03,
                     c3 = 2.48015872894767294178e-05, c4 = -2.75573143513906633035e-07,
                     c5 = 2.08757232129817482790e-09, c6 = -1.13596475577881948265e-11;
    const R r = z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * c6)))));
    const R hz = 0.5 * z;
    const R w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + z * r);
}

// The arc tangent's constants after the argument's reduction (atan 0.5, atan 1, atan 1.5 and pi/2 in a
// high and a low part) and its polynomial in z = a^2 and w = z^2 of the reduced argument a.
inline constexpr double kAtanHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                     9.82793723247329054082e-01, 1.57079632679489655800e+00};
inline constexpr double kAtanLo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                     1.39033110312309984516e-17, 6.12323399573676603587e-17};

template <class R>
inline R AtanPolynomial(R z, R w) {
    constexpr double aT[] = {
        3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
        -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
        6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
        -3.65315727442169155270e-02, 1.62858201153657823623e-02};
    const R s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
    const R s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
    return s1 + s2;
}

// std::nearbyint(y) in the default rounding mode (ties to even) for |y| < 2^51, without the library call
// (the instruction for it needs SSE4.1): adding and subtracting 1.5 * 2^52 leaves no fraction bits, and
// copysign restores the -0 that nearbyint gives for -0.5 <= y <= -0.
inline double NearestInteger(double y) {
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
    return std::copysign((y + kShift) - kShift, y);
}

}  // namespace detail

// sin x and cos x together. Arguments beyond the reduction's range (or not finite) go to the library.
inline void SinCos(double x, double& s, double& c) {
    if (!(std::fabs(x) < 1e5)) {
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    constexpr double twoOverPi = 6.36619772367581382433e-01;
    constexpr double pio2hi = 1.57079632673412561417e+00;  // first 33 bits of pi/2
    constexpr double pio2lo = 6.07710050650619224932e-11;  // pi/2 - pio2hi
    const double k = detail::NearestInteger(x * twoOverPi);
    const double r = (x - k * pio2hi) - k * pio2lo;
    const double z = r * r;
    const double sr = detail::SinKernel(r, z);
    const double cr = detail::CosKernel(z);
    switch (static_cast<long>(k) & 3) {
        case 0:
            s = sr;
            c = cr;
            break;
        case 1:
            s = cr;
            c = -sr;
            break;
        case 2:
            s = -sr;
            c = -cr;
            break;
        default:
            s = -cr;
            c = sr;
            break;
    }
}

inline double Sin(double x) {
    double s, c;
    SinCos(x, s, c);
    return s;
}

inline double Cos(double x) {
    double s, c;
    SinCos(x, s, c);
    return c;
}

// Arc tangent of any finite or infinite x.
inline double Atan(double x) {
    using detail::kAtanHi, detail::kAtanLo;
    if (std::isnan(x)) return x;
    const bool negative = std::signbit(x);
    double a = std::fabs(x);
    int id;
    if (a < 0.4375) {
        id = -1;
    } else if (a < 1.1875) {
        if (a < 0.6875) {
            id = 0;
            a = (2.0 * a - 1.0) / (2.0 + a);
        } else {
            id = 1;
            a = (a - 1.0) / (a + 1.0);
        }
    } else if (a < 2.4375) {
        id = 2;
        a = (a - 1.5) / (1.0 + 1.5 * a);
    } else {
        id = 3;
        a = a > 1e300 ? 0.0 : -1.0 / a;
    }
    const double z = a * a;
    const double w = z * z;
    const double p = detail::AtanPolynomial(z, w);
    double result;
    if (id < 0) {
        result = a - a * p;
    } else {
        result = kAtanHi[id] - ((a * p - kAtanLo[id]) - a);
    }
    return negative ? -result : result;
}

// Arc tangent of y/x in (-pi, pi], with the quadrant of (x, y); atan2(0, 0) = 0.
inline double Atan2(double y, double x) {
    constexpr double pi = 3.1415926535897931160e+00;
    constexpr double piLo = 1.2246467991473531772e-16;
    if (x == 0.0) {
        if (y == 0.0) return std::signbit(x) ? (std::signbit(y) ? -pi : pi) : y;
        return y > 0.0 ? 1.5707963267948966 : -1.5707963267948966;
    }
    const double ax = std::fabs(x), ay = std::fabs(y);
    double a;
    if (ay > ax * 1e17) {
        a = 1.5707963267948966;  // |y/x| beyond the kernel's reach
    } else if (x < 0.0 && ay < ax * 1e-17) {
        a = 0.0;
    } else {
        a = Atan(ay / ax);
    }
    if (x > 0.0) return std::signbit(y) ? -a : a;
    const double r = pi - (a - piLo);
    return std::signbit(y) ? -r : r;
}

}  // namespace qz::astro::fast
