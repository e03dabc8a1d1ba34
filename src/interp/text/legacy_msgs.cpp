/*
 * Holds a fixed set of message texts and hands them out by number. The table lists only the
 * numbers that have a text, and a check run while compiling proves that each number is in range
 * and each text fits an 80-byte buffer. The lookup leans on that check: it copies without a length
 * test of its own.
 */
#include "interp/text/legacy_msgs.h"

#include <cstdio>
#include <cstring>

namespace {

// index is the message number callers ask for, not the position in MESSAGES; the two differ
// wherever numbers are left out.
struct msg_entry {
    int index;
    const char* text;
};

// Numbers 2, 9 and 10, among others, have no entry and read as "". Texts with % fields are stored
// as format strings, so the caller supplies the values. Blanks count: " Within groups" starts with
// one so that it is 14 characters wide like "Between groups".
constexpr msg_entry MESSAGES[] = {
    {1, "     (8087 support included)\r\n"},
    {3, "Expansion Modules Attached:\r\n"},
    {4, "     (none)\r\n"},
    {5, "Invalid option(s)\r\n"},
    {6, "\r\nInitialization failure.\r\n"},
    {7, "\r\nAllocation failure.\r\n"},
    {8, "\r\nThis copy of Orvel is damaged; please contact the Orvel team.\r\n"},
    {11, "nvar %d nobs %d\n"},
    {12, "mvar %d mobs %d tobs %d\n"},
    {13, "lrecl %d\n"},
    {14, "%8x memsize\n"},
    {16, "%8lx xtraptr\n"},
    {17, "%8lx vlblptr\n"},
    {18, "%8lx cddaptr\n"},
    {19, "Map:\n"},
    {21, "base %4x stack %4x mneed %4x\n"},
    {22, "EMSmode %s v%x st=%x mh=%x s0=%x tp=%x fp=%x up=%x\n"},
    {23, "Analysis of Variance\n"},
    {24, "Between groups"},
    {25, " Within groups"},
    {26, "chi2(x) = x%8.4fx  Prob>chi2 = x%5.3f\n"},
    {27, "Bartlett's test for equal variances:  "},
    {28, "Bartlett's test performed on cells with positive variance:\n"},
    {29, "single"},
    {30, "multiple"},
    {31, "%d %s-observation cells not used\n"},
    {32, "Comparison of "},
    {33, "(Bonferroni)\n"},
    {34, "(Scheffe)\n"},
    {35, "(Sidak)\n"},
    {36, "Row Mean-"},
    {37, "Col Mean "},
    {39, "Variable "},
    {42, ", convergence not achieved."},
    {44, " completely determined.\n"},
    {45, "Comparison of Outcomes and Probabilities\n"},
    {46, "Pr < .5"},
    {47, "Pr >= .5"},
    {54, " predicts %s perfectly"},
    {55, "success"},
    {56, "failure"},
    {57, "%s dropped and %d obs not used\n"},
    {58, "outcome = "},
    {59, " except for\n"},
    {60, " subsample:\n"},
    {63, "Number of Observations"},
    {66, "Negative"},
    {67, "Zero"},
    {68, "Positive"},
    {69, "Missing"},
    {70, "(More than 99 unique values)\n"},
    {71, "(%d unique value"},
    {72, " is labeled "},
    {73, "and all values are"},
    {74, "but %d value"},
    {75, "s are"},
    {76, " is"},
    {77, " NOT"},
    {78, " documented in the label.\n"},
    {79, "Means"},
    {80, "Standard Deviations"},
    {81, "Frequencies"},
    {82, "(Type exit to return to Orvel)"},
    {83, " is %s in using data but will be %s now)\n"},
    {84, "(eof not at end of obs)\n"},
    {85, "(%d observations read)\n"},
    {86, "assertion is false"},
    {89, "(null assertion)"},
    {90, "(%d observation"},
    {91, "deleted)"},
    {92, "created)\n"},
    {93, "insufficient observations\n"},
    {94, "nonpositive values encountered\n"},
    {95, "not labeled\n"},
    {96, " duplicated\n"},
    {97, "A new version of Orvel is available\n"},
    {98, "To order, telephone the Orvel team at +1 555 0100.\n"},
    {99, "principal components"},
    {100, "principal component factors"},
    {101, "principal factors"},
    {102, "maximum likelihood factors"},
    {103, "iterated principal factors"},
    {104, "Component    Eigenvalue     Difference    Proportion    Cumulative\n"},
};

// Tests the number and length of each entry, but not whether a number occurs twice.
consteval bool messages_fit()
{
    for (const msg_entry& e : MESSAGES) {
        if (e.index < 0 || e.index >= CMD_MSG_COUNT) return false;
        int n = 0;
        while (e.text[n]) ++n;
        // 79 characters plus the closing NUL fill 80 bytes exactly, so 80 characters are already
        // too many.
        if (n >= 80) return false;
    }
    return true;
}
static_assert(messages_fit(), "a legacy message is out of range or longer than the 80-byte buffer");

}  // namespace

// dst needs room for 80 bytes. Number 5 writes 19 characters and a NUL; number 2 writes just the
// NUL.
char* legacy_msg_text(char* dst, int i)
{
    const char* text = "";
    // The scan runs to the end, so the later of two entries with the same number would win.
    for (const msg_entry& e : MESSAGES)
        if (e.index == i) text = e.text;
    strcpy(dst, text);
    return dst;
}
