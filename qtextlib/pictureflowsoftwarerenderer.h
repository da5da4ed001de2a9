#pragma once

// Fixed-point arithmetic of the cover flow: 32-bit numbers with 10 fraction
// bits (1024 stands for 1.0), angles in 1/1024 of a full turn.

// Sine from a 65-entry table with linear interpolation; any angle counts,
// taken modulo a full turn.
int fixedSin(int angle);
int fixedCos(int angle);
// The product, shifted right by 10 in 64 bits and cut to 32.
int fixedMul(int a, int b);
