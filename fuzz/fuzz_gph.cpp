// The bytes as a live graph file: read record by record into a graph
// context and replayed on the recording device, as a .gph file is read.
// Every operand must stay inside its field, and the reader must end.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "graph/record/rec_layer.h"
#include "graph/record/rec_record.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    fuzz_write_file("fz.gph", data, size);
    auto c = std::make_unique<ginfodf>();
    gr_ctx_init(c.get());
    gr_recdev rec;
    rec.ctx = c.get();
    c->stream.from_file = 1;
    if (gr_rec_open_file(&c->stream, "fz.gph") != 0) return 0;
    int32_t rc = 0;
    size_t records = 0;
    do {
        rc = gr_rec_play_op(c.get(), &c->stream, gr_rec_get_byte(&c->stream), {gr_recording_device, &rec});
        if (++records > size + 2) abort();  // each record takes at least one byte
    } while (rc == 0);
    if (strlen(c->opt.text) >= sizeof c->opt.text || strlen(c->opt.format) >= sizeof c->opt.format ||
        strlen(c->regs.curtext.font) >= sizeof c->regs.curtext.font || c->regs.curpen.dash.count > 19)
        abort();
    gr_rec_error(rc, "fz.gph");
    close(c->stream.fd);
    return 0;
}
