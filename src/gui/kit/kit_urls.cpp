/*
 * Sends five link schemes to one receiver, which appends each URL as encoded text to a list that
 * the verb prints and then empties.
 */
#include "gui/kit/kit_urls.h"

#include <QDesktopServices>
#include <string>
#include <vector>

#include "gui/kit/kit_script.h"

namespace {

std::vector<std::string> urls_opened;

void opened_verb(const std::vector<std::string>& words)
{
    if (!words.empty()) kit_script_fail("opened takes nothing");
    std::string text;
    for (const std::string& u : urls_opened) text += "opened " + u + "\n";
    urls_opened.clear();
    kit_script_say(text);
}

}  // namespace

void kit_url_catcher::open(const QUrl& url) { urls_opened.push_back(url.toString(QUrl::FullyEncoded).toStdString()); }

void kit_urls_catch()
{
    // Static because the handler table keeps a bare pointer to it long after this function
    // returns.
    static kit_url_catcher catcher;
    for (const char* scheme : {"http", "https", "ftp", "file", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    kit_script_add_verb("opened", opened_verb);
}
