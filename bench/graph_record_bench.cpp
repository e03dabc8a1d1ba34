// The graph record stream: 10^6 line records written and replayed to the
// null device, against a plain loop writing and reading back the same
// 9·10^6 bytes in 16 KiB blocks; and a serset scatter of 10^6 observations
// recorded, against a plain loop writing the same mapped record bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "core/temp_names.h"
#include "data/dataset.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_prim.h"
#include "graph/record/rec_record.h"
#include "graph/record/rec_ssdraw.h"
#include "graph/serset/serset_store.h"

namespace {

// Each recorder benchmark opens a context from grb_ctx, writes its records through the stream and
// checks the end position against the exact byte count expected. Its plain counterpart builds
// records of the same size by hand and sends them through grb_plain. The scatter pair also shares
// its data: grb_serset stores the points in a serset and, in the same loop, in grb_values, so it
// has to succeed before either side runs.
constexpr int32_t GRB_N = 1000000;

void grb_tmpdir()
{
    snprintf(tmpdir_path, sizeof tmpdir_path, "/tmp");
    // Keeps the last five digits of the process id: 1234567 becomes 34567.
    process_number = getpid() % 100000;
}

// The context comes back with its temporary stream open, and the caller has to close that stream
// before letting the context go.
std::unique_ptr<ginfodf> grb_ctx()
{
    grb_tmpdir();
    auto c = std::make_unique<ginfodf>();
    gr_ctx_init(c.get());
    c->winno = 4242;
    gr_set_device(gr_null_device, nullptr, c.get());
    gr_rec_open_temp(&c->stream, c->winno);
    return c;
}

// A plain writer and reader of 16 KiB blocks through a temporary file.
struct grb_plain {
    // n is the number of bytes waiting in buf, and written is both the file offset of the next
    // block and the size so far.
    int fd = -1;
    char path[4096];
    uint8_t buf[16384];
    int32_t n = 0;
    int64_t written = 0;
    grb_plain()
    {
        grb_tmpdir();
        // A file left under this name is removed before the new one is created.
        util_tmpfile_name(path, 'B', 4343);
        unlink(path);
        fd = util_tmpfile_create(path);
    }
    ~grb_plain()
    {
        close(fd);
        unlink(path);
    }
    void put(const void* p, int32_t k)
    {
        // A record is never split between blocks. With 9-byte records, 1,820 of them fill 16,380
        // bytes and the next one forces a flush. A record must not be longer than the buffer, and
        // the last partial block stays here until the caller flushes.
        if (n + k > 16384) flush();
        memcpy(buf + n, p, static_cast<size_t>(k));
        n += k;
    }
    void flush()
    {
        if (pwrite(fd, buf, static_cast<size_t>(n), written) != n) abort();
        written += n;
        n = 0;
    }
};

void BM_gr_lines_write_replay_1e6(benchmark::State& state)
{
    auto c = grb_ctx();
    int64_t sum = 0;
    for (auto _ : state) {
        gr_rec_begin_write(&c->stream);
        // The masks keep x within 0 to 16383 and y within 0 to 8191, so every coordinate fits in
        // 16 bits.
        for (int32_t i = 0; i < GRB_N; ++i) gr_line(c.get(), i & 0x3fff, i & 0x1fff, (i + 7) & 0x3fff, 100);
        // The replay ends at the end of the data (no record 15 here).
        if (gr_rec_replay(c.get(), &c->stream, {gr_null_device, nullptr}) != 691 || c->stream.pos != 9 * GRB_N)
            state.SkipWithError("not every record was read");
        sum += static_cast<int64_t>(c->opt.x2);
    }
    benchmark::DoNotOptimize(sum);
    gr_rec_close(&c->stream);
    state.SetBytesProcessed(state.iterations() * 9LL * GRB_N);
}
BENCHMARK(BM_gr_lines_write_replay_1e6)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_gr_lines_plain_loop_1e6(benchmark::State& state)
{
    grb_plain p;
    int64_t sum = 0;
    for (auto _ : state) {
        // Going back to offset 0 makes each iteration overwrite the same file instead of extending
        // it.
        p.written = 0;
        p.n = 0;
        for (int32_t i = 0; i < GRB_N; ++i) {
            uint8_t r[9];
            r[0] = 48;
            // For i = 20000 the values are 3616, 3616, 3623 and 100.
            const int16_t v[4] = {static_cast<int16_t>(i & 0x3fff), static_cast<int16_t>(i & 0x1fff),
                                  static_cast<int16_t>((i + 7) & 0x3fff), 100};
            memcpy(r + 1, v, 8);
            p.put(r, 9);
        }
        // The flush must come before the reads, which reuse the same buffer. The blocks lie end to
        // end in the file, so reading in 16,384-byte steps works although they were written in
        // 16,380-byte ones; the 550th and last read returns 5,184 bytes.
        p.flush();
        for (int64_t off = 0; off < p.written; off += 16384) {
            const ssize_t k = pread(p.fd, p.buf, sizeof p.buf, off);
            for (ssize_t j = 0; j < k; ++j) sum += p.buf[j];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(state.iterations() * 9LL * GRB_N);
}
BENCHMARK(BM_gr_lines_plain_loop_1e6)->Unit(benchmark::kMillisecond)->Iterations(5);

std::vector<double>& grb_values()
{
    static std::vector<double> v;
    return v;
}

int32_t grb_serset()
{
    static int32_t id = -2;
    // -2 means not built yet and -1 that building failed. Either outcome is kept, so a failure is
    // not retried.
    if (id != -2) return id;
    grb_tmpdir();
    serset_table_init();
    serset_header_clear();
    serset_add_var("y", "%9.0g", ST_DOUBLE);
    serset_add_var("x", "%9.0g", ST_DOUBLE);
    if (serset_new() != 0) return id = -1;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (int32_t i = 0; i < GRB_N; ++i) {
        const double y = u(rng), x = u(rng);
        uint8_t* row = serset_append_row();
        if (!row) return id = -1;
        serset_put_num(row, 0, y);
        serset_put_num(row, 1, x);
        // x goes first here, at 2 * i, although the serset row holds y in column 0 and x in column
        // 1.
        grb_values().push_back(x);
        grb_values().push_back(y);
    }
    serset_finish_minmax();
    id = serset_current_id();
    serset_release();
    return id;
}

void BM_gr_ss_scatter_1e6(benchmark::State& state)
{
    const int32_t id = grb_serset();
    if (id < 0) {
        state.SkipWithError("no serset");
        return;
    }
    auto c = grb_ctx();
    // The same factors as in the plain loop, which scales x by 32000 and y by 21333.
    c->regs.xbeta = 32000;
    c->regs.ybeta = 21333;
    for (auto _ : state) {
        gr_rec_begin_write(&c->stream);
        gr_ss_scatter(c.get(), id, 1, 0);
        // Flushed inside the loop, so writing out the last block is timed as well. At 5 bytes a
        // point, the position must then be 5,000,000.
        gr_rec_flush(&c->stream);
        if (c->stream.pos != 5 * GRB_N) state.SkipWithError("not every point was recorded");
    }
    gr_rec_close(&c->stream);
    state.SetItemsProcessed(state.iterations() * GRB_N);
}
BENCHMARK(BM_gr_ss_scatter_1e6)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_gr_ss_scatter_plain_loop_1e6(benchmark::State& state)
{
    if (grb_serset() < 0) {
        state.SkipWithError("no serset");
        return;
    }
    const std::vector<double>& v = grb_values();
    grb_plain p;
    for (auto _ : state) {
        p.written = 0;
        p.n = 0;
        for (int32_t i = 0; i < GRB_N; ++i) {
            uint8_t r[5];
            r[0] = 52;
            // The values lie in [0, 1), so the products stay within 16 bits. The cast drops the
            // fraction: 0.5 gives 16000 for x and 10666 for y.
            const int16_t xy[2] = {static_cast<int16_t>(v[2 * i] * 32000), static_cast<int16_t>(v[2 * i + 1] * 21333)};
            memcpy(r + 1, xy, 4);
            p.put(r, 5);
        }
        p.flush();
    }
    state.SetItemsProcessed(state.iterations() * GRB_N);
}
BENCHMARK(BM_gr_ss_scatter_plain_loop_1e6)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
