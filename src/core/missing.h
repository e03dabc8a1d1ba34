// Missing values of doubles.
//
// The system missing value . is 2^1023; .a to .z are 2^1023 x (1 + k/4096),
// that is the same bits with k in bits 40-47. Any value at or above . is
// missing, so missing values sort above every number, in the order ., .a .. .z.
#pragma once
#include <bit>
#include <cstdint>

constexpr uint64_t MV_BITS = 0x7FE0000000000000ULL;

constexpr double mv_ext(int k)  // k = 0 for ., 1..26 for .a .. .z
{
    return std::bit_cast<double>(MV_BITS + (static_cast<uint64_t>(k) << 40));
}
constexpr double MV_SYS = mv_ext(0);
constexpr double MV_Z = mv_ext(26);
constexpr double MV_MAX_DOUBLE = 8.988465674311579e307;  // largest non-missing double

constexpr bool mv_is_missing(double x) { return x >= MV_SYS; }
// The result of an operator on two numbers that are not missing: past the
// largest double that is not (an overflow, or no number at all) it is the
// missing value ., never one of the values among .'s codes.
constexpr double mv_of_result(double r) { return r < MV_SYS ? r : MV_SYS; }
// A double that outside code (a plug-in, Java, a database driver) hands in,
// as the program can hold it: a number within -maxdouble..maxdouble and the
// 27 missing values pass unchanged; NaN, the infinities, finite values past
// either end of the range and the bit patterns between the missing values
// (which would read back as no letter at all) become the missing value ..
constexpr double mv_from_outside(double x)
{
    if (x >= -MV_MAX_DOUBLE && x <= MV_MAX_DOUBLE) return x;
    if (x >= MV_SYS && x <= MV_Z && ((std::bit_cast<uint64_t>(x) - MV_BITS) & ((uint64_t{1} << 40) - 1)) == 0)
        return x;
    return MV_SYS;
}
// 0 for ., 1..26 for .a .. .z; -1 for a value that is not missing.
constexpr int mv_letter(double x)
{
    if (!(x >= MV_SYS)) return -1;
    return static_cast<int>((std::bit_cast<uint64_t>(x) >> 40) & 0xFF);
}
