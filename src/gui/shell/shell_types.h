// The kinds of file the program opens by itself, by extension.
#pragma once
#include <QStringList>

// The text files the script editor reads.
const QStringList& ov_readable_types();
// The program's own files other windows open: datasets, projects, graphs,
// path diagrams.
const QStringList& ov_unreadable_types();
// Both lists, without "txt": what a dropped file may be.
const QStringList& ov_known_orvel_types();
