#pragma once

#include <QRgb>
#include <QtGlobal>

// Fixed-point arithmetic of the cover flow: 32-bit numbers with 10 fraction
// bits (1024 stands for 1.0), angles in 1/1024 of a full turn.

// Sine from a 65-entry table with linear interpolation; any angle counts,
// taken modulo a full turn.
int fixedSin(int angle);
int fixedCos(int angle);
// The product, shifted right by 10 in 64 bits and cut to 32.
int fixedMul(int a, int b);
// The quotient in 64 bits, cut to 32; den must not be 0. num is taken as
// 64 bits so that products of two fixed-point values fit.
int fixedDiv(qint64 num, int den);
// c1 weighted by blend / 256 plus c2 by the rest, per colour; opaque.
QRgb blendColor(QRgb c1, QRgb c2, int blend);
