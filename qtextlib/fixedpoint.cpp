/*
 * Integer sine, cosine, product, quotient and colour mixing; the cosine reuses the sine a quarter
 * turn on.
 */
#include "qtextlib/fixedpoint.h"

#include <QtGlobal>

namespace {

// Entry k: floor(1024 × sin(2π × (16k + 0.5) / 1024)).
constexpr int kSineTable[65] = {
    3,     103,   202,   300,   394,   485,   571,   652,   726,   793,   853,   904,   947,
    980,   1004,  1019,  1023,  1018,  1003,  978,   944,   901,   849,   789,   721,   647,
    566,   479,   388,   294,   196,   97,    -4,    -104,  -203,  -301,  -395,  -486,  -572,
    -653,  -727,  -794,  -854,  -905,  -948,  -981,  -1005, -1020, -1024, -1019, -1004, -979,
    -945,  -902,  -850,  -790,  -722,  -648,  -567,  -480,  -389,  -295,  -197,  -98,   3,
};

} // namespace

int fixedSin(int angle)
{
    // The low 10 bits are the angle modulo a turn, negative angles included.
    const int a = angle & 1023;
    // The upper six bits pick an entry from 0 to 63, so i + 1 stays within the 65. Angle 8 gives i
    // = 0, f = 8 and 3 + 8 * 100 / 16 = 53.
    const int i = a >> 4;
    const int f = a & 15;
    return kSineTable[i] + (f * (kSineTable[i + 1] - kSineTable[i])) / 16;
}

int fixedCos(int angle)
{
    return fixedSin(angle + 256);
}

int fixedMul(int a, int b)
{
    return int((qint64(a) * b) >> 10);
}

int fixedDiv(qint64 num, int den)
{
    // For 1024 / 2048 the division gives 524288, and the shift leaves 512, which is 0.5.
    return int(((num * (qint64(1) << 20)) / den) >> 10);
}

QRgb blendColor(QRgb c1, QRgb c2, int blend)
{
    // A blend of 256 gives c1, 0 gives c2.
    const auto mix = [blend](int a, int b) { return a * blend / 256 + b * (256 - blend) / 256; };
    return qRgb(mix(qRed(c1), qRed(c2)), mix(qGreen(c1), qGreen(c2)), mix(qBlue(c1), qBlue(c2)));
}
