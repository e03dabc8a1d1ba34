// The graph record stream (spill, seek, reload), the bytes a gdi graph
// records and their replay on the recording device, the .gph read errors,
// and serset drawing.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "core/temp_names.h"
#include "data/dataset.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_prim.h"
#include "graph/record/rec_record.h"
#include "graph/record/rec_ssdraw.h"
#include "graph/serset/serset_store.h"
#include "support/output_capture.h"

namespace {

// Sets the globals that temporary file names are built from, so it must run before a stream is
// opened or a name is predicted. A trailing slash is dropped, except when the folder is the root
// itself, and the process number is kept to five digits at most.
void use_test_tmpdir()
{
    snprintf(tmpdir_path, sizeof tmpdir_path, "%s", ::testing::TempDir().c_str());
    size_t len = strlen(tmpdir_path);
    if (len > 1 && tmpdir_path[len - 1] == '/') tmpdir_path[len - 1] = 0;
    process_number = getpid() % 100000;
}

// The context is zeroed by make_unique before gr_ctx_init runs, and the window number is set last
// so that the initialisation cannot overwrite it.
std::unique_ptr<ginfodf> new_ctx(int32_t winno)
{
    auto c = std::make_unique<ginfodf>();
    gr_ctx_init(c.get());
    c->winno = winno;
    return c;
}

// Every byte of a stream, from a rewind to its end.
std::vector<uint8_t> stream_bytes(giodf* s)
{
    std::vector<uint8_t> out;
    EXPECT_EQ(gr_rec_rewind(s), 0);
    // The byte comes back as an int32_t, so a stored 255 stays apart from the negative value that
    // marks the end. Reading to the end leaves the stream in its end-of-data error until the next
    // rewind.
    for (int32_t b; (b = gr_rec_get_byte(s)) >= 0;) out.push_back(static_cast<uint8_t>(b));
    return out;
}

// A stream that reads the given bytes from a file, as a .gph file is read.
struct file_stream {
    // The path is the same for all instances, so building a second one rewrites the file under the
    // first. Play one to its end before making the next.
    std::string path;
    std::unique_ptr<ginfodf> ctx = new_ctx(-1);
    explicit file_stream(const std::vector<uint8_t>& bytes)
    {
        path = ::testing::TempDir() + "/gr_record_test.gph";
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        // The stream is marked as file input before it is opened, as the reading tests need a
        // saved graph and not a temporary record stream.
        ctx->stream.from_file = 1;
        EXPECT_EQ(gr_rec_open_file(&ctx->stream, path.c_str()), 0);
    }
    ~file_stream()
    {
        close(ctx->stream.fd);
        unlink(path.c_str());
    }
    // Plays records until one gives non-zero.
    int32_t play()
    {
        // The null device draws nothing, but the operands still land in the context's opt and
        // regs, where tests look at them. Record 15 ends the loop with 1. At the end of the file
        // the opcode itself is negative, which ends it with 691, so a cut file cannot loop
        // forever.
        int32_t rc;
        do {
            rc = gr_rec_play_op(ctx.get(), &ctx->stream, gr_rec_get_byte(&ctx->stream), {gr_null_device, nullptr});
        } while (rc == 0);
        return rc;
    }
};

// The buffer is written out when its last byte is filled, not when the next byte arrives: after
// GR_REC_BUF - 1 bytes nothing is spilled, and one more spills the whole buffer.
TEST(GraphStream, SpillsOnceAtTheBufferSizeAndReadsBack)
{
    use_test_tmpdir();
    auto c = new_ctx(7);
    giodf* s = &c->stream;
    gr_rec_open_temp(s, 7);
    ASSERT_EQ(s->error, 0);
    struct stat st;
    // lstat looks at the name itself, so a link there would show its own mode. The file must be
    // readable and writable by its owner alone.
    ASSERT_EQ(lstat(s->path, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    gr_rec_begin_write(s);
    // The pattern repeats every 251 bytes, which does not divide a power of two, so a block read
    // back from the wrong place would show.
    for (int32_t i = 0; i < GR_REC_BUF - 1; ++i) gr_rec_put_byte(s, static_cast<uint8_t>(i % 251));
    EXPECT_EQ(s->spilled, 0);
    gr_rec_put_byte(s, 7);
    EXPECT_EQ(s->spilled, GR_REC_BUF);
    std::vector<uint8_t> got = stream_bytes(s);
    ASSERT_EQ(got.size(), static_cast<size_t>(GR_REC_BUF));
    EXPECT_EQ(got[1000], 1000 % 251);
    EXPECT_EQ(got.back(), 7);
    // Past the end: error 5 until the next rewind.
    EXPECT_EQ(s->error, GR_RE_EOD);
    EXPECT_EQ(gr_rec_get_i32(s), -1);
    EXPECT_EQ(gr_rec_rewind(s), 0);
    EXPECT_EQ(gr_rec_get_byte(s), 0);
    // The name is copied first because it is needed after the close, which must also remove the
    // file.
    const std::string path = s->path;
    gr_rec_close(s);
    EXPECT_NE(lstat(path.c_str(), &st), 0);
}

TEST(GraphStream, ValuesNeverStraddleASpillAndSeeksReloadAWindow)
{
    use_test_tmpdir();
    auto c = new_ctx(8);
    giodf* s = &c->stream;
    gr_rec_open_temp(s, 8);
    gr_rec_begin_write(s);
    // With 16382 bytes buffered, a 4-byte value does not fit before the end. The buffer is spilled
    // short, at 16382, so that the value lies whole in the next one.
    for (int32_t i = 0; i < 16382; ++i) gr_rec_put_byte(s, 1);
    const int32_t four = 0x01020304;
    gr_rec_put_bytes(s, &four, 4);  // would reach the end of the buffer: spilled first
    EXPECT_EQ(s->spilled, 16382);
    // The loop starts at 16382 + 4, so i is the stream position and a byte read back can be
    // checked as position % 253.
    for (int32_t i = 16386; i < 40000; ++i) gr_rec_put_byte(s, static_cast<uint8_t>(i % 253));
    ASSERT_EQ(gr_rec_rewind(s), 0);
    ASSERT_EQ(gr_rec_seek(s, 16382, 0), 0);
    EXPECT_EQ(gr_rec_get_i32(s), 0x01020304);
    // The window now starts at 16382: position 100 reloads from 0, and
    // 20000, outside that window, from 8192 before it.
    ASSERT_EQ(gr_rec_seek(s, 100, 0), 0);
    // fread counts the bytes taken from the file so far and len those in the buffer, so their
    // difference is where the window starts. For position 20000 that is 20000 - 8192 = 11808.
    EXPECT_EQ(s->fread - s->len, 0);
    EXPECT_EQ(gr_rec_get_byte(s), 1);
    ASSERT_EQ(gr_rec_seek(s, 20000, 0), 0);
    EXPECT_EQ(s->fread - s->len, 11808);
    EXPECT_EQ(gr_rec_get_byte(s), 20000 % 253);
    ASSERT_EQ(gr_rec_seek(s, 100, 0), 0);
    // Mode 1 moves from the current position and returns where it ends up, so an offset of 0 asks
    // for the position. Mode 0 returns 0 on success instead, and mode 2 is refused with -1.
    EXPECT_EQ(gr_rec_seek(s, 0, 1), 100);
    EXPECT_EQ(gr_rec_seek(s, 0, 2), -1);
    gr_rec_close(s);
}

// A link is planted at the name the stream would take first. The open must succeed under another
// name, and the file behind the link must keep its 4 bytes after a write and a close.
TEST(GraphStream, NeverOpensThroughALinkAtItsName)
{
    use_test_tmpdir();
    char predicted[PATH_MAX_ORVEL];
    util_tmpfile_name(predicted, 'G', 9);
    const std::string target = ::testing::TempDir() + "/gr_record_victim";
    FILE* f = fopen(target.c_str(), "w");
    fputs("keep", f);
    fclose(f);
    // A link left by an earlier run would make symlink fail, so the name is cleared first.
    unlink(predicted);
    ASSERT_EQ(symlink(target.c_str(), predicted), 0);
    auto c = new_ctx(9);
    gr_rec_open_temp(&c->stream, 9);
    ASSERT_EQ(c->stream.error, 0);
    EXPECT_STRNE(c->stream.path, predicted);
    gr_rec_begin_write(&c->stream);
    gr_rec_put_byte(&c->stream, 1);
    gr_rec_close(&c->stream);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 4);
    unlink(predicted);
    unlink(target.c_str());
}

// init, moveto, lineto, update and end on the built-in graph.
std::vector<uint8_t> draw_small_graph()
{
    // Leaves the built-in graph's stream open, since it is read after gr_close_current. A caller
    // that is done with it closes it with gr_rec_close, or the next graph would reuse it.
    use_test_tmpdir();
    gr_init();
    EXPECT_EQ(gr_open_graph(255, 255, 255, 0, 1, 6, 4, ""), 0);
    ginfodf* c = gr_cur_ctx;
    gr_moveto(c, 100, 200);
    gr_lineto(c, 30000, 20000);
    gr_close_current();
    return stream_bytes(&c->stream);
}

// A temporary folder that takes no file: the stream says which file could
// not be made and stays closed, and a graph opened on it is refused once,
// with its name as it was and no graph current to draw into.
TEST(GraphStream, AFolderThatTakesNoFileIsToldAndRefusesTheGraph)
{
    use_test_tmpdir();
    // Pointing at a folder that does not exist makes file creation fail even for a user whom
    // permissions would not stop.
    snprintf(tmpdir_path, sizeof tmpdir_path, "%s", (::testing::TempDir() + "no_such_folder").c_str());
    char named[PATH_MAX_ORVEL], builtin[PATH_MAX_ORVEL];
    // The last argument is the window number that goes into the name: 7 for the context made here,
    // 0 for the built-in graph. Both names are worked out now, while the folder setting is the
    // failing one.
    util_tmpfile_name(named, 'G', 7);
    util_tmpfile_name(builtin, 'G', 0);
    {
        output_capture out(255);  // the path on one line
        auto c = new_ctx(7);
        EXPECT_EQ(gr_rec_open_temp(&c->stream, 7), 603);
        EXPECT_EQ(c->stream.error, GR_RE_FILE);
        EXPECT_EQ(c->stream.open, 0);
        // Writing to the closed stream must be harmless, and the rewind reports the failure with
        // 1. The text check that follows also shows that neither of them adds a second message.
        gr_rec_begin_write(&c->stream);
        gr_rec_put_byte(&c->stream, 1);
        EXPECT_EQ(gr_rec_rewind(&c->stream), 1);
        EXPECT_EQ(unbroken(out.text()), "file " + std::string(named) + " could not be opened\n");
    }
    // Tests that ran before in this process may have left the built-in
    // graph's stream open, and an open stream would be reused.
    gr_rec_close(&gr_builtin_ctx.stream);
    gr_init();
    // Both graph types must be refused alike. The name asked for, "g1", must not stick, so the
    // built-in graph is still called "Graph".
    for (int gtype : {1, 3}) {
        output_capture out(255);  // the path on one line
        EXPECT_EQ(gr_open_graph(255, 255, 255, 0, gtype, 6, 4, "g1"), 603) << gtype;
        EXPECT_EQ(unbroken(out.text()), "file " + std::string(builtin) + " could not be opened\n") << gtype;
        EXPECT_EQ(gr_cur_ctx, nullptr) << gtype;
        EXPECT_STREQ(gr_builtin_ctx.name, "Graph") << gtype;
        EXPECT_EQ(gr_builtin_ctx.stream.open, 0) << gtype;
    }
    // Once the folder takes files, graphs are drawn again.
    EXPECT_GT(draw_small_graph().size(), 40u);
    gr_rec_close(&gr_builtin_ctx.stream);
}

TEST(GraphRecords, AGdiGraphRecordsHeaderRegistersAndDrawing)
{
    std::vector<uint8_t> b = draw_small_graph();
    ASSERT_GT(b.size(), 40u);
    // The four header bytes are followed by two register records, sub-codes 32 and 33, both with
    // value 0. They come before record 0, so they are not part of the register reset after it.
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 10),
              (std::vector<uint8_t>{0x81, 0x84, 0x23, 0x02, 0x94, 0x20, 0x00, 0x94, 0x21, 0x00}));
    EXPECT_EQ(b[10], 0);  // record 0 at offset 10: 32000 by 21333, 6 by 4, white
    // Operands are stored low byte first; the shift binds tighter than the or. The height follows
    // from the shape: 32000 x 4 / 6 = 21333.
    EXPECT_EQ(b[11] | b[12] << 8, 32000);
    EXPECT_EQ(b[13] | b[14] << 8, 21333);
    EXPECT_EQ(b[34], 0x94);  // the register reset follows
    // The last 12 bytes are moveto (5), lineto (5), update and end (1 each). 0x30 0x75 is 0x7530 =
    // 30000, and 0x20 0x4e is 0x4e20 = 20000.
    const std::vector<uint8_t> tail(b.end() - 12, b.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0x32, 100, 0, 200, 0, 0x31, 0x30, 0x75, 0x20, 0x4e, 0x36, 0x0f}));

    // Replayed: the device sees every record, the register reset as 148s,
    // and the replay ends at record 15.
    ginfodf& c = gr_builtin_ctx;
    gr_recdev rec;
    rec.ctx = &c;
    EXPECT_EQ(gr_rec_replay(&c, &c.stream, {gr_recording_device, &rec}), 1);
    // A result of 1 is the normal end of a replay, so gr_rec_error turns it into 0 and not into an
    // error code.
    EXPECT_EQ(gr_rec_error(1, nullptr), 0);
    std::vector<int> want{GR_DEV_BEGIN, 129, 148, 148, 0};
    // The number of reset registers is counted from the recording instead of being fixed here, so
    // a new register does not break the test. The lower bound keeps an empty reset from passing.
    size_t resets = 0;
    for (size_t i = want.size(); i < rec.ops.size() && rec.ops[i] == 148; ++i) ++resets;
    EXPECT_GE(resets, 30u);
    want.insert(want.end(), resets, 148);
    want.insert(want.end(), {50, 49, 54, 15, GR_DEV_END});
    EXPECT_EQ(rec.ops, want);
    // The recording ends with moveto, lineto, update, record 15 and the device's end, so the
    // moveto is fifth from the back.
    EXPECT_EQ(rec.lines[rec.lines.size() - 5], "50 100 200");
    EXPECT_EQ(c.regs.xmetric, 32000);
    EXPECT_EQ(c.regs.curpen.r, 255);  // the reset's pen colour, replayed
    gr_rec_close(&c.stream);
}

TEST(GraphRecords, ReadErrorsAndTheirMessages)
{
    struct row {
        // The first four bytes are the header: 129, 132, a format number and the byte order.
        // Format 35 is what the writer makes, and 8 and 0 are still read. Of the refused ones, 32,
        // 36 and 200 give three different codes, while a wrong second byte gives 6000.
        std::vector<uint8_t> bytes;
        int32_t rc;
    } rows[] = {
        {{129, 132, 32, 2}, 6001},
        {{129, 132, 36, 2}, 6002},
        {{129, 132, 200, 2}, 6003},
        {{129, 131, 35, 2}, 6000},
        {{129, 132, 8, 2, 15}, 1},
        {{129, 132, 0, 2, 15}, 1},
        {{77}, 6000},
        {{129, 132, 35, 2, 50, 1}, 691},  // cut inside a record
        {{129, 132, 35, 2, 54}, 691},     // no record 15
        // Operands longer than their fields are refused, never copied.
        {{129, 132, 35, 2, 150, 0, 0, 0, 0, 0x70, 0x17}, 691},      // text of 6000 bytes
        {{129, 132, 35, 2, 148, 31, 200, 0}, 691},                   // font of 200 bytes
        {{129, 132, 35, 2, 148, 20, 20, 0}, 691},                    // 20 dash entries past the count
        {{129, 132, 35, 2, 152, 1, 0, 1, 0, 2, 0, 3, 0, 60, 0}, 691}, // format of 60 bytes
        // A sub-code outside the register table carries no operands.
        {{129, 132, 35, 2, 148, 99, 15}, 1},
        // Dash count -1: no entries.
        {{129, 132, 35, 2, 148, 20, 0xff, 0xff, 15}, 1},
    };
    for (const row& r : rows) {
        file_stream fs(r.bytes);
        // Some rows stop before byte 4, so the index is checked before it goes into the failure
        // message.
        EXPECT_EQ(fs.play(), r.rc) << r.bytes.size() << " bytes, byte 4 " << int(r.bytes.size() > 4 ? r.bytes[4] : 0);
    }
    {
        output_capture out;
        // Internal codes become the return codes users see: the format errors share 610, and a
        // broken read gives 692. The file name appears in the newer-release text but not in the
        // other two.
        EXPECT_EQ(gr_rec_error(6000, nullptr), 610);
        EXPECT_EQ(gr_rec_error(6003, "g.gph"), 610);
        EXPECT_EQ(gr_rec_error(691, "g.gph"), 692);
        EXPECT_EQ(out.text(),
                  "graph not Orvel gph as-is format\n"
                  "g.gph is from a newer release of Orvel\n"
                  "error reading gph file\n");
    }

    // A text of 3 characters: count 4 with the NUL, length 3.
    file_stream t({129, 132, 35, 2, 56, 4, 0, 'a', 'b', 'c', 0, 15});
    EXPECT_EQ(t.play(), 1);
    EXPECT_STREQ(t.ctx->opt.text, "abc");
    EXPECT_EQ(t.ctx->opt.textlen, 3);

    // Another byte order swaps every later operand.
    file_stream sw({129, 132, 35, 1, 148, 2, 0x01, 0x00, 15});
    // Order byte 1 means high byte first, so 0x01 0x00 is 256. Without the swap it would be read
    // as 1.
    EXPECT_EQ(sw.play(), 1);
    EXPECT_EQ(sw.ctx->regs.symbolsize, 256);

    // A graph cut before its record 15.
    std::vector<uint8_t> g = draw_small_graph();
    gr_rec_close(&gr_builtin_ctx.stream);
    // Dropping the last byte removes record 15 alone. All records before it are whole, and the
    // file must still be refused.
    g.pop_back();
    file_stream cut(g);
    EXPECT_EQ(cut.play(), 691);
}

// Saved graph files hold these numbers: every record the writer makes keeps
// its opcode, its register sub-code and the size of its operands, and reads
// back into the same operands and registers.
TEST(GraphRecords, EveryRecordKeepsTheNumbersAndSizesFilesHold)
{
    use_test_tmpdir();
    auto c = new_ctx(12);
    // The device records the calls as they are made while the stream stores their bytes, so the
    // later read can be compared with what was really written.
    gr_recdev wrote;
    wrote.ctx = c.get();
    gr_set_device(gr_recording_device, &wrote, c.get());
    gr_rec_open_temp(&c->stream, 12);
    gr_rec_begin_write(&c->stream);
    // Without force, a setter given the value the register already has writes nothing, and its row
    // would measure a size of 0.
    gr_set_force(c.get(), 1);
    ginfodf* g = c.get();
    linestydf dash;
    dash.count = 1;
    // Dash entries are counted from index 1. With a count of 1 the record takes 2 + 2 + 8 = 12
    // bytes: opcode and sub-code, count, one double.
    dash.positions[1] = 300;
    struct row {
        // The call is stored and not made here, so that the stream position can be noted just
        // before it runs. Sizes follow from the operands: "Sans" takes 2 + 2 + 5 = 9 with its
        // count and NUL, and a curve takes 1 + 8 x 4 = 33.
        std::function<void()> write;
        std::vector<uint8_t> head;  // the opcode, and a register's sub-code
        int32_t size;               // of the whole record
    } rows[] = {
        {[&] { gr_set_symbol(g, 3); }, {148, 1}, 3},
        {[&] { gr_set_symbolsize(g, 120); }, {148, 2}, 4},
        {[&] { gr_set_pen(g, 2); }, {148, 3}, 3},
        {[&] { gr_set_linergb(g, 1, 2, 3); }, {148, 4}, 5},
        {[&] { gr_penchange(g); }, {148, 5}, 2},
        {[&] { gr_set_shadergb(g, 4, 5, 6); }, {148, 6}, 5},
        {[&] { gr_set_shadelevel(g, 0.25); }, {148, 7}, 10},
        {[&] { gr_set_shadepattern(g, 2); }, {148, 8}, 3},
        {[&] { gr_shadechange(g); }, {148, 9}, 2},
        {[&] { gr_set_textrgb(g, 7, 8, 9); }, {148, 10}, 5},
        {[&] { gr_set_textsize(g, 1.5); }, {148, 11}, 10},
        {[&] { gr_set_textangle(g, 450); }, {148, 12}, 4},
        {[&] { gr_set_texthalign(g, 1); }, {148, 13}, 3},
        {[&] { gr_set_textvalign(g, 2); }, {148, 14}, 3},
        {[&] { gr_set_textfont(g, "Sans"); }, {148, 31}, 9},
        {[&] { gr_textchange(g); }, {148, 15}, 2},
        {[&] { gr_set_xalpha(g, 1.25); }, {148, 16}, 10},
        {[&] { gr_set_xbeta(g, 2.5); }, {148, 17}, 10},
        {[&] { gr_set_yalpha(g, 3.75); }, {148, 18}, 10},
        {[&] { gr_set_ybeta(g, -1); }, {148, 19}, 10},
        {[&] { gr_set_linedash(g, dash); }, {148, 20}, 12},
        {[&] { gr_set_connect_type(g, 2); }, {148, 21}, 3},
        {[&] { gr_set_connect_missing(g, 1); }, {148, 22}, 3},
        {[&] { gr_set_linewidth(g, 0.5); }, {148, 23}, 10},
        {[&] { gr_set_gbeta(g, 0.125); }, {148, 24}, 10},
        {[&] { gr_set_jitter(g, 3); }, {148, 25}, 10},
        {[&] { gr_set_jitterseed(g, 17); }, {148, 26}, 10},
        {[&] { gr_set_xbounds(g, -1, 9); }, {148, 27}, 18},
        {[&] { gr_set_ybounds(g, -2, 8); }, {148, 28}, 18},
        {[&] { gr_set_xtransform(g, 1); }, {148, 29}, 3},
        {[&] { gr_set_ytransform(g, 2); }, {148, 30}, 3},
        {[&] { gr_set_naturally_white(g, 1); }, {148, 32}, 3},
        {[&] { gr_set_usepens(g, 1); }, {148, 33}, 3},
        {[&] { gr_set_texttangent(g, 1); }, {148, 36}, 4},
        {[&] { gr_set_arrowlength(g, 4); }, {148, 37}, 10},
        {[&] { gr_set_arrowblength(g, 3); }, {148, 38}, 10},
        {[&] { gr_set_arrowwidth(g, 2); }, {148, 39}, 10},
        {[&] { gr_set_arrowfill(g, 1); }, {148, 40}, 4},
        {[&] { gr_set_arrowcurve(g, 5); }, {148, 41}, 4},
        {[&] { gr_set_arrowline(g, 2); }, {148, 42}, 4},
        {[&] { gr_set_textorient(g, 1); }, {148, 43}, 3},
        {[&] { gr_set_antialias(g, 1); }, {148, 192}, 3},
        {[&] { gr_line(g, 10, 20, 30, 40); }, {48}, 9},
        {[&] { gr_lineto(g, 50, 60); }, {49}, 5},
        {[&] { gr_moveto(g, 70, 80); }, {50}, 5},
        {[&] { gr_rectangle(g, 1, 2, 3, 4); }, {51}, 9},
        {[&] { gr_point(g, 5, 6); }, {52}, 5},
        {[&] { gr_sleep(g, 0); }, {53}, 5},
        {[&] { gr_update(g); }, {54}, 1},
        {[&] { gr_cpoint(g); }, {55}, 1},
        {[&] { gr_ctext(g, "ab"); }, {56}, 6},
        {[&] { gr_rlineto(g, 7, -8); }, {57}, 5},
        {[&] { gr_rmoveto(g, -9, 10); }, {58}, 5},
        {[&] { gr_polybegin(g); }, {59}, 1},
        {[&] { gr_polyend(g); }, {60}, 1},
        {[&] { gr_sizedpoint(g, 11, 12, 13); }, {61}, 7},
        {[&] { gr_oval(g, 14, 15, 16, 17); }, {62}, 9},
        {[&] { gr_curve(g, 1, 2, 3, 4, 5, 6, 7, 8); }, {66}, 33},
        {[&] { gr_curveto(g, 9, 10, 11, 12, 13, 14); }, {67}, 25},
        {[&] { gr_rcurveto(g, 15, 16, 17, 18, 19, 20); }, {68}, 25},
        {[&] { gr_objectbgn(g, 3, 4, 5); }, {69}, 7},
        {[&] { gr_objectend(g); }, {70}, 1},
        {[&] { gr_pathbegin(g); }, {144}, 1},
        {[&] { gr_pathstroke(g); }, {145}, 1},
        {[&] { gr_pointcloud(g, 1, 2, 3, 100, 200, 300, 400); }, {146}, 23},
        {[&] { gr_text(g, 21, 22, "cd"); }, {150}, 10},
        {[&] { gr_pieslice(g, 23, 24, 25, 30, 60); }, {151}, 23},
        {[&] { gr_exttext(g, 26, 27, "{bf:e}"); }, {155}, 14},
        {[&] { gr_extctext(g, "{it:f}"); }, {156}, 10},
    };
    std::vector<int32_t> starts;
    std::vector<int> ops;
    for (const row& r : rows) {
        starts.push_back(c->stream.pos);
        r.write();
        ops.push_back(r.head[0]);
    }
    // A closing position gives the last record an end, so that each size is the difference of two
    // neighbours.
    starts.push_back(c->stream.pos);
    const std::vector<uint8_t> all = stream_bytes(&c->stream);
    gr_rec_close(&c->stream);
    // The loop below cuts slices at the noted positions, so a stream of another length must stop
    // the test here.
    ASSERT_EQ(all.size(), static_cast<size_t>(starts.back()));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const row& r = rows[i];
        EXPECT_EQ(starts[i + 1] - starts[i], r.size) << "record " << int(r.head[0]) << " " << int(r.head.back());
        EXPECT_EQ(std::vector<uint8_t>(all.begin() + starts[i], all.begin() + starts[i] + r.head.size()), r.head);
    }
    // The bare records become a readable file by adding the header in front and record 15 at the
    // end.
    std::vector<uint8_t> file{129, 132, 35, 2};
    file.insert(file.end(), all.begin(), all.end());
    file.push_back(15);

    // Read back as a saved file: the same records with the same operands,
    // and the registers the writer left.
    file_stream fs(file);
    gr_recdev read;
    read.ctx = fs.ctx.get();
    int32_t rc;
    // The same loop as file_stream::play, but with the recording device in place of the null one,
    // so that the operands can be compared as text.
    do {
        giodf* in = &fs.ctx->stream;
        rc = gr_rec_play_op(fs.ctx.get(), in, gr_rec_get_byte(in), {gr_recording_device, &read});
    } while (rc == 0);
    ASSERT_EQ(rc, 1);
    // The reader also sees the header and the end record, which the writer's calls did not make.
    // This is why it has two more lines and why line i of the writer is line i + 1 of the reader.
    ops.insert(ops.begin(), 129);
    ops.push_back(15);
    EXPECT_EQ(read.ops, ops);
    ASSERT_EQ(read.lines.size(), wrote.lines.size() + 2);
    for (size_t i = 0; i < wrote.lines.size(); ++i) EXPECT_EQ(read.lines[i + 1], wrote.lines[i]);
    const regdf &w = c->regs, &r = fs.ctx->regs;
    EXPECT_EQ(r.symbol, w.symbol);
    EXPECT_EQ(r.symbolsize, 120);
    // Exact comparison is right here: the doubles are stored as 8 bytes and not printed and
    // parsed, so they come back unchanged.
    EXPECT_EQ(r.curshade.level, 0.25);
    EXPECT_STREQ(r.curtext.font, "Sans");
    EXPECT_EQ(r.curpen.dash.positions[1], 300);
    EXPECT_EQ(r.ybeta, -1);
    EXPECT_EQ(r.jitterseed, 17);
    EXPECT_EQ(r.xbounds[1], 9);
    EXPECT_EQ(r.ytransform, 2);
    EXPECT_EQ(r.usepens, 1);
    EXPECT_EQ(r.texttangent, 1);
    EXPECT_EQ(r.arrowblength, 3);
    EXPECT_EQ(r.arrowcurve, 5);
    EXPECT_EQ(r.textorient, 1);
    EXPECT_EQ(r.antialias, 1);
    EXPECT_EQ(r.gbeta, w.gbeta);

    // The serset records come only from files: serset 1, variables 2 and 3,
    // then the label or weight variable 4 and the record's last operand.
    struct serset_row {
        // Operands a record does not carry keep their defaults: an empty format, labels 0 and a
        // weight scale of 1. In the last row the final eight bytes, ending in 0x40, are the double
        // 2.0.
        std::vector<uint8_t> bytes;
        const char* format;
        uint64_t labels;
        double weightscale;
    } sersets[] = {
        {{147, 1, 0, 2, 0, 3, 0}, "", 0, 1},
        {{149, 1, 0, 2, 0, 3, 0}, "", 0, 1},
        {{152, 1, 0, 2, 0, 3, 0, 4, 0, 4, 0, '%', '9', 's', 0}, "%9s", 0, 1},
        {{157, 1, 0, 2, 0, 3, 0, 4, 0, 3, 0, '%', 'g', 0}, "%g", 0, 1},
        {{153, 1, 0, 2, 0, 3, 0, 4, 0, 7, 0, 0, 0, 0, 0, 0, 0}, "", 7, 1},
        {{158, 1, 0, 2, 0, 3, 0, 4, 0, 7, 0, 0, 0, 0, 0, 0, 0}, "", 7, 1},
        {{154, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}, "", 0, 2},
    };
    for (const serset_row& sr : sersets) {
        std::vector<uint8_t> b{129, 132, 35, 2};
        b.insert(b.end(), sr.bytes.begin(), sr.bytes.end());
        b.push_back(15);
        file_stream one(b);
        SCOPED_TRACE(int(sr.bytes[0]));
        EXPECT_EQ(one.play(), 1);
        const goptdf& o = one.ctx->opt;
        EXPECT_EQ(std::vector<int32_t>({o.serset, o.xvar, o.yvar}), std::vector<int32_t>({1, 2, 3}));
        // The first two records are 7 bytes long, an opcode and three 2-byte numbers, and have no
        // fourth variable. Record 154 puts it in wvar, the others in labvar.
        if (sr.bytes.size() > 7) EXPECT_EQ(sr.bytes[0] == 154 ? o.wvar : o.labvar, 4);
        EXPECT_STREQ(o.format, sr.format);
        EXPECT_EQ(o.labels, sr.labels);
        EXPECT_EQ(o.weightscale, sr.weightscale);
    }
}

TEST(GraphRecords, SettersWriteOnlyChangesUnlessForced)
{
    use_test_tmpdir();
    auto c = new_ctx(11);
    gr_rec_open_temp(&c->stream, 11);
    gr_rec_begin_write(&c->stream);
    gr_set_linergb(c.get(), 128, 128, 128);  // the value it has
    // The colour equals the default, so nothing is written. With force on, the same call writes
    // its 5 bytes.
    EXPECT_EQ(c->stream.pos, 0);
    gr_set_force(c.get(), 1);
    gr_set_linergb(c.get(), 128, 128, 128);
    EXPECT_EQ(c->stream.pos, 5);
    gr_set_force(c.get(), 0);
    // A second begin inside an open polygon and a second end after it closed leave no record, so
    // 59 and 60 appear once.
    gr_polybegin(c.get());
    gr_polybegin(c.get());
    gr_polyend(c.get());
    gr_polyend(c.get());
    EXPECT_EQ(stream_bytes(&c->stream), (std::vector<uint8_t>{148, 4, 128, 128, 128, 59, 60}));
    gr_rec_close(&c->stream);
}

// ---- Serset drawing -------------------------------------------------------------------

int32_t make_serset(const std::vector<double>& xs, const std::vector<double>& ys,
                    const std::vector<double>& zs = {})
{
    // Builds a serset in the order its store needs: table and header cleared, variables declared,
    // serset made, rows filled, limits worked out. Variables are numbered as they are added, so x
    // is 0, y is 1 and z, when given, is 2.
    use_test_tmpdir();
    serset_table_init();
    serset_header_clear();
    serset_add_var("x", "%9.0g", ST_DOUBLE);
    serset_add_var("y", "%9.0g", ST_DOUBLE);
    if (!zs.empty()) serset_add_var("z", "%9.2f", ST_DOUBLE);
    EXPECT_EQ(serset_new(), 0);
    for (size_t i = 0; i < xs.size(); ++i) {
        uint8_t* row = serset_append_row();
        serset_put_num(row, 0, xs[i]);
        serset_put_num(row, 1, ys[i]);
        if (!zs.empty()) serset_put_num(row, 2, zs[i]);
    }
    // The limits are taken after the last row, so that they cover all values. The id is read while
    // the serset is still current, before the release.
    serset_finish_minmax();
    const int32_t id = serset_current_id();
    EXPECT_EQ(serset_release(), 0);
    return id;
}

// A context without a stream whose drawing calls are caught as text lines. The device is given the
// address of rec, so an object must stay where it was built and not be moved.
struct drawn {
    std::unique_ptr<ginfodf> c = new_ctx(-1);
    gr_recdev rec;
    drawn()
    {
        rec.ctx = c.get();
        gr_set_device(gr_recording_device, &rec, c.get());
    }
    std::vector<std::string> lines() const { return rec.lines; }
};

TEST(SersetDrawing, StairstepsAndAreasClosedAtTheBase)
{
    const double M = MV_SYS;
    int32_t id = make_serset({0, 10}, {0, 5});
    {
        drawn d;
        // Type 2 goes across and then up, from (0, 0) over (10, 0) to (10, 5); type 3 goes up
        // first, over (0, 5).
        d.c->regs.connect_type = 2;
        gr_ss_scatterline(d.c.get(), id, 0, 1);
        EXPECT_EQ(d.lines(), (std::vector<std::string>{"50 0 0", "49 10 0", "49 10 5"}));
        d.rec.lines.clear();
        d.c->regs.connect_type = 3;
        gr_ss_scatterline(d.c.get(), id, 0, 1);
        EXPECT_EQ(d.lines(), (std::vector<std::string>{"50 0 0", "49 0 5", "49 10 5"}));
    }
    // The old serset is dropped before make_serset sets up the table again.
    serset_drop_all();

    id = make_serset({1, 2, 3, 4, 5}, {1, 2, M, 4, 5});
    {
        drawn d;
        // Observations 0 to 4 are drawn down to base 0, and the missing y in the middle splits
        // them into two polygons. The first runs along (1, 1) and (2, 2), drops to (2, 0), goes
        // back to (1, 0) and closes at (1, 1).
        gr_ss_areas(d.c.get(), id, 0, 1, 0, 4, 0, 1, 1, 1, 0);
        EXPECT_EQ(d.lines(), (std::vector<std::string>{
                                 "50 1 1", "59", "49 1 1", "49 2 2", "49 2 0", "49 1 0", "49 1 1", "60",
                                 "50 4 4", "59", "49 4 4", "49 4 4", "49 5 5", "49 5 0", "49 4 0", "49 4 4", "60"}));
    }
    {
        // Every observation missing: no polygon is opened.
        drawn d;
        gr_ss_areas(d.c.get(), id, 0, 1, 2, 2, 0, 1, 1, 1, 0);
        EXPECT_TRUE(d.lines().empty());
    }
    {
        // Scatter without jitter lands on the mapped values; the seed stays.
        drawn d;
        // With xbeta 10 the first x, 1, lands at 10, while y keeps its value. Of the five
        // observations the one with the missing y is skipped, which leaves 4 records.
        d.c->regs.xbeta = 10;
        d.c->regs.jitterseed = 5;
        gr_ss_scatter(d.c.get(), id, 0, 1);
        ASSERT_EQ(d.rec.ops.size(), 4u);
        EXPECT_EQ(d.lines()[0], "52 10 1 255 166");
        EXPECT_EQ(d.c->regs.jitterseed, 5);
    }
    {
        // A slot that cannot be selected draws nothing and keeps the current serset.
        drawn d;
        serset_use_id(id);
        // No serset has this id. The current one is set just before, so that a failed switch which
        // lost it would be noticed.
        gr_ss_scatter(d.c.get(), 1999, 0, 1);
        EXPECT_TRUE(d.lines().empty());
        EXPECT_EQ(serset_current_id(), id);
    }
    serset_drop_all();
}

}  // namespace

namespace {

TEST(GraphContext, BuiltInSearchesTitlesAndSymbolText)
{
    gr_init();
    EXPECT_EQ(gr_find_graph("Graph", 1), &gr_builtin_ctx);
    EXPECT_EQ(gr_find_graph("other", 1), nullptr);
    char title[PATH_MAX_ORVEL];
    // A title and the graph name are joined by a long dash, written here as its UTF-8 bytes. An
    // empty title leaves the name alone, without a dash.
    EXPECT_STREQ(gr_window_title(&gr_builtin_ctx, title, "Graph"), "Graph \xe2\x80\x94 Graph");
    EXPECT_STREQ(gr_window_title(&gr_builtin_ctx, title, ""), "Graph");
    uint16_t u[5];
    // The input is read byte by byte as symbol font codes, not as UTF-8: "a" becomes the Greek
    // alpha and 0xf0 the private-use 0xF8FF, while 0x80 and 0xe2 keep their values. Four bytes
    // need five slots with the closing 0.
    gr_symbol_to_unicode(u, "a\xf0\x80\xe2");
    EXPECT_EQ(u[0], 0x03B1);
    EXPECT_EQ(u[1], 0xF8FF);
    EXPECT_EQ(u[2], 0x0080);
    EXPECT_EQ(u[3], 0x00E2);
    EXPECT_EQ(u[4], 0);
}

TEST(GraphRecords, ArrowsOfLengthZeroDrawNoHeadAndTheSavingCopyKeepsItsError)
{
    drawn d;
    d.c->regs.arrowlength = 0;
    gr_linewitharrow(d.c.get(), 0, 0, 10, 0);
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"50 0 0", "49 10 0"}));
    d.rec.lines.clear();
    d.c->regs.arrowlength = 4;
    d.c->regs.arrowwidth = 2;
    d.c->regs.arrowblength = 3;
    d.c->regs.arrowfill = 0;
    d.c->regs.arrowline = 2;
    // The head's corners lie 4 back from the tip and 1 to each side, half the width of 2: (6, -1)
    // and (6, 1). The notch lies 3 back, at (7, 0). With fill 0 it is an outline without polygon
    // records, and the pen returns to the tip.
    gr_linewitharrow(d.c.get(), 0, 0, 10, 0);
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"50 0 0", "49 10 0", "50 10 0", "49 6 -1", "49 7 0", "49 6 1",
                                                   "49 10 0", "50 10 0"}));

    // A write that fails is kept after the copy is released.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);  // writes to the pipe now fail
    // Writing to a pipe without a reader raises SIGPIPE, which would kill the test process.
    // Ignored, it becomes an ordinary write error.
    signal(SIGPIPE, SIG_IGN);
    // The flag is global, so it is cleared first to show that this copy sets it.
    gr_saving_failed = 0;
    gph_mirror* m = gr_mirror_new(fds[1]);
    ASSERT_NE(m, nullptr);
    uint8_t bytes[600] = {};
    gr_mirror_put(m, bytes, 300);
    gr_mirror_put(m, bytes, 300);  // flushes the first 300
    EXPECT_TRUE(gr_mirror_failed(m));
    // The failure must outlive the copy: the release returns 1 and also leaves it in
    // gr_saving_failed, as m cannot be asked any more.
    EXPECT_EQ(gr_mirror_free(m), 1);
    EXPECT_EQ(gr_saving_failed, 1);
    close(fds[1]);
}

}  // namespace

namespace {

// The drawing records only (register records left out), and the pen the
// selectors chose.
std::vector<std::string> drawing_of(const gr_recdev& rec)
{
    // rfind from position 0 tests for a prefix. Register records start with 148; of these,
    // sub-code 5, the pen change, is kept, and the blank after the 5 stops longer sub-codes from
    // matching.
    std::vector<std::string> out;
    for (const std::string& l : rec.lines)
        if (l.rfind("148 ", 0) != 0 || l.rfind("148 5 ", 0) == 0) out.push_back(l);
    return out;
}

TEST(SersetDrawing, ContoursTakeTheirLevelsColoursAndRestoreThePen)
{
    // The third variable holds the level and serves as the index into the colour table: the first
    // three points are level 0 and the last two level 1, which gives two polygons.
    const int32_t id = make_serset({0, 1, 1, 2, 3}, {0, 0, 1, 2, 2}, {0, 0, 0, 1, 1});
    drawn d;
    gr_cshadeclear(d.c.get());
    gr_cshadeset(d.c.get(), 0, 10, 20, 30);
    gr_cshadeset(d.c.get(), 1, 40, 50, 60);
    gr_cshadeset(d.c.get(), 500, 1, 1, 1);  // outside the table: ignored
    // Red is moved off its default of 128, so that a restored pen can be told from a freshly reset
    // one.
    d.c->regs.curpen.r = 7;
    gr_ss_filledcontour(d.c.get(), id, 0, 1, 2);
    EXPECT_EQ(drawing_of(d.rec), (std::vector<std::string>{
                                     "148 5 0 10 20 30 1 0", "59", "50 0 0", "49 0 0", "49 1 0", "49 1 1", "60",
                                     "148 5 0 40 50 60 1 0", "59", "50 2 2", "49 2 2", "49 3 2", "60",
                                     "148 5 0 7 128 128 1 0"}));
    // The level colours are put into the current pen while drawing, so both the pen and the
    // antialias register must be back afterwards.
    EXPECT_EQ(d.c->regs.curpen.r, 7);
    EXPECT_EQ(d.c->regs.antialias, 1);

    // Line contours: the level's width, the current one for a negative width.
    drawn l;
    gr_clinepenclear(l.c.get());
    // Level 1 gets width 5, while level 0 is left without one after the clear and so takes the
    // pen's width, 2. Its line is therefore drawn in the current grey at width 2, and level 1 in
    // its own colour at width 5.
    EXPECT_EQ(gr_clinepenwidth(l.c.get(), 1, 5), 5);
    gr_clinepenset(l.c.get(), 0, -1, 0, 0);  // red -1: the current colour
    gr_clinepenset(l.c.get(), 1, 1, 2, 3);
    l.c->regs.curpen.width = 2;
    gr_ss_linecontour(l.c.get(), id, 0, 1, 2, 1);
    EXPECT_EQ(drawing_of(l.rec), (std::vector<std::string>{
                                     "148 5 0 128 128 128 2 0", "50 0 0", "49 0 0", "49 1 0", "49 1 1",
                                     "148 5 0 1 2 3 5 0", "50 2 2", "49 2 2", "49 3 2", "148 5 0 128 128 128 2 0"}));
    serset_drop_all();
}

TEST(SersetDrawing, ValuesAndWeightedMarkers)
{
    const double M = MV_SYS;
    const int32_t id = make_serset({1, 2, 3, 4}, {1, 2, 3, M}, {2.5, 4, -1, 9});
    drawn d;
    // The format pads to 9 places, but the text is drawn without the leading blanks. The fourth
    // observation has no y and gets no text.
    gr_ss_scattervalue(d.c.get(), id, 0, 1, 2, "%9.2f");
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"150 1 1 2.50", "150 2 2 4.00", "150 3 3 -1.00"}));
    d.rec.lines.clear();
    d.c->regs.symbolsize = 100;
    // For weight 2.5 the size is 1.58 x 0.5 x 100 = 79, and for weight 4 it is 2 x 0.5 x 100 =
    // 100. The fourth point has a valid weight but no y, so it is left out too.
    gr_ss_scatterweight(d.c.get(), id, 0, 1, 2, 0.5);
    // sqrt(weight) x scale x symbolsize; a negative weight is skipped.
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"61 1 1 255 79", "61 2 2 255 100"}));
    serset_drop_all();
}

}  // namespace
