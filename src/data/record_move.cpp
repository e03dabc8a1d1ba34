// Records moved to another width where they are.
//
// Think of the segment table as one space (a segment's bytes, then the next
// segment's): at a wider width every record lands at or above the place it
// leaves, at a narrower one at or below. So the records can move within the
// table, a piece of a few kilobytes at a time, from the last record down
// (wider) or from the first up (narrower): each piece is read whole into a
// buffer of its own, its new cells filled there, and written out. A piece
// overwrites the old bytes of records further on in that order only; it is
// written once every piece still running whose records lie under its new
// place has read them. Threads take the pieces in order, and a piece waits
// only for those few: one at the start of the data, where the records hardly
// move, many further on. The pieces of blocks that held no records (wider
// records reach past the old ones) need no order and go first, a block to a
// thread. No memory besides the table's blocks is written.
#include "data/record_move.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <numeric>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/par.h"

// A named namespace: the unity build compiles the files of a folder as one
// unit, where anonymous namespaces would share their names.
namespace record_move_local {

// The buffer a piece is built in: it stays in the cache from the reading of
// the old records to the writing of the new ones. A quarter of a block: the
// fewer the pieces, the less each thread waits on the others between them.
constexpr uint64_t STAGE = 256 << 10;
constexpr uint64_t LINE = 64;
// Pieces between two calls of the filler's between_batches (about 64 MB,
// some milliseconds): each call waits for every thread to finish its
// piece.
constexpr int64_t BATCH_PIECES = 256;
// The most threads that take part (the pool's own limit).
constexpr int64_t MAX_WORKERS = 64;

// Copies run records of len bytes, src_w apart, to places dst_w apart. The
// length is a constant of the loop for lengths of whole words up to 128
// bytes, so that each copy is a few moves rather than a call; other lengths
// go in 32- or 8-byte moves, the last one ending at the record's end
// (overlapping the one before), which writes exactly the record's bytes
// without a call.
template <uint64_t L>
void copy_records_of(char* dst, const char* src, uint64_t run, uint64_t dst_w, uint64_t src_w)
{
    for (uint64_t k = 0; k < run; ++k, dst += dst_w, src += src_w) memcpy(dst, src, L);
}
template <uint64_t M>
void copy_records_in(char* dst, const char* src, uint64_t run, uint64_t len, uint64_t dst_w, uint64_t src_w)
{
    for (uint64_t k = 0; k < run; ++k, dst += dst_w, src += src_w) {
        uint64_t b = 0;
        for (; b + M < len; b += M) memcpy(dst + b, src + b, M);
        memcpy(dst + len - M, src + len - M, M);
    }
}
// The copy of a record of 8 * K bytes, K from 1 to 16, by its length.
template <size_t... K>
constexpr auto whole_word_copies(std::index_sequence<K...>)
{
    return std::array<void (*)(char*, const char*, uint64_t, uint64_t, uint64_t), sizeof...(K)>{
        &copy_records_of<8 * (K + 1)>...};
}
constexpr auto whole_words = whole_word_copies(std::make_index_sequence<16>{});

void copy_records(char* dst, const char* src, uint64_t run, uint64_t len, uint64_t dst_w, uint64_t src_w)
{
    if (len == 0) return;
    if (len % 8 == 0 && len / 8 <= whole_words.size()) {
        whole_words[len / 8 - 1](dst, src, run, dst_w, src_w);
        return;
    }
    if (len >= 32)
        copy_records_in<32>(dst, src, run, len, dst_w, src_w);
    else if (len >= 8)
        copy_records_in<8>(dst, src, run, len, dst_w, src_w);
    else
        for (uint64_t k = 0; k < run; ++k, dst += dst_w, src += src_w) memcpy(dst, src, len);
}

// Writes n bytes of a built piece to its place. A piece is written once and
// not read again soon: streamed past the cache, its lines are written
// without first being read, which saves a third of the traffic.
void put_piece(char* dst, const char* stage, uint64_t n)
{
#if defined(__SSE2__)
    if (reinterpret_cast<uintptr_t>(dst) % 16 == 0) {
        const uint64_t whole = n & ~uint64_t{15};
        for (uint64_t b = 0; b < whole; b += 16) {
            const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(stage + b));
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + b), v);
        }
        memcpy(dst + whole, stage + whole, n - whole);
        return;
    }
#endif
    memcpy(dst, stage, n);
}

void fence()
{
#if defined(__SSE2__)
    _mm_sfence();  // the streamed lines are in memory before the piece counts as done
#endif
}

// The move: widths, counts, and the pieces in the order they are taken.
struct mover {
    char** seg;
    uint64_t n_old, w_old, n_new, a, copy, N;
    bool wider;
    uint64_t per;         // records of a piece
    uint64_t q;           // pieces of a full new segment
    uint64_t last_t;      // the last new segment
    uint64_t q_last;      // its pieces
    int64_t pieces;       // in all
    uint64_t fresh;         // the first block that held no records (wider)
    uint64_t fresh_pieces;  // the pieces of blocks fresh .. last_t
    ds_cell_filler* filler;
    uint16_t* const* map;  // the observation map's chunks

    struct piece {
        uint64_t t, i0, i1;  // new segment, records i0 .. i1 - 1
        uint64_t c0, c1;     // records of others whose old bytes lie under its new place (c0 > c1: none)
    };

    // The k-th piece taken after the blocks that held no records: from the
    // first piece up (narrower) or from the last one down (wider).
    piece at(int64_t k) const
    {
        const uint64_t rest = static_cast<uint64_t>(pieces) - fresh_pieces;
        const uint64_t u = wider ? rest - 1 - static_cast<uint64_t>(k) : static_cast<uint64_t>(k);
        const uint64_t t = u / q < last_t ? u / q : last_t;
        return piece_of(t, u - t * q);
    }

    // Piece j of new segment t.
    piece piece_of(uint64_t t, uint64_t j) const
    {
        piece p;
        p.t = t;
        p.i0 = t * n_new + j * per;
        p.i1 = std::min({p.i0 + per, (t + 1) * n_new, N});
        p.c0 = 1;
        p.c1 = 0;
        if (copy == 0 || t * n_old >= N) return p;  // nothing read, or old segment t held no records
        // The old records of block t whose copied bytes meet the piece's
        // new bytes [b0, b1).
        const uint64_t b0 = (p.i0 - t * n_new) * a, b1 = (p.i1 - t * n_new) * a;
        const uint64_t held = std::min(n_old, N - t * n_old);
        const uint64_t l0 = b0 >= copy ? (b0 - copy) / w_old + 1 : 0;
        const uint64_t l1 = std::min((b1 - 1) / w_old, held - 1);
        if (l0 > l1) return p;
        uint64_t c0 = t * n_old + l0, c1 = t * n_old + l1;
        // Its own records it reads itself, before it writes; the others lie
        // further on in the order of taking.
        if (wider) {
            c0 = std::max(c0, p.i1);
        } else {
            if (p.i0 == 0) return p;
            c1 = std::min(c1, p.i0 - 1);
        }
        p.c0 = c0;
        p.c1 = c1;
        return p;
    }

    // Reads the piece's old records into the stage, at the new width.
    void gather(const piece& p, char* stage) const
    {
        char* dst = stage;
        for (uint64_t i = p.i0; i < p.i1;) {
            const uint64_t s = i / n_old;
            const uint64_t j = i - s * n_old;
            const uint64_t run = std::min(p.i1 - i, n_old - j);
            copy_records(dst, seg[s] + j * w_old, run, copy, a, w_old);
            dst += run * a;
            i += run;
        }
    }

    char* place(const piece& p) const { return seg[p.t] + (p.i0 - p.t * n_new) * a; }

    // The observation map of records i0 .. i1 - 1, all in segment t, at the
    // new width: entries no one else reads while the records move (the
    // filler reads the map of the records it fills, before this).
    void map_to(uint64_t i0, uint64_t i1, uint64_t t) const
    {
        while (i0 < i1) {
            const uint64_t end = std::min(i1, (i0 | (DS_FSA_CHUNK - 1)) + 1);
            uint16_t* chunk = map[i0 >> DS_FSA_SHIFT];
            std::fill(chunk + (i0 & (DS_FSA_CHUNK - 1)), chunk + ((end - 1) & (DS_FSA_CHUNK - 1)) + 1,
                      static_cast<uint16_t>(t));
            i0 = end;
        }
    }
};

// Which pieces are being built, by which worker: a piece may be written
// once no other worker holds records under its new place.
class workers {
public:
    explicit workers(int64_t n) : n_(n) {}

    void take(int64_t w, const mover::piece& p)
    {
        const std::lock_guard<std::mutex> lk(mu_);
        slot_[w] = {true, p.i0, p.i1};
    }
    void wait_to_write(int64_t w, const mover::piece& p)
    {
        if (p.c0 > p.c1) return;
        std::unique_lock<std::mutex> lk(mu_);
        cv_.wait(lk, [&] {
            for (int64_t k = 0; k < n_; ++k)
                if (k != w && slot_[k].busy && slot_[k].i0 <= p.c1 && slot_[k].i1 > p.c0) return false;
            return true;
        });
    }
    void done(int64_t w)
    {
        {
            const std::lock_guard<std::mutex> lk(mu_);
            slot_[w].busy = false;
        }
        cv_.notify_all();
    }

private:
    struct held {
        bool busy = false;
        uint64_t i0 = 0, i1 = 0;
    };
    int64_t n_;
    std::mutex mu_;
    std::condition_variable cv_;
    held slot_[MAX_WORKERS];
};

// The pieces of the blocks that held no records, which need no order
// (nothing is read from their blocks): each thread takes whole blocks,
// blocks first .. last - 1 of them, and writes a block from its start on,
// so that each reads and writes memory of its own in order, and has the
// kernel back its fresh blocks side by side with the others.
void run_fresh(const mover& m, uint64_t first, uint64_t last)
{
    par_for(static_cast<int64_t>(last - first), 1, [&](int64_t, int64_t lo, int64_t hi) {
        alignas(LINE) char stage[STAGE];
        memset(stage, 0, STAGE);
        for (int64_t b = lo; b < hi; ++b) {
            const uint64_t t = m.last_t - (first + static_cast<uint64_t>(b));
            const uint64_t q = t == m.last_t ? m.q_last : m.q;
            for (uint64_t j = 0; j < q; ++j) {
                const mover::piece p = m.piece_of(t, j);
                m.gather(p, stage);
                if (m.filler)
                    m.filler->fill(static_cast<uint32_t>(p.i0), static_cast<uint32_t>(p.i1 - p.i0), stage + m.copy, m.a);
                put_piece(m.place(p), stage, (p.i1 - p.i0) * m.a);
                m.map_to(p.i0, p.i1, p.t);
            }
        }
        fence();
    });
}

// The other pieces, first .. last - 1 in the order of taking, on the
// pool's threads.
void run_pieces(const mover& m, int64_t first, int64_t last)
{
    const int64_t threads = std::min<int64_t>({par_threads(), last - first, MAX_WORKERS});
    workers board(threads);
    std::mutex next_mu;
    int64_t next = first;
    par_for(threads, 1, [&](int64_t w, int64_t, int64_t) {
        alignas(LINE) char stage[STAGE];
        memset(stage, 0, STAGE);
        for (;;) {
            mover::piece p;
            {
                // The piece is on the board before the next one is taken:
                // a later piece always sees the earlier ones it may wait for.
                const std::lock_guard<std::mutex> lk(next_mu);
                if (next >= last) break;
                p = m.at(next++);
                board.take(w, p);
            }
            m.gather(p, stage);
            if (m.filler) m.filler->fill(static_cast<uint32_t>(p.i0), static_cast<uint32_t>(p.i1 - p.i0), stage + m.copy, m.a);
            board.wait_to_write(w, p);
            put_piece(m.place(p), stage, (p.i1 - p.i0) * m.a);
            m.map_to(p.i0, p.i1, p.t);
            fence();
            board.done(w);
        }
    });
}

// Records wider than the buffer, one at a time on this thread, each moved
// with its bytes after the copied ones cleared.
void move_one_by_one(const mover& m)
{
    for (uint64_t k = 0; k < m.N; ++k) {
        const uint64_t i = m.wider ? m.N - 1 - k : k;
        const uint64_t s_old = i / m.n_old, s_new = i / m.n_new;
        char* dst = m.seg[s_new] + (i - s_new * m.n_new) * m.a;
        memmove(dst, m.seg[s_old] + (i - s_old * m.n_old) * m.w_old, m.copy);
        memset(dst + m.copy, 0, m.a - m.copy);
    }
    for (uint64_t t = 0; t * m.n_new < m.N; ++t) m.map_to(t * m.n_new, std::min(m.N, (t + 1) * m.n_new), t);
}

}  // namespace record_move_local

bool ds_move_records(dsadf* ds, uint64_t a, uint64_t copy, ds_cell_filler* filler)
{
    using namespace record_move_local;
    const dsaobsdf& o = ds->obs;
    mover m{};
    m.seg = o.segtab.seg;
    m.n_old = o.n_per_S;
    m.w_old = o.width;
    m.n_new = o.segment_size / a;
    m.a = a;
    m.copy = copy;
    m.N = o.N_;
    m.wider = a > o.width;
    m.filler = filler;
    m.map = ds->fsa.fsa;
    if (m.N == 0) return filler != nullptr;
    if (copy == 0 && !filler) {  // no bytes to move
        for (uint64_t t = 0; t * m.n_new < m.N; ++t) m.map_to(t * m.n_new, std::min(m.N, (t + 1) * m.n_new), t);
        return false;
    }
    if (a > STAGE) {
        move_one_by_one(m);
        return false;
    }
    // Pieces start on a cache line of their block, so that streamed pieces
    // write whole lines.
    const uint64_t step = LINE / std::gcd(a, LINE);
    m.per = STAGE / a / step * step;
    if (m.per == 0) m.per = STAGE / a;
    m.per = std::min(m.per, m.n_new);
    m.q = (m.n_new + m.per - 1) / m.per;
    const uint64_t used = (m.N + m.n_new - 1) / m.n_new;
    m.last_t = used - 1;
    m.q_last = (m.N - m.last_t * m.n_new + m.per - 1) / m.per;
    m.pieces = static_cast<int64_t>(m.last_t * m.q + m.q_last);
    // Blocks from this one on held no records (none held any when no bytes
    // are copied).
    const uint64_t held = copy ? (m.N + m.n_old - 1) / m.n_old : 0;
    m.fresh = m.wider ? std::min(held, m.last_t + 1) : m.last_t + 1;
    m.fresh_pieces = m.fresh > m.last_t ? 0 : (m.last_t - m.fresh) * m.q + m.q_last;
    // Batches of about BATCH_PIECES pieces when the filler polls between
    // them: fresh blocks first (from the last one down), then the others.
    const uint64_t fresh_blocks = m.last_t + 1 - m.fresh;
    const uint64_t block_batch =
        filler ? std::max<uint64_t>(2 * par_threads(), BATCH_PIECES / m.q) : std::max<uint64_t>(fresh_blocks, 1);
    for (uint64_t b = 0; b < fresh_blocks; b += block_batch) {
        run_fresh(m, b, std::min(fresh_blocks, b + block_batch));
        if (filler) filler->between_batches();
    }
    const auto rest = static_cast<int64_t>(static_cast<uint64_t>(m.pieces) - m.fresh_pieces);
    const int64_t batch = filler ? BATCH_PIECES : std::max<int64_t>(rest, 1);
    for (int64_t k = 0; k < rest; k += batch) {
        run_pieces(m, k, std::min(rest, k + batch));
        if (filler) filler->between_batches();
    }
    return filler != nullptr;
}
