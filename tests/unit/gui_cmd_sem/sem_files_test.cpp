/*
 * Checks how a save or export picks its file type and what follows from that type: the pop-up's
 * entries, the image format, the JPEG quality and the typed export command. A path and a pop-up
 * position are first resolved to a type, and the other functions take that type. The tests call
 * plain functions and write no files.
 */
#include "gui/cmd/sem/sem_files.h"

#include <gtest/gtest.h>

#include <string>

#include "graph/devices/gdev_cairo.h"

namespace {

// Labels of a list up to its end.
std::string sf_labels(const char* const* l)
{
    std::string s;
    for (int i = 0; l[i]; i += 2) s += std::string(s.empty() ? "" : " ") + l[i] + "=" + l[i + 1];
    return s;
}

}  // namespace

TEST(SemFiles, TheListsOfThePopUp)
{
    EXPECT_EQ(sf_labels(sem_file_types(false)), "FILE_TYPE_OVSEM=*.ovsem");
    EXPECT_EQ(sf_labels(sem_file_types(true)),
              "FILE_TYPE_OVSEM=*.ovsem FILE_TYPE_PDF=*.pdf FILE_TYPE_PNG=*.png FILE_TYPE_GIF=*.gif "
              "FILE_TYPE_JPEG_HIGH_QUALITY=*.jpg FILE_TYPE_JPEG_MAX_QUALITY=*.jpg FILE_TYPE_TIFF=*.tif "
              "FILE_TYPE_PS=*.ps FILE_TYPE_EPS_TIFF_PREVIEW=*.eps FILE_TYPE_EPS=*.eps");
}

TEST(SemFiles, TheExtensionDecidesBeforeThePopUp)
{
    struct row {
        const char* path;
        // Position in the full pop-up list, counted from 0: item 2 is PNG and item 9, the last of
        // ten, is EPS.
        int item;
        int type;
    };
    const row rows[] = {
        {"/p/d.JPEG", 5, SEM_FILE_JPEG_HIGH},  // the maximum picked, the name wins
        {"/p/d.jpg", 5, SEM_FILE_JPEG_HIGH},
        {"/p/d.eps", 9, SEM_FILE_EPS_PREVIEW},  // plain EPS picked: still the preview
        {"/p/d.Tiff", 0, SEM_FILE_TIFF},
        {"/p/d.tif", 0, SEM_FILE_TIFF},
        {"d.PDF", 3, SEM_FILE_PDF},
        {"d.gif", 0, SEM_FILE_GIF},
        {"d.ps", 0, SEM_FILE_PS},
        {"d.png", 0, SEM_FILE_PNG},
        {"d.ovsem", 2, SEM_FILE_DIAGRAM},
        {"/p/d.txt", 2, SEM_FILE_PNG},  // no known extension: the pop-up
        {"/p/d.txt", 0, SEM_FILE_DIAGRAM},
        {"/p/d", 9, SEM_FILE_EPS},
        {"/p.png/d", 6, SEM_FILE_TIFF},  // a folder's extension is no file's
        {"/p/d.", 1, SEM_FILE_PDF},
    };
    // Letter case is ignored and a bare trailing dot counts as no extension. Where two types share
    // a pattern, as with *.jpg and *.eps, the name resolves to the first of them in the list.
    for (const row& r : rows) EXPECT_EQ(sem_type_from_filename(r.path, r.item), r.type) << r.path << " item " << r.item;
}

TEST(SemFiles, WhatEachTypeIsWrittenAs)
{
    // Numbers outside the known types, such as 0, 11 and -3, fall back to the diagram.
    for (int t : {0, int(SEM_FILE_DIAGRAM), 11, -3}) EXPECT_TRUE(sem_type_is_diagram(t)) << t;
    // Relies on the enum running from PDF to EPS without a diagram value in between.
    for (int t = SEM_FILE_PDF; t <= SEM_FILE_EPS; ++t) EXPECT_FALSE(sem_type_is_diagram(t)) << t;
    EXPECT_EQ(sem_type_bitmap_format(SEM_FILE_PNG), GW_IMAGE_PNG);
    EXPECT_EQ(sem_type_bitmap_format(SEM_FILE_GIF), GW_IMAGE_GIF);
    EXPECT_EQ(sem_type_bitmap_format(SEM_FILE_JPEG_MAX), GW_IMAGE_JPEG);
    EXPECT_EQ(sem_type_bitmap_format(SEM_FILE_TIFF), GW_IMAGE_TIFF);
    // These have no bitmap format, which is reported as -1.
    for (sem_file_type t : {SEM_FILE_DIAGRAM, SEM_FILE_PDF, SEM_FILE_PS, SEM_FILE_EPS}) EXPECT_EQ(sem_type_bitmap_format(t), -1) << t;
    EXPECT_EQ(sem_type_jpeg_quality(SEM_FILE_JPEG_HIGH), 90);
    EXPECT_EQ(sem_type_jpeg_quality(SEM_FILE_JPEG_MAX), 100);
}

TEST(SemFiles, TheTypedExportLines)
{
    // The path arrives already quoted and is copied as it stands, so the compound quotes around a
    // name containing a quote survive. Both EPS types spell out the preview option, and replace
    // comes last.
    EXPECT_EQ(sem_export_command(SEM_FILE_EPS_PREVIEW, "\"/p/d.eps\"", true),
              "graph export \"/p/d.eps\", as(eps) preview(on) replace");
    EXPECT_EQ(sem_export_command(SEM_FILE_EPS, "\"/p/d.eps\"", false), "graph export \"/p/d.eps\", as(eps) preview(off)");
    EXPECT_EQ(sem_export_command(SEM_FILE_PS, "\"/p/d.ps\"", false), "graph export \"/p/d.ps\", as(ps)");
    EXPECT_EQ(sem_export_command(SEM_FILE_PS, "`\"/p/a\"b.ps\"'", true), "graph export `\"/p/a\"b.ps\"', as(ps) replace");
    // An empty string means that the type has no typed export line.
    EXPECT_EQ(sem_export_command(SEM_FILE_PNG, "\"/p/d.png\"", false), "");
    EXPECT_EQ(sem_export_command(SEM_FILE_DIAGRAM, "\"/p/d.ovsem\"", false), "");
}
