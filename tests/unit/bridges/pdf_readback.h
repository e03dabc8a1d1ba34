// Reading back the PDF documents the tests write, with poppler's pdfinfo
// and pdftotext as independent readers.
#pragma once
#include <cstdio>
#include <string>

// What command prints on its standard output.
inline std::string pdf_tool_output(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The text of the document (pages separated by form feeds).
inline std::string pdf_text(const std::string& path)
{
    return pdf_tool_output("pdftotext -q '" + path + "' - 2>/dev/null");
}

// The text laid out as on the page, so that a table reads row by row.
inline std::string pdf_text_layout(const std::string& path)
{
    return pdf_tool_output("pdftotext -q -layout '" + path + "' - 2>/dev/null");
}

// The text of one page, from 1.
inline std::string pdf_page_text(const std::string& path, int page)
{
    const std::string p = std::to_string(page);
    return pdf_tool_output("pdftotext -q -f " + p + " -l " + p + " '" + path + "' - 2>/dev/null");
}

// The value of one line of pdfinfo ("Pages", "PDF version", "Page size",
// or "Page    2 size" with -f/-l given in args), blanks trimmed.
inline std::string pdf_info(const std::string& path, const std::string& key, const std::string& args = "")
{
    const std::string all = pdf_tool_output("pdfinfo " + args + " '" + path + "' 2>/dev/null");
    size_t at = all.find(key + ":");
    if (at == std::string::npos) return "";
    at += key.size() + 1;
    const size_t end = all.find('\n', at);
    std::string v = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const size_t b = v.find_first_not_of(' ');
    return b == std::string::npos ? "" : v.substr(b);
}
