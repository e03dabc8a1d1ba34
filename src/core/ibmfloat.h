// Conversion of 8-byte values between IBM System/360 hexadecimal floating
// point (the number format of transport files), big-endian IEEE 754 and
// native doubles; and the combinatorial functions comb() and lnfactorial().
#pragma once

enum : int {
    NUM_KIND_IBM = 1,     // sign bit, 7-bit excess-64 exponent of 16, 56-bit fraction; big-endian
    NUM_KIND_IEEE_BE = 2, // IEEE 754 double, big-endian
    NUM_KIND_NATIVE = 3,  // the machine's double (0 means the same)
};

// Converts the 8 bytes at in (of kind from) into out (of kind to):
// 0, -1 when from is not a kind, -2 when to is not.
//
// Missing values travel as an IBM first byte other than zero followed by
// seven zero bytes, and in the IEEE forms as FF FF, the complement of that
// byte, and five zero bytes. An IEEE value too small for the IBM form
// becomes zero; one too large becomes the largest IBM number of its sign.
int num_convert_ibm(const void* in, int from, void* out, int to);

// The number of combinations of n things taken k at a time (arguments
// integers to within a relative 1e-5), or the missing value.
double num_comb(double n, double k);
// The natural logarithm of n!, or the missing value.
double num_lnfactorial(double n);
