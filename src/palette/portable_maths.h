// The few functions of real numbers that the colour spaces need, computed
// from additions, multiplications, divisions and square roots alone, in a
// fixed order. Each of these is exactly rounded on every target (x86-64 with
// SSE2, mingw-w64, WebAssembly), so the same colour gives the same bits, and
// the same palette the same choices, wherever the tools run: the maths
// libraries of those targets differ in the last bit of cbrt, pow, exp and
// the trigonometric functions. Each is within a few units in the last place
// of the true value over the range the colour spaces use.
#pragma once

namespace zuk {

// The cube root; x may be negative.
double cube_root(double x);

// e^x, for |x| below 700.
double exp_of(double x);

// The natural logarithm of x > 0.
double log_of(double x);

// x^y for x > 0 (0 for x == 0 and y > 0).
double power(double x, double y);

// The sine and the cosine of an angle in degrees.
double sin_degrees(double angle);
double cos_degrees(double angle);

// The angle of the point (x, y) in degrees, from 0 to 360; 0 at the origin.
double angle_degrees(double y, double x);

}  // namespace zuk
