// The maker's site and the addresses that derive from it: the first
// package site, the news page, the search engine, the update site and the
// official update directory. The site is fixed when Orvel is built
// (ORVEL_MAKER_SITE) and may be replaced for a run by the environment
// variable ORVEL_SITE (a mirror, or a test's own server); it is read once,
// at the first call, and kept without a trailing "/".
#pragma once
#include <string>

const std::string& net_maker_site();
// The package site `net` starts from: the maker's site and "/packages".
std::string net_package_site();
// The news page: the maker's site and "/orvelnews.ovtx".
std::string net_news_url();
// Where `net search` sends its request when no engine is given.
std::string net_search_engine();
// The journal's software directory and the bulletin directory, the bases of
// `net qj` and `net qrb` when S_QJ and S_QRB are empty.
std::string net_journal_site();
std::string net_bulletin_site();
// The update site of `update`, and the only update directory a web site
// may name: the maker's site and "/updates9/".
std::string net_update_site();
std::string net_update_dir();
// Reads the environment again (for unit tests that set ORVEL_SITE).
void net_site_reset();
