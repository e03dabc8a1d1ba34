// Colour schemes of the text windows and of printed output: the built-in
// tables, choosing one, and the saved choices and custom schemes.
#include "help/win_scheme.h"

#include <gtest/gtest.h>

#include <string>

#include "core/prefs.h"
#include "support/scratch_prefs.h"

namespace {

// Gives a record the built-in schemes for its kind and preference group. Both are set before the
// scheme calls, and the group also names where a later load or save looks, for example "Viewer"
// and "Viewer_2".
wininfodf window(int kind, const char* group)
{
    wininfodf w;
    win_init(&w);
    w.kind = kind;
    std::snprintf(w.prefgroup, sizeof w.prefgroup, "%s", group);
    view_scheme_builtin(&w);
    view_scheme_reset(&w);
    return w;
}

// One string for the three components lets a single comparison check a whole colour and shows it
// in full when it fails.
std::string rgb(const winpendf& p)
{
    return std::to_string(p.pred) + "," + std::to_string(p.pgreen) + "," + std::to_string(p.pblue);
}

TEST(TextWinScheme, ApplyingASchemeFillsPensAndTheirSixteenBitColours)
{
    wininfodf w = window(WIN_KIND_VIEWER, "Viewer");
    w.schemetype = 1;  // Studio
    view_scheme_apply(&w);
    EXPECT_EQ(rgb(w.pens[WIN_PEN_RESULTS]), "0,0,128");
    // Multiplying by 257 stretches 8 bits over 16 so that 255 becomes 65535; 128 becomes 32896.
    EXPECT_EQ(w.pens[WIN_PEN_RESULTS].color.blue, 128 * 257);
    EXPECT_EQ(w.pens[WIN_PEN_LINK].ul, 1);
    EXPECT_EQ(w.pens[WIN_PEN_INPUT].bold, 1);
    EXPECT_EQ(rgb(w.pens[WIN_PEN_PLAIN]), "0,255,255");
    w.schemetype = 9;  // Custom 3 starts as Classic
    view_scheme_apply(&w);
    EXPECT_EQ(rgb(w.pens[WIN_PEN_BACKGROUND]), "0,0,0");
    EXPECT_EQ(rgb(w.pens[WIN_PEN_TEXT]), "0,255,0");
    EXPECT_EQ(w.pens[WIN_PEN_HILITE].bold, 1);
    EXPECT_EQ(w.pens[WIN_PEN_RESULTS].bold, 0);
    EXPECT_STREQ(win_scheme_names[9], "Custom 3");
}

TEST(TextWinScheme, SavedChoiceOutOfRangeOrAbsentFallsBackToStandard)
{
    scratch_prefs prefs("TextWinScheme");
    wininfodf res = window(WIN_KIND_RESULTS, "Results");
    wininfodf view = window(WIN_KIND_VIEWER, "Viewer");
    // Without a choice the line gap is the kind's, whatever was saved.
    set_pref_put_int("Results", "linegap", 4);
    set_pref_put_int("Viewer", "linegap", 4);
    // Both records start from a scheme other than 0, so the 0 expected below must have been set by
    // the load and is not a leftover.
    res.schemetype = view.schemetype = 5;
    view_load_scheme(&res);
    view_load_scheme(&view);
    EXPECT_EQ(res.schemetype, 0);
    EXPECT_EQ(res.linegap, 1);
    EXPECT_EQ(view.linegap, 0);
    // The scheme indexes end at 9 with "Custom 3", so 10 is the first value too high and -1 the
    // first too low. The record is put back to 4 before each load for the same reason as above.
    for (int bad : {10, -1}) {
        set_pref_put_int("Viewer", "schemetype", bad);
        view.schemetype = 4;
        view_load_scheme(&view);
        EXPECT_EQ(view.schemetype, 0) << bad;
    }
    // With a valid choice the line gap of 4 saved earlier in this test counts at last; until now
    // the load had ignored it.
    set_pref_put_int("Viewer", "schemetype", 2);
    view_load_scheme(&view);
    EXPECT_EQ(view.schemetype, 2);
    EXPECT_EQ(view.linegap, 4);
    EXPECT_EQ(rgb(view.pens[WIN_PEN_BACKGROUND]), "0,0,0");
    // A negative gap resets.
    set_pref_put_int("Viewer", "linegap", -2);
    view_load_scheme(&view);
    EXPECT_EQ(view.linegap, 0);
}

TEST(TextWinScheme, CustomPenListsChangeOnlyThePensTheyReach)
{
    scratch_prefs prefs("TextWinScheme");
    wininfodf w = window(WIN_KIND_RESULTS, "Results");
    // Schemes 7 to 9 are the custom ones and are stored in the groups "Results_1" to "Results_3",
    // so 7 makes the first of them current.
    set_pref_put_int("Results", "schemetype", 7);
    set_pref_put_str("Results_1", "pen_red", "10,20");
    // Any bold value is reduced to a flag: 2 reads back as 1 for pen 1, and -1 leaves pen 2 not
    // bold.
    set_pref_put_str("Results_1", "pen_bold", "0,2,-1");
    // A scheme has eight pens, so the eighth value lands in pen 7 and a longer list must not write
    // past it.
    set_pref_put_str("Results_2", "pen_green", "1,2,3,4,5,6,7,8,9,10");
    set_pref_put_str("Results_3", "pen_blue", "x,7");
    view_load_scheme(&w);
    const winschemedf* c1 = w.schemes[7];
    EXPECT_EQ(c1[0].pred, 10u);
    EXPECT_EQ(c1[1].pred, 20u);
    EXPECT_EQ(c1[2].pred, 0u);    // Standard's
    EXPECT_EQ(c1[4].pred, 255u);  // Standard's errors
    EXPECT_EQ(c1[0].bold, 0);
    EXPECT_EQ(c1[1].bold, 1);
    EXPECT_EQ(c1[2].bold, 0);
    EXPECT_EQ(c1[5].bold, 1);     // not reached: Standard's input pen
    EXPECT_EQ(w.schemes[8][7].pgreen, 8u);  // the ninth and tenth values are ignored
    EXPECT_EQ(w.schemes[9][0].pblue, 0u);   // a malformed item reads as 0
    EXPECT_EQ(w.schemes[9][1].pblue, 7u);
    // The choice is applied.
    EXPECT_EQ(w.pens[0].pred, 10u);
    EXPECT_EQ(w.pens[0].color.red, 10 * 257);
}

TEST(TextWinScheme, SavedSchemesReadBack)
{
    scratch_prefs prefs("TextWinScheme");
    wininfodf w = window(WIN_KIND_VIEWER, "Viewer");
    w.schemetype = 8;
    w.linegap = 3;
    w.schemes[8][6].pred = 17;
    w.schemes[8][6].ul = 0;
    w.schemes[9][2].bold = 1;
    view_save_scheme(&w);
    char text[100];
    // Scheme 8 is the second custom one, hence "Viewer_2". The list has one value per pen, and the
    // changed pen 6 is the seventh of eight.
    EXPECT_STREQ(set_pref_get_str("Viewer_2", "pen_red", "", text, sizeof text), "255,0,0,0,255,0,17,0");
    // A new record holds just the built-in values, so what differs from them after the load has
    // come from the preferences.
    wininfodf back = window(WIN_KIND_VIEWER, "Viewer");
    view_load_scheme(&back);
    EXPECT_EQ(back.schemetype, 8);
    EXPECT_EQ(back.linegap, 3);
    EXPECT_EQ(back.schemes[8][6].pred, 17u);
    EXPECT_EQ(back.schemes[8][6].ul, 0);
    EXPECT_EQ(back.schemes[9][2].bold, 1);
    // Loading also applies the chosen scheme, so the pens carry the saved red without a separate
    // call to view_scheme_apply.
    EXPECT_EQ(back.pens[6].pred, 17u);
}

TEST(TextWinScheme, ViewersFollowTheTemplate)
{
    wininfodf* v = view_new();
    ASSERT_TRUE(v);
    wininfodf* t = win_global(WIN_GLOBAL_VIEWER);
    // The template is shared by the whole process, so its choice is put back at the end, and
    // applied again so that its pens agree with it. The assertion that can leave the test early
    // comes before the template is touched.
    const int32_t saved = t->schemetype;
    t->schemetype = 3;
    view_scheme_apply(t);
    view_scheme_copy(v);
    EXPECT_EQ(v->schemetype, 3);
    EXPECT_EQ(rgb(v->pens[WIN_PEN_RESULTS]), "128,64,0");
    t->schemetype = saved;
    view_scheme_apply(t);
    view_free(v);
}

TEST(TextWinScheme, PrinterSchemes)
{
    scratch_prefs prefs("TextWinScheme");
    wiprinterdf p;
    prn_scheme_init(&p);
    EXPECT_STREQ(p.prefgroup, "ovtxprn");
    EXPECT_EQ(p.logo, 1);
    EXPECT_EQ(p.page_settings[3], 1.0);
    // The printer has fewer schemes than a window: 4 already falls back to 0, while 3 is saved and
    // read back below.
    set_pref_put_int("ovtxprn", "schemetype", 4);
    p.schemetype = 1;
    prn_load_scheme(&p);
    EXPECT_EQ(p.schemetype, 0);
    EXPECT_EQ(rgb(p.pens[WIN_PEN_ERROR]), "0,0,0");
    // Scheme 0 prints errors in black, so bold is what sets them apart from other text.
    EXPECT_EQ(p.pens[WIN_PEN_ERROR].bold, 1);
    EXPECT_EQ(p.pens[WIN_PEN_LINK].ul, 1);
    p.schemetype = 3;
    // Pen 4 is the error pen. Only its green is changed, so the red checked at the end shows that
    // the rest of the pen survives saving and loading.
    p.schemes[3][4].pgreen = 99;
    prn_save_scheme(&p);
    wiprinterdf back;
    prn_scheme_init(&back);
    prn_load_scheme(&back);
    EXPECT_EQ(back.schemetype, 3);
    EXPECT_EQ(back.pens[WIN_PEN_ERROR].pgreen, 99u);
    EXPECT_EQ(back.pens[WIN_PEN_ERROR].pred, 255u);  // the colour scheme's errors
}

}  // namespace
