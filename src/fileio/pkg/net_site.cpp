/*
 * Builds each address by adding a fixed suffix, or none, to one site string that the first call
 * stores in a static.
 */
#include "fileio/pkg/net_site.h"

#include <cstdlib>

#ifndef ORVEL_MAKER_SITE
#define ORVEL_MAKER_SITE "https://www.orvel.org"
#endif

namespace {
struct site_state {
    std::string site;
    bool read = false;
};
site_state site_st;
}  // namespace

const std::string& net_maker_site()
{
    if (!site_st.read) {
        const char* env = std::getenv("ORVEL_SITE");
        site_st.site = env && *env ? env : ORVEL_MAKER_SITE;
        while (site_st.site.size() > 1 && site_st.site.back() == '/') site_st.site.pop_back();
        site_st.read = true;
    }
    return site_st.site;
}

std::string net_package_site() { return net_maker_site() + "/packages"; }
std::string net_news_url() { return net_maker_site() + "/orvelnews.ovtx"; }
std::string net_search_engine() { return net_maker_site(); }
std::string net_journal_site() { return net_maker_site() + "/journal/software"; }
std::string net_bulletin_site() { return net_maker_site() + "/bulletin"; }
std::string net_update_site() { return net_maker_site(); }
std::string net_update_dir() { return net_maker_site() + "/updates9/"; }

// Clears only the flag; the next call assigns the string anew.
void net_site_reset() { site_st.read = false; }
