// A document written by the program's own Word document class: its main
// part must be XML the program's own reader takes, holding the texts it
// was given whole. The Java machine stays for the rest of its process, so
// the check runs in a child process of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bridges/docx/docx_jni.h"
#include "fileio/xml/xml_tree.h"
#include "fileio/zip/zip_archive.h"
#include "interp/macro/macro.h"
#include "support/temp_files.h"

namespace {

// The texts of the w:t elements under node, in document order.
void run_texts(xml_node* node, std::vector<std::string>& out)
{
    for (xml_node* n = node; n; n = n->next) {
        if (n->name == "w:t") {
            std::string t;
            for (xml_node* c = n->child; c; c = c->next)
                if (c->kind == XML_TEXT) t += c->text;
            out.push_back(t);
        }
        run_texts(n->child, out);
    }
}

[[noreturn]] void fail(const char* what)
{
    fprintf(stderr, "%s\n", what);
    _exit(1);
}

[[noreturn]] void write_and_read_back(const std::string& dir)
{
    mac_set("S_ADO", ORVEL_TEST_JAR_DIR);
    const int32_t d = docx_jni_newDoc();
    if (d < 0) fail("no document");
    if (docx_jni_outPara(d, "Grüße 😀") != 0) fail("paragraph refused");
    const int32_t t = docx_jni_newTable(d, 2, 2, -1, 1, 1);
    if (t < 0 || docx_jni_modCell(d, t, 2, 2, 0, "a<&>\"b") != 0) fail("table refused");
    if (docx_jni_saveDoc(d, (dir + "/r.docx").c_str(), 0) != 0) fail("not saved");
    if (chdir(dir.c_str()) != 0) fail("no folder");
    zip_job job;
    zip_job_init(&job);
    zip_job_set_path(&job, "r.docx");
    const int32_t rc = zip_extract(&job, "word/document.xml", 1);
    zip_job_free(&job);
    if (rc != 0) fail("no main part in the package");
    xml_doc doc;
    struct stat st {};
    const char* part = stat("word/document.xml", &st) == 0 ? "word/document.xml" : "document.xml";
    if (xml_parse_file(part, &doc) != 0) fail("the main part is not XML");
    xml_node* body = xml_find(doc.first, "w:body", XML_OPEN);
    if (!body) fail("no body");
    std::vector<std::string> texts;
    run_texts(body->child, texts);
    if (texts != std::vector<std::string>{"Grüße 😀", "a<&>\"b"}) fail("texts changed");
    _exit(0);
}

TEST(DocxFile, MainPartIsXmlHoldingTheTextsWhole)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = temp_path("docx_file");
    mkdir(dir.c_str(), 0700);
    EXPECT_EXIT(write_and_read_back(dir), ::testing::ExitedWithCode(0), "");
    remove((dir + "/word/document.xml").c_str());
    remove((dir + "/word").c_str());
    remove((dir + "/document.xml").c_str());
    remove((dir + "/r.docx").c_str());
    remove(dir.c_str());
}

}  // namespace
