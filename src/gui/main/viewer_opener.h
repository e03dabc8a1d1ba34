// The desktop's opener of links: web and other URLs, {browse} links and
// the PDF manuals the Viewer names go to the system's application for
// them (QDesktopServices, which runs no shell: nothing in a link changes
// what is run).
#pragma once

// Fills the Viewer's opener slot; once, at the main window's start.
void ov_viewer_opener_install();
