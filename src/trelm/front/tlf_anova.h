// The term-list part of the model record of the anova and manova commands:
// the record owns a packed list of term records (tlf_plist.h). The rest
// of the record, and what the counts and the term fields after byte 13
// mean, belong to those commands.
#pragma once
#include <cstdint>

struct anova_model {
    int16_t counts[4];
    double value;
    uint8_t* terms;  // the packed term list
};

// An empty term list: the four counts and the double 0, the terminating
// zero word at the start of the list.
void anova_terms_reset(anova_model* m);
