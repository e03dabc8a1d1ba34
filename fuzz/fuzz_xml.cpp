// The bytes as an XML document: parsed into a tree by the XML reader, then
// read by xmluse as whatever document type it looks like, with and without
// the workbook options; what loads is written back as dataset XML and as a
// workbook and read again.
#include <string>

#include "data/dataset.h"
#include "fileio/xml/xml_tree.h"
#include "harness.h"

namespace {

int32_t fuzz_xml_keep(xml_doc*, xml_node*, void*) { return -1; }
int32_t fuzz_xml_drop(xml_doc*, xml_node*, void*) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    {
        xml_doc doc;
        xml_on_element(&doc, "o", fuzz_xml_drop, nullptr);
        xml_on_element(&doc, "Row", fuzz_xml_keep, nullptr);
        xml_parse_bytes(reinterpret_cast<const char*>(data), size, &doc);
        xml_find(doc.first, "v", XML_OPEN);
        if (doc.first) xml_text_str(doc.first, 4096);
    }
    fuzz_write_file("input.xml", data, size);
    if (fuzz_run("xmluse input.xml, clear") == 0 && ds_K > 0 && ds_N > 0) {
        fuzz_run("list in 1/3");
        if (fuzz_run("xmlsave copy, replace legible") == 0) fuzz_run("xmluse copy, clear");
        if (fuzz_run("xmlsave book, replace doctype(excel)") == 0) fuzz_run("xmluse book, clear firstrow");
    }
    fuzz_run("xmluse input.xml, clear firstrow missing nocompress");
    fuzz_run("xmluse input.xml, clear allstring datestring cells(B2:D9) sheet(Sheet1)");
    return 0;
}
